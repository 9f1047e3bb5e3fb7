#pragma once
// The device the app runs on, from the device profile.

#include "platform/Foundation/NSObject.h"
#include "platform/UIKit/DeviceProfile.h"

class UIDevice : public NSObject {
 public:
  static Ref<UIDevice> currentDevice();
  UIUserInterfaceIdiom userInterfaceIdiom() const;
  // "17.0", "12.4"...
  NSString systemVersion() const;
  NSString systemName() const { return u"iOS"; }
  // "iPhone" or "iPad".
  NSString model() const;
};

namespace pw {
// available(iOS major, *): whether the device's system is at least `major`.
bool systemVersionAtLeast(int major);
}  // namespace pw
