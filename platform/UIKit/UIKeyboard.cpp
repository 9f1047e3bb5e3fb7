/*
 * Turns first-responder changes into keyboard state and notifications. A listener set up by
 * install shows the keyboard as soon as a text input takes over, but answers a resignation by
 * queueing a check that hides it only if no input has followed. The visible flag, the hide counter
 * and the listener's id are function-local statics shared by the static methods. Frames are worked
 * out from the current device profile at each call.
 */
#include "platform/UIKit/UIKeyboard.h"

#include <optional>

#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/UIResponder.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UITextView.h"
#include "platform/UIKit/UIView.h"

namespace pw {

namespace {

bool isTextInput(const Ref<UIResponder>& r) {
  return r && (dynamic_cast<UITextView*>(r.get()) || dynamic_cast<UITextField*>(r.get()));
}

std::optional<std::size_t>& listenerId() {
  static std::optional<std::size_t> id;
  return id;
}

// Tells a queued hide whether it is still the latest event. Field A resigns and queues number 1,
// field B takes over and raises the counter to 2, so the queued hide sees a mismatch and does
// nothing.
int& hideGeneration() {
  static int generation = 0;
  return generation;
}

bool& visibleFlag() {
  static bool visible = false;
  return visible;
}

CGPoint centre(const CGRect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

NSNotificationUserInfo userInfo(const CGRect& begin, const CGRect& end, bool withAnimation) {
  NSNotificationUserInfo info;
  info.set(UIKeyboardFrameBeginUserInfoKey, begin);
  info.set(UIKeyboardFrameEndUserInfoKey, end);
  info.set(UIKeyboardCenterBeginUserInfoKey, centre(begin));
  info.set(UIKeyboardCenterEndUserInfoKey, centre(end));
  info.set(UIKeyboardBoundsUserInfoKey, CGRect{{0, 0}, end.size});
  info.set(UIKeyboardIsLocalUserInfoKey, true);
  if (withAnimation) {
    info.set(UIKeyboardAnimationDurationUserInfoKey, kKeyboardAnimationDuration);
    info.set(UIKeyboardAnimationCurveUserInfoKey, kKeyboardAnimationCurve);
  }
  return info;
}

void postSequence(const NSNotificationName& will, const NSNotificationName& did, const CGRect& begin,
                  const CGRect& end) {
  auto& centre = NSNotificationCenter::defaultCenter();
  centre.postNotificationName(UIKeyboardWillChangeFrameNotification, nullptr, userInfo(begin, end, true));
  centre.postNotificationName(will, nullptr, userInfo(begin, end, true));
  centre.postNotificationName(UIKeyboardDidChangeFrameNotification, nullptr, userInfo(begin, end, false));
  centre.postNotificationName(did, nullptr, userInfo(begin, end, false));
}

}  // namespace

bool Keyboard::isVisible() { return visibleFlag(); }

// With a screen 800 high and a keyboard 300 high, the shown frame starts at y 500 and the hidden
// one at 800.
CGRect Keyboard::shownFrame() {
  const DeviceProfile& p = currentDeviceProfile();
  return {{0, p.screenSize.height - p.keyboardHeight}, {p.screenSize.width, p.keyboardHeight}};
}

CGRect Keyboard::hiddenFrame() {
  const DeviceProfile& p = currentDeviceProfile();
  return {{0, p.screenSize.height}, {p.screenSize.width, p.keyboardHeight}};
}

void Keyboard::inputBecameFirstResponder() {
  // Has to be read before the flag changes, or the begin frame would always be the shown one.
  const CGRect begin = visibleFlag() ? shownFrame() : hiddenFrame();
  visibleFlag() = true;
  postSequence(UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, begin, shownFrame());
}

void Keyboard::inputResigned() {
  if (!visibleFlag()) return;
  // Changed before posting, so an observer that asks isVisible gets the new state and a nested
  // call returns at the guard above.
  visibleFlag() = false;
  postSequence(UIKeyboardWillHideNotification, UIKeyboardDidHideNotification, shownFrame(), hiddenFrame());
}

void Keyboard::install() {
  // Without removing the earlier listener, a second install would handle each change twice.
  if (listenerId()) removeFirstResponderListener(*listenerId());
  listenerId() = addFirstResponderListener([](const Ref<UIResponder>& resigned, const Ref<UIResponder>& became) {
    if (isTextInput(became)) {
      ++hideGeneration();
      inputBecameFirstResponder();
    } else if (isTextInput(resigned)) {
      // Moving to another input resigns the old one first; the keyboard
      // only goes down when no input has taken over by the end of the
      // turn.
      const int generation = ++hideGeneration();
      pw::layout::enqueueBeforePass([generation] {
        if (generation != hideGeneration()) return;
        if (isTextInput(UIResponder::currentFirstResponder())) return;
        inputResigned();
      });
    }
  });
}

void Keyboard::reset() {
  // The counter is left alone: a hide queued earlier finds the flag false and posts nothing, if
  // the keyboard has not come up again.
  visibleFlag() = false;
  install();
}

}  // namespace pw
