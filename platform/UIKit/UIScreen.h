#pragma once
// The device's screen; its bounds come from the device profile.

#include "platform/Foundation/NSObject.h"

class UIScreen : public NSObject {
 public:
  static Ref<UIScreen> mainScreen();
  // Origin (0, 0), the profile's size in points (portrait).
  CGRect bounds() const;
};
