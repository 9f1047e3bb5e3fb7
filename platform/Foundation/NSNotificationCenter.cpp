#include "platform/Foundation/NSNotificationCenter.h"

#include <algorithm>

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
  static NSNotificationCenter center;
  return center;
}

void NSNotificationCenter::addObserver(std::weak_ptr<void> observer, const NSNotificationName& name, const void* sender,
                                       Callback callback) {
  const void* identity = nullptr;
  if (auto strong = observer.lock()) identity = strong.get();
  if (!identity || !callback) return;  // nothing could ever be called
  entries_.push_back({std::move(observer), identity, name, sender, std::make_shared<Callback>(std::move(callback))});
}

void NSNotificationCenter::removeObserver(const void* observer) {
  std::erase_if(entries_, [&](const Entry& e) { return e.identity == observer; });
}

void NSNotificationCenter::removeObserver(const void* observer, const NSNotificationName& name, const void* sender) {
  std::erase_if(entries_, [&](const Entry& e) {
    return e.identity == observer && (name.empty() || e.name == name) && (sender == nullptr || e.sender == sender);
  });
}

void NSNotificationCenter::postNotification(const NSNotification& notification) {
  // Drop the registrations of observers that are gone: their address may be
  // reused by a new object, which must not inherit them.
  std::erase_if(entries_, [](const Entry& e) { return e.observer.expired(); });

  // Work on a snapshot so callbacks may add or remove observers; a removed
  // registration is not called later in the same post.
  std::vector<Entry> matching;
  for (const Entry& e : entries_) {
    if ((e.name.empty() || e.name == notification.name) && (e.sender == nullptr || e.sender == notification.object))
      matching.push_back(e);
  }
  for (const Entry& e : matching) {
    const bool stillRegistered =
        std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.callback == e.callback; });
    if (!stillRegistered) continue;
    std::shared_ptr<void> alive = e.observer.lock();
    if (!alive) continue;
    (*e.callback)(notification);
  }
}

void NSNotificationCenter::postNotificationName(const NSNotificationName& name, const void* sender,
                                                NSNotificationUserInfo userInfo) {
  postNotification(NSNotification{name, sender, std::move(userInfo)});
}
