/*
 * Sorts a screen size into a device class; the sides are compared in order, so 568 x 320 is not
 * the small phone.
 */
#include "app/DeviceClass.h"

#include "platform/UIKit/UIDevice.h"

namespace pw {

DeviceClass deviceClassOf(NSInteger width, NSInteger height) {
  if (width == 320 && height == 568) return DeviceClass::smallPhone;
  if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::pad) return DeviceClass::pad;
  return DeviceClass::phone;
}

}  // namespace pw
