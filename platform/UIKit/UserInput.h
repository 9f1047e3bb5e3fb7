#pragma once
// Entry points through which the simulated device (and tests) act as the
// user. Each one first checks that a touch can reach the view: the view is in
// a window, neither it nor an ancestor is hidden, transparent (alpha < 0.01)
// or has user interaction disabled, a control is enabled, and the hit test
// from the window at the point lands on the view or inside it (not on a view
// covering it). Otherwise nothing happens and the error says why.
//
// A tap goes to the view the hit test found and then up its superviews: the
// first view that has enabled tap recognizers fires them; a view whose
// userDidTap handles it (a control, a text field) stops it there.
// Other areas add their own entry points to this namespace (text view
// typing, table rows).

#include <optional>
#include <string>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSRange.h"
#include "platform/Foundation/NSString.h"
#include "platform/UIKit/UIGestureRecognizer.h"
#include "platform/UIKit/UIView.h"

class UISlider;
class UITextField;

namespace pw {

struct InputError {
  enum class Kind {
    notInWindow,     // the view is in no window
    hidden,          // the view or an ancestor is hidden or transparent
    notInteractive,  // user interaction is off on the view, an ancestor or the window
    disabled,        // a control that is not enabled
    covered,         // another view takes the touch
    outside,         // the point is outside the visible part of the view
    notEditing,      // typing into a field that is not first responder
    refused,         // the receiver refused (delegate said no)
  };
  Kind kind;
  std::string message;
};
using InputResult = std::optional<InputError>;  // nullopt: delivered

namespace UserInput {

// Checks that a touch at `point` (the view's coordinates) reaches the view;
// on success sets *hit to the view the hit test found (the view or a
// descendant).
InputResult reach(const Ref<UIView>& view, CGPoint point, Ref<UIView>* hit = nullptr);
// The centre of the view's bounds.
CGPoint centerOf(const UIView& view);

InputResult tap(const Ref<UIView>& view);
InputResult tapAt(const Ref<UIView>& view, CGPoint point);
// A swipe across the view: the first view from the hit one upwards with an
// enabled swipe recognizer for the direction fires it. swipe starts at the
// view's centre, swipeAt at a point of it (the view's coordinates).
InputResult swipe(const Ref<UIView>& view, UISwipeGestureRecognizerDirection direction);
InputResult swipeAt(const Ref<UIView>& view, CGPoint point, UISwipeGestureRecognizerDirection direction);

// Drags the slider's thumb to `value` (clamped): setValue(value, false), then
// valueChanged.
InputResult slide(const Ref<UISlider>& slider, float value);

// Typing into a text field that is first responder (tap it first): inserts at
// the end. deleteBackward removes `count` UTF-16 units from the end (a
// surrogate pair counts as one character). Each call is one change: one
// editingChanged.
InputResult typeText(const Ref<UITextField>& field, const NSString& text);
InputResult deleteBackward(const Ref<UITextField>& field, NSInteger count = 1);
InputResult replaceText(const Ref<UITextField>& field, NSRange range, const NSString& text);
InputResult pressReturn(const Ref<UITextField>& field);

}  // namespace UserInput
}  // namespace pw
