#pragma once
// The device classes that the screens' sizes and layout constants depend on,
// and the choice of one value per class. Every screen that sizes something by
// device asks here.

#include "platform/Foundation/NSString.h"

namespace pw {

enum class DeviceClass { smallPhone, phone, pad };

// The class of a screen `width` x `height` whole points: exactly 320 x 568 is
// the small phone whatever the idiom; otherwise a device of the pad idiom is
// a pad and every other device a phone. The idiom is asked only when the size
// is not the small phone's.
DeviceClass deviceClassOf(NSInteger width, NSInteger height);

// The value for the class: `small` for the small phone, `phone` for a phone,
// `pad` for a pad.
template <class T>
T byDeviceClass(DeviceClass deviceClass, const T& small, const T& phone, const T& pad) {
  switch (deviceClass) {
    case DeviceClass::smallPhone: return small;
    case DeviceClass::pad: return pad;
    case DeviceClass::phone: break;
  }
  return phone;
}

}  // namespace pw
