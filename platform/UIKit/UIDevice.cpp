/*
 * Answers from the current device profile at the time of the call; the shared UIDevice object
 * holds no copy of it.
 */
#include "platform/UIKit/UIDevice.h"

Ref<UIDevice> UIDevice::currentDevice() {
  static const Ref<UIDevice> device = std::make_shared<UIDevice>();
  return device;
}

UIUserInterfaceIdiom UIDevice::userInterfaceIdiom() const { return pw::currentDeviceProfile().idiom; }

NSString UIDevice::systemVersion() const { return pw::fromUTF8(pw::currentDeviceProfile().systemVersion); }

NSString UIDevice::model() const {
  // Any idiom other than pad reports iPhone.
  return userInterfaceIdiom() == UIUserInterfaceIdiom::pad ? NSString(u"iPad") : NSString(u"iPhone");
}

namespace pw {
// Minor versions play no part: 17.4 satisfies 17.
bool systemVersionAtLeast(int major) { return currentDeviceProfile().systemMajorVersion() >= major; }
}  // namespace pw

PW_REGISTER_CLASS(UIDevice, NSObject, c) {}
