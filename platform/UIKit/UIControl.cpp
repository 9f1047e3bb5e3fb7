/*
 * Keeps a list of target-action entries for a control and sends their actions when an event fires.
 * Adding merges into an existing entry where it can, and removing clears event bits until an entry
 * is empty and dropped. A tap goes through sendActionsForControlEvents, which picks the matching
 * entries and hands each to sendAction, the step that calls the target or searches the responder
 * chain.
 */
#include "platform/UIKit/UIControl.h"

#include <algorithm>

namespace pw::linkage {
// A namespace-scope const has internal linkage by default; this declaration makes the symbol
// visible to other translation units.
extern const bool UIControlLinked;
const bool UIControlLinked = true;
}  // namespace pw::linkage

namespace pw {

UIControlEvents controlEventNamed(std::string_view name) {
  static const std::pair<std::string_view, UIControlEvents> names[] = {
      {"touchDown", UIControlEventTouchDown},
      {"touchUpInside", UIControlEventTouchUpInside},
      {"touchUpOutside", UIControlEventTouchUpOutside},
      {"valueChanged", UIControlEventValueChanged},
      {"primaryActionTriggered", UIControlEventPrimaryActionTriggered},
      {"editingDidBegin", UIControlEventEditingDidBegin},
      {"editingChanged", UIControlEventEditingChanged},
      {"editingDidEnd", UIControlEventEditingDidEnd},
      {"editingDidEndOnExit", UIControlEventEditingDidEndOnExit},
  };
  for (auto& [n, e] : names)
    if (n == name) return e;
  // addTarget ignores an event mask of 0, so an unknown name registers nothing.
  return 0;
}

}  // namespace pw

UIControlState UIControl::state() const {
  UIControlState s = UIControlStateNormal;
  if (highlighted_) s |= UIControlStateHighlighted;
  if (!enabled_) s |= UIControlStateDisabled;
  if (selected_) s |= UIControlStateSelected;
  // Flags add up: a disabled, selected control gives 2 | 4 = 6.
  return s;
}

void UIControl::addTarget(const Ref<NSObject>& target, std::string action, UIControlEvents events) {
  if (events == 0 || action.empty()) return;
  for (auto& e : entries_) {
    // A dead weak target also locks to null, so hasTarget is what tells it from a responder-chain
    // entry.
    if (e.hasTarget != (target != nullptr)) continue;
    if (e.hasTarget && e.target.lock() != target) continue;
    if (e.action != action) continue;
    // One entry gathers the events: touchDown (1) and then valueChanged (4096) for the same pair
    // give 4097, and the entry keeps its place in the sending order.
    e.events |= events;
    return;
  }
  entries_.push_back({target, target != nullptr, std::move(action), events});
}

void UIControl::removeTarget(const Ref<NSObject>& target, std::string_view action, UIControlEvents events) {
  for (auto& e : entries_) {
    if (target && e.target.lock() != target) continue;
    if (!action.empty() && e.action != action) continue;
    // Only the named bits go: 4097 without touchDown leaves 4096, and the entry stays.
    e.events &= ~events;
  }
  std::erase_if(entries_, [](const Entry& e) { return e.events == 0; });
}

std::vector<std::string> UIControl::actionsForTarget(const Ref<NSObject>& target, UIControlEvents event) const {
  std::vector<std::string> out;
  for (auto& e : entries_) {
    if ((e.events & event) == 0) continue;
    // Unlike in removeTarget, null here selects only the responder-chain entries; an entry whose
    // target has died matches neither case.
    if (target ? e.target.lock() == target : !e.hasTarget) out.push_back(e.action);
  }
  return out;
}

UIControlEvents UIControl::allControlEvents() const {
  UIControlEvents all = 0;
  for (auto& e : entries_)
    if (!e.hasTarget || !e.target.expired()) all |= e.events;
  return all;
}

std::vector<Ref<NSObject>> UIControl::allTargets() const {
  std::vector<Ref<NSObject>> out;
  for (auto& e : entries_)
    if (auto t = e.target.lock())
      if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  return out;
}

void UIControl::sendActionsForControlEvents(UIControlEvents events) {
  // Holds the control alive in case an action releases its last outside reference.
  Ref<NSObject> keep = ref();
  // Copy: an action may add or remove targets.
  auto entries = entries_;
  for (auto& e : entries) {
    if ((e.events & events) == 0) continue;
    if (e.hasTarget) {
      // Locked at the moment of sending, so a target destroyed by an earlier action in this loop
      // is skipped.
      auto t = e.target.lock();
      if (!t) continue;  // the target is gone
      sendAction(e.action, t);
    } else {
      sendAction(e.action, nullptr);
    }
  }
}

void UIControl::sendAction(const std::string& action, const Ref<NSObject>& target) {
  if (target) {
    pw::sendAction(target, action, ref());
    return;
  }
  // The search starts at the control itself and stops at the first responder that has the action;
  // if none has it, the action is dropped silently.
  for (Ref<UIResponder> r = ref<UIResponder>(); r; r = r->nextResponder()) {
    if (r->respondsToSelector(action)) {
      pw::sendAction(r, action, ref());
      return;
    }
  }
}

bool UIControl::takesTouches() const { return enabled_ && UIView::takesTouches(); }

bool UIControl::userDidTap(CGPoint) {
  if (!enabled_) return false;
  sendActionsForControlEvents(UIControlEventTouchDown);
  // Both events go in one mask, so an entry registered for both fires once per tap, not twice.
  sendActionsForControlEvents(UIControlEventTouchUpInside | UIControlEventPrimaryActionTriggered);
  return true;
}

PW_REGISTER_CLASS(UIControl, UIView, c) {
  c.keyPath<bool>("enabled", &UIControl::setEnabled, &UIControl::isEnabled);
  c.keyPath<bool>("selected", &UIControl::setSelected, &UIControl::isSelected);
  c.keyPath<bool>("highlighted", &UIControl::setHighlighted, &UIControl::isHighlighted);
}
