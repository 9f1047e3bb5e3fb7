#pragma once
// A point in time, kept as seconds since 1970-01-01 00:00:00 UTC (a double, so
// sub-second precision survives). The platform's own reference date,
// 2001-01-01 00:00:00 UTC, is available through the *SinceReferenceDate calls.

#include <compare>

#include "platform/Foundation/NSString.h"

using NSTimeInterval = double;

// Seconds between 1970-01-01 and 2001-01-01 (UTC).
inline constexpr NSTimeInterval NSTimeIntervalSince1970 = 978307200.0;

class NSDate {
 public:
  // The epoch (1970-01-01 00:00:00 UTC). Use NSDate::now() for the current moment.
  constexpr NSDate() = default;

  // The current moment from the run loop's clock (virtual in tests, real in the app).
  static NSDate now();
  static constexpr NSDate dateWithTimeIntervalSince1970(NSTimeInterval seconds) { return NSDate(seconds); }
  static constexpr NSDate dateWithTimeIntervalSinceReferenceDate(NSTimeInterval seconds) {
    return NSDate(seconds + NSTimeIntervalSince1970);
  }

  constexpr NSTimeInterval timeIntervalSince1970() const { return seconds_; }
  constexpr NSTimeInterval timeIntervalSinceReferenceDate() const { return seconds_ - NSTimeIntervalSince1970; }
  constexpr NSTimeInterval timeIntervalSinceDate(const NSDate& other) const { return seconds_ - other.seconds_; }
  constexpr NSDate dateByAddingTimeInterval(NSTimeInterval seconds) const { return NSDate(seconds_ + seconds); }

  // The standard printed form, always UTC and Gregorian, whole seconds
  // (fractions are dropped toward the past): "2024-03-05 09:07:30 +0000".
  NSString description() const;

  friend constexpr bool operator==(const NSDate&, const NSDate&) = default;
  friend constexpr auto operator<=>(const NSDate&, const NSDate&) = default;

 private:
  constexpr explicit NSDate(NSTimeInterval seconds) : seconds_(seconds) {}
  NSTimeInterval seconds_ = 0.0;
};
