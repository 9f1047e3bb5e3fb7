/*
 * Tracks the single first responder for the process and tells listeners when it changes. Taking
 * the role first makes the current holder resign, so a handover from A to B reaches listeners as
 * two calls: (A, null), then (null, B). The holder is kept weakly, so a destroyed responder simply
 * reads as none.
 */
#include "platform/UIKit/UIResponder.h"

#include <map>

namespace {

struct ResponderState {
  Weak<UIResponder> current;
  std::map<std::size_t, pw::FirstResponderListener> listeners;
  std::size_t nextId = 1;
};

ResponderState& state() {
  static ResponderState s;
  return s;
}

void notify(const Ref<UIResponder>& resigned, const Ref<UIResponder>& became) {
  // Copy: a listener may add or remove listeners.
  auto listeners = state().listeners;
  for (auto& [id, fn] : listeners) {
    // A listener removed by an earlier one is skipped, and one added during the round waits for
    // the next change.
    if (state().listeners.count(id) && fn) fn(resigned, became);
  }
}

}  // namespace

bool UIResponder::isFirstResponder() const { return state().current.lock().get() == this; }

Ref<UIResponder> UIResponder::currentFirstResponder() { return state().current.lock(); }

bool UIResponder::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  Ref<UIResponder> previous = currentFirstResponder();
  if (previous && !previous->resignFirstResponder()) return false;
  // The previous one may have handed the role on while resigning.
  if (Ref<UIResponder> now = currentFirstResponder(); now && now.get() != this) return false;
  Ref<UIResponder> self = ref<UIResponder>();
  // Set before the hook and the listeners run, so both already see this responder as current.
  state().current = self;
  didBecomeFirstResponder();
  notify(nullptr, self);
  return true;
}

bool UIResponder::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  if (!canResignFirstResponder()) return false;
  forceResign(*this);
  return true;
}

void UIResponder::forceResign(UIResponder& responder) {
  if (!responder.isFirstResponder()) return;
  // A strong reference keeps the responder alive through its own hook and the listeners.
  Ref<UIResponder> self = responder.ref<UIResponder>();
  state().current.reset();
  responder.didResignFirstResponder();
  notify(self, nullptr);
}

namespace pw {

std::size_t addFirstResponderListener(FirstResponderListener listener) {
  auto& s = state();
  // Ids start at 1 and are not reused after removal.
  std::size_t id = s.nextId++;
  s.listeners[id] = std::move(listener);
  return id;
}

void removeFirstResponderListener(std::size_t id) { state().listeners.erase(id); }

void resetFirstResponder() { state().current.reset(); }

}  // namespace pw

PW_REGISTER_CLASS(UIResponder, NSObject, c) {}
