#pragma once
// Interface orientations, with the platform's raw values.

#include "platform/Foundation/NSString.h"

enum class UIInterfaceOrientation : NSInteger {
  unknown = 0,
  portrait = 1,
  portraitUpsideDown = 2,
  landscapeLeft = 4,
  landscapeRight = 3,
};
