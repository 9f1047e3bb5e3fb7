#pragma once
// Synchronous notifications. Observers are held weakly: an observer that has
// been destroyed is never called again and its registrations are dropped.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSString.h"

using NSNotificationName = std::string;

using NSNotificationValue = std::variant<bool, NSInteger, double, CGPoint, CGRect, NSString>;

class NSNotificationUserInfo {
 public:
  NSNotificationUserInfo() = default;
  NSNotificationUserInfo(std::initializer_list<std::pair<const std::string, NSNotificationValue>> v) : values_(v) {}

  void set(const std::string& key, NSNotificationValue value) { values_[key] = std::move(value); }
  bool contains(const std::string& key) const { return values_.count(key) != 0; }
  // nullptr when the key is absent or holds another type.
  template <class T>
  const T* get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
  }
  // A number under the key, held as a double or a whole number; nullopt when
  // the key is absent or holds something else.
  std::optional<double> number(const std::string& key) const {
    if (const double* d = get<double>(key)) return *d;
    if (const NSInteger* i = get<NSInteger>(key)) return static_cast<double>(*i);
    return std::nullopt;
  }
  const std::map<std::string, NSNotificationValue>& values() const { return values_; }
  bool empty() const { return values_.empty(); }

 private:
  std::map<std::string, NSNotificationValue> values_;
};

struct NSNotification {
  NSNotificationName name;
  const void* object = nullptr;  // the sender, may be null
  NSNotificationUserInfo userInfo;
};

class NSNotificationCenter {
 public:
  using Callback = std::function<void(const NSNotification&)>;

  static NSNotificationCenter& defaultCenter();

  NSNotificationCenter() = default;
  NSNotificationCenter(const NSNotificationCenter&) = delete;
  NSNotificationCenter& operator=(const NSNotificationCenter&) = delete;

  // Registers `callback` for notifications called `name` (empty: any name)
  // from `sender` (null: any sender). The callback runs only while `observer`
  // is alive; the observer is kept alive for the duration of each call.
  void addObserver(std::weak_ptr<void> observer, const NSNotificationName& name, const void* sender, Callback callback);

  // Convenience: the callback receives the observer itself.
  template <class T>
  void addObserver(const std::shared_ptr<T>& observer, const NSNotificationName& name, const void* sender,
                   std::function<void(T&, const NSNotification&)> callback) {
    std::weak_ptr<T> weak = observer;
    addObserver(std::weak_ptr<void>(observer), name, sender, [weak, cb = std::move(callback)](const NSNotification& n) {
      if (auto strong = weak.lock()) cb(*strong, n);
    });
  }

  // Removes every registration of `observer` (the object's address).
  void removeObserver(const void* observer);
  // Removes the registrations of `observer` matching name (empty: all names)
  // and sender (null: all senders).
  void removeObserver(const void* observer, const NSNotificationName& name, const void* sender);

  // Calls every matching living observer, in registration order, before
  // returning. Observers added during a post are not called by that post.
  void postNotification(const NSNotification& notification);
  void postNotificationName(const NSNotificationName& name, const void* sender, NSNotificationUserInfo userInfo = {});

  // Registrations currently held (dead ones are dropped on each post).
  std::size_t observerCount() const { return entries_.size(); }
  // Drops every registration. Tests call it between cases.
  void removeAllObservers() { entries_.clear(); }

 private:
  struct Entry {
    std::weak_ptr<void> observer;
    const void* identity;
    NSNotificationName name;
    const void* sender;
    std::shared_ptr<Callback> callback;
  };
  std::vector<Entry> entries_;
};
