#pragma once
// The progress overlay: one process-wide overlay with a spinner and an
// optional status text, shown over the key window.
//
// The mask decides what the user can touch while it shows: with `none`
// touches pass to the views below; every other mask (clear, black dimming,
// gradient dimming, custom) puts a view over the whole window that takes the
// touches, so views below refuse them (hit testing lands on the overlay).
// Each show uses the default mask in force at that moment.
//
// Any dismiss removes whatever overlay shows, whoever showed it.

#include <functional>
#include <optional>

#include "platform/Foundation/NSString.h"
#include "platform/UIKit/UIView.h"

// Raw values as the app passes them.
enum class ProgressOverlayMaskType : NSInteger {
  none = 1,      // touches go through
  clear = 2,     // blocks touches, no dimming
  black = 3,     // blocks touches, black dimming
  gradient = 4,  // blocks touches, radial gradient dimming
  custom = 5,    // blocks touches, the custom colour
};

class ProgressOverlay {
 public:
  static void setDefaultMaskType(ProgressOverlayMaskType mask);
  // Raw values outside 1...5 are ignored.
  static void setDefaultMaskTypeRaw(NSInteger raw);
  static ProgressOverlayMaskType defaultMaskType();

  static void show();
  static void showWithStatus(const NSString& status);
  static void dismiss();
  static bool isVisible();

  ProgressOverlay() = delete;
};

namespace pw {

// What the overlay shows now, for the device's screen output.
struct ProgressOverlayState {
  bool visible = false;
  std::optional<NSString> status;
  ProgressOverlayMaskType mask = ProgressOverlayMaskType::none;
  bool blocksTouches = false;
};
ProgressOverlayState progressOverlayState();

// The overlay's view while it shows (null otherwise or without a window).
Ref<UIView> progressOverlayView();

// Where the overlay goes: by default the key window (UIWindow::keyWindow).
// Without a window the overlay keeps its state but has no view. Returns the
// previous provider; an empty one goes back to the default.
using KeyWindowProvider = std::function<Ref<UIView>()>;
KeyWindowProvider setProgressOverlayWindowProvider(KeyWindowProvider provider);

// Back to the launch state: hidden, default mask none (tests).
void resetProgressOverlay();

}  // namespace pw
