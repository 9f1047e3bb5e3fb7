/*
 * Acts as the user on views: a touch is checked, then dispatched by direct calls, and the result
 * is nullopt or the reason it failed. Taps, swipes and slides go through reach; taps and swipes
 * then climb from the view it found until something handles them. Text edits skip reach and depend
 * on the field's editing state, with typing and deleting reduced to one range replacement. No
 * state is kept between calls.
 */
#include "platform/UIKit/UserInput.h"

#include "platform/UIKit/UIControl.h"
#include "platform/UIKit/UISlider.h"
#include "platform/UIKit/UITextField.h"

namespace pw::UserInput {

namespace {

InputError error(InputError::Kind kind, const UIView& view, const std::string& what) {
  return {kind, view.className() + " " + what};
}

Ref<UIView> windowRoot(const Ref<UIView>& view) { return view->window(); }

}  // namespace

// The origin counts because bounds need not start at zero: origin (0, 100) with size 40 x 20 gives
// (20, 110).
CGPoint centerOf(const UIView& view) {
  CGRect b = view.bounds();
  return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
}

// The order of the checks decides which error is reported: the climb names the nearest obstacle
// first, and the hit test runs only after the whole chain has passed. *hit is written on success
// only.
InputResult reach(const Ref<UIView>& view, CGPoint point, Ref<UIView>* hit) {
  using K = InputError::Kind;
  if (!view) return InputError{K::notInWindow, "no view"};
  Ref<UIView> window = windowRoot(view);
  if (!window) return error(K::notInWindow, *view, "is not in a window");
  for (Ref<UIView> v = view; v; v = v->superview()) {
    const bool self = v == view;
    if (v->isHidden() || v->alpha() < 0.01)
      return error(K::hidden, *view, self ? "is hidden" : "is inside a hidden " + v->className());
    if (!v->isUserInteractionEnabled())
      return error(K::notInteractive, *view,
                   self ? "takes no touches" : "is inside a " + v->className() + " that takes no touches");
    if (auto* c = dynamic_cast<UIControl*>(v.get()); c && !c->isEnabled())
      return error(K::disabled, *view, self ? "is disabled" : "is inside a disabled " + v->className());
  }
  CGPoint inWindow = view->convertPointToView(point, nullptr);
  Ref<UIView> found = window->hitTest(inWindow);
  if (!found) return error(K::outside, *view, "is not visible at the point");
  // A hit on a descendant still counts as reaching the view. A hit on an ancestor does not, so a
  // point beside the view but over its superview reports covered; outside is left for a hit test
  // that finds nothing.
  if (!found->isDescendantOfView(view.get())) return error(K::covered, *view, "is covered by " + found->className());
  if (hit) *hit = found;
  return std::nullopt;
}

// A null view goes to reach for its "no view" error, since centerOf would dereference it.
InputResult tap(const Ref<UIView>& view) { return view ? tapAt(view, centerOf(*view)) : reach(view, {}); }

InputResult tapAt(const Ref<UIView>& view, CGPoint point) {
  Ref<UIView> hit;
  if (auto e = reach(view, point, &hit)) return e;
  const CGPoint inWindow = view->convertPointToView(point, nullptr);
  for (Ref<UIView> v = hit; v; v = v->superview()) {
    bool fired = false;
    // This is a copy, so an action that adds or removes recognizers does not disturb the loop.
    auto recognizers = v->gestureRecognizers();
    for (auto& r : recognizers) {
      if (!r->isEnabled() || !dynamic_cast<UITapGestureRecognizer*>(r.get())) continue;
      r->recognize(inWindow);
      fired = true;
    }
    // All enabled tap recognizers of one view fire before the climb stops, and they take
    // precedence over that view's userDidTap.
    if (fired) return std::nullopt;
    if (v->userDidTap(v->convertPointFromView(inWindow, nullptr))) return std::nullopt;
  }
  // A touch that nobody handled was still delivered, so this is no error.
  return std::nullopt;
}

InputResult swipe(const Ref<UIView>& view, UISwipeGestureRecognizerDirection direction) {
  return view ? swipeAt(view, centerOf(*view), direction) : reach(view, {});
}

InputResult swipeAt(const Ref<UIView>& view, CGPoint point, UISwipeGestureRecognizerDirection direction) {
  Ref<UIView> hit;
  if (auto e = reach(view, point, &hit)) return e;
  const CGPoint inWindow = view->convertPointToView(point, nullptr);
  for (Ref<UIView> v = hit; v; v = v->superview()) {
    bool fired = false;
    auto recognizers = v->gestureRecognizers();
    for (auto& r : recognizers) {
      auto* s = dynamic_cast<UISwipeGestureRecognizer*>(r.get());
      // Directions are bit flags: a recognizer for left and right matches a swipe in either
      // direction.
      if (!s || !r->isEnabled() || (s->direction() & direction) == 0) continue;
      r->recognize(inWindow);
      fired = true;
    }
    if (fired) return std::nullopt;
  }
  return std::nullopt;
}

InputResult slide(const Ref<UISlider>& slider, float value) {
  if (!slider) return reach(nullptr, {});
  if (auto e = reach(slider, centerOf(*slider))) return e;
  // The action may clear the caller's reference, which the parameter only aliases; this one keeps
  // the slider alive until the send returns.
  Ref<UISlider> keep = slider;
  slider->setValue(value, false);
  slider->sendActionsForControlEvents(UIControlEventValueChanged);
  return std::nullopt;
}

InputResult replaceText(const Ref<UITextField>& field, NSRange range, const NSString& text) {
  using K = InputError::Kind;
  if (!field) return reach(nullptr, {});
  if (!field->isEditing()) return error(K::notEditing, *field, "is not editing");
  if (!field->userReplace(range, text)) return error(K::refused, *field, "refused the change");
  return std::nullopt;
}

InputResult typeText(const Ref<UITextField>& field, const NSString& text) {
  if (!field) return reach(nullptr, {});
  // A field without text counts as empty. With "abc" the range is {3, 0}, a pure insertion at the
  // end.
  NSInteger len = static_cast<NSInteger>(field->text().value_or(NSString()).size());
  return replaceText(field, NSRange{len, 0}, text);
}

InputResult deleteBackward(const Ref<UITextField>& field, NSInteger count) {
  if (!field) return reach(nullptr, {});
  const NSString text = field->text().value_or(NSString());
  NSInteger end = static_cast<NSInteger>(text.size());
  NSInteger start = end;
  // Stops at the start of the text, so a large count deletes everything. For "a" plus one
  // surrogate pair (size 3) and count 1, start goes 3, 2, then 1, giving the range {1, 2}.
  for (NSInteger n = 0; n < count && start > 0; ++n) {
    --start;
    // A surrogate pair is one character.
    if (start > 0 && text[static_cast<std::size_t>(start)] >= 0xDC00 &&
        text[static_cast<std::size_t>(start)] <= 0xDFFF && text[static_cast<std::size_t>(start - 1)] >= 0xD800 &&
        text[static_cast<std::size_t>(start - 1)] <= 0xDBFF)
      --start;
  }
  return replaceText(field, NSRange{start, end - start}, NSString());
}

InputResult pressReturn(const Ref<UITextField>& field) {
  using K = InputError::Kind;
  if (!field) return reach(nullptr, {});
  if (!field->userPressReturn()) return error(K::notEditing, *field, "is not editing");
  return std::nullopt;
}

}  // namespace pw::UserInput
