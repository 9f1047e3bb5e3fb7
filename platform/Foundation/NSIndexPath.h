#pragma once
// A position in a sectioned list: section and row (tables) or item
// (collections). Rows and items are the same index under two names.

#include <compare>

#include "platform/Foundation/NSString.h"

struct NSIndexPath {
  NSInteger section = 0;
  NSInteger row = 0;

  static NSIndexPath indexPathForRow(NSInteger row, NSInteger section) { return {section, row}; }
  static NSIndexPath indexPathForItem(NSInteger item, NSInteger section) { return {section, item}; }

  NSInteger item() const { return row; }

  friend bool operator==(const NSIndexPath&, const NSIndexPath&) = default;
  friend auto operator<=>(const NSIndexPath&, const NSIndexPath&) = default;
};
