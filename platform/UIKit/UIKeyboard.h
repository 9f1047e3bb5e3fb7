#pragma once
// The software keyboard. It comes up when a text view or text field becomes
// the first responder and goes down when that responder resigns. Each change
// posts, through the default notification centre, first the frame-change and
// then the show or hide notification (the "will" pair, then the "did" pair).
// The keyboard goes down at the end of the turn in which the last input
// resigned, unless another input became first responder meanwhile (moving
// from one field to another posts the show sequence again, without a hide).
// Frames are in screen coordinates: shown, the keyboard's frame spans the
// screen's width and ends at its bottom; hidden, it lies just below it.

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSNotificationCenter.h"

inline const NSNotificationName UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline const NSNotificationName UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline const NSNotificationName UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline const NSNotificationName UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline const NSNotificationName UIKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline const NSNotificationName UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";

// User-info keys. CGRect values for frames and bounds, CGPoint for centres,
// double for the duration, NSInteger for the curve, bool for "is local".
// The animation keys are present on the "will" notifications only.
inline const std::string UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline const std::string UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline const std::string UIKeyboardCenterBeginUserInfoKey = "UIKeyboardCenterBeginUserInfoKey";
inline const std::string UIKeyboardCenterEndUserInfoKey = "UIKeyboardCenterEndUserInfoKey";
inline const std::string UIKeyboardBoundsUserInfoKey = "UIKeyboardBoundsUserInfoKey";
inline const std::string UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline const std::string UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";
inline const std::string UIKeyboardIsLocalUserInfoKey = "UIKeyboardIsLocalUserInfoKey";

namespace pw {

// The keyboard's animation: 0.25 s with the system's private curve 7.
inline constexpr double kKeyboardAnimationDuration = 0.25;
inline constexpr NSInteger kKeyboardAnimationCurve = 7;

class Keyboard {
 public:
  // Whether the keyboard is up.
  static bool isVisible();
  // The frame the keyboard has (shown) or would have (hidden) on the
  // current device, in screen coordinates.
  static CGRect shownFrame();
  static CGRect hiddenFrame();

  // Called by the first-responder tracking: a text input became first
  // responder (posts the show sequence, also when the keyboard is already
  // up, then with begin == end) or the last one resigned (posts the hide
  // sequence at once when the keyboard was up).
  static void inputBecameFirstResponder();
  static void inputResigned();

  // Starts following the first responder (a window does it when it
  // becomes key). Calling it again is harmless.
  static void install();
  // Puts the keyboard down without notifications and follows the first
  // responder afresh (tests, a new launch).
  static void reset();
};

}  // namespace pw
