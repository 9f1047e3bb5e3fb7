#pragma once
// Input traits of the text inputs: the kind of keyboard that comes up for
// them. Raw values are the platform's.

#include "platform/Foundation/NSString.h"

enum class UIKeyboardType : NSInteger {
  defaultType = 0,
  numberPad = 4,
};
