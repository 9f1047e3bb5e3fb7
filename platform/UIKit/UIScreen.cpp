/*
 * Keeps one UIScreen for the whole process and reads the current device profile on every bounds()
 * call.
 */
#include "platform/UIKit/UIScreen.h"

#include "platform/UIKit/DeviceProfile.h"

Ref<UIScreen> UIScreen::mainScreen() {
  static const Ref<UIScreen> screen = std::make_shared<UIScreen>();
  return screen;
}

CGRect UIScreen::bounds() const { return {{0, 0}, pw::currentDeviceProfile().screenSize}; }

PW_REGISTER_CLASS(UIScreen, NSObject, c) {}
