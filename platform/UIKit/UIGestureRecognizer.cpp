/*
 * Stores target and action pairs and, when a gesture is delivered, sends each action with the
 * recognizer as sender. Targets are held weakly, so entries whose target has died are passed over.
 * The location stays recorded after delivery, and locationInView converts it from window
 * coordinates on request.
 */
#include "platform/UIKit/UIGestureRecognizer.h"

#include <algorithm>

#include "platform/UIKit/UIView.h"

namespace pw::linkage {
// A namespace-scope const has internal linkage by default; this extern declaration makes the
// symbol visible to other translation units.
extern const bool UIGestureRecognizerLinked;
const bool UIGestureRecognizerLinked = true;
}  // namespace pw::linkage

UIGestureRecognizer::UIGestureRecognizer(const Ref<NSObject>& target, std::string action) {
  addTarget(target, std::move(action));
}

void UIGestureRecognizer::addTarget(const Ref<NSObject>& target, std::string action) {
  if (!target || action.empty()) return;
  for (auto& e : targets_)
    if (e.target.lock() == target && e.action == action) return;
  targets_.push_back({target, std::move(action)});
}

void UIGestureRecognizer::removeTarget(const Ref<NSObject>& target, const std::string& action) {
  std::erase_if(targets_, [&](const Entry& e) {
    return (!target || e.target.lock() == target) && (action.empty() || e.action == action);
  });
}

CGPoint UIGestureRecognizer::locationInView(const UIView* view) const {
  return view ? view->convertPointFromView(location_, nullptr) : location_;
}

void UIGestureRecognizer::recognize(CGPoint locationInWindow) {
  // Keeps the recognizer alive if a handler drops its last other owner.
  Ref<NSObject> keep = ref();
  location_ = locationInWindow;
  state_ = UIGestureRecognizerState::ended;
  // Iterates over a copy, so handlers may add or remove targets; such changes count from the next
  // gesture.
  auto targets = targets_;
  for (auto& e : targets)
    if (auto t = e.target.lock()) pw::sendAction(t, e.action, keep);
  state_ = UIGestureRecognizerState::possible;
}

PW_REGISTER_CLASS(UIGestureRecognizer, NSObject, c) {}
PW_REGISTER_CLASS(UITapGestureRecognizer, UIGestureRecognizer, c) {}
PW_REGISTER_CLASS(UISwipeGestureRecognizer, UIGestureRecognizer, c) {}
