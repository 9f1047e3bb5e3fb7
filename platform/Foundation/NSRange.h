/*
 * Describes a stretch of text as a half-open range, start included and end excluded, with a
 * reserved location value for "nowhere".
 */
#pragma once
// A range of UTF-16 code units: location and length.

#include <cstdint>
#include <limits>

#include "platform/Foundation/NSString.h"

inline constexpr NSInteger NSNotFound = std::numeric_limits<NSInteger>::max();

struct NSRange {
  NSInteger location = 0;
  NSInteger length = 0;
  friend bool operator==(const NSRange&, const NSRange&) = default;
};

inline constexpr NSRange NSMakeRange(NSInteger location, NSInteger length) { return {location, length}; }
inline constexpr NSInteger NSMaxRange(NSRange r) { return r.location + r.length; }
// {2, 3} holds 2, 3 and 4 but not 5; an empty range holds nothing.
inline constexpr bool NSLocationInRange(NSInteger loc, NSRange r) { return loc >= r.location && loc < NSMaxRange(r); }
