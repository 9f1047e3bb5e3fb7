#pragma once
// Formatting and parsing of dates with Unicode date patterns (UTS #35, as ICU
// reads them), in a locale, with that locale's calendar (or one set with
// setCalendar), and in a time zone. A new formatter takes the device's current
// locale and time zone.
//
// Parsing is strict, like the platform's default: the whole text must match
// the pattern, and a text that does not gives nullopt.

#include <memory>
#include <optional>

#include "platform/Foundation/NSCalendar.h"
#include "platform/Foundation/NSDate.h"
#include "platform/Foundation/NSLocale.h"
#include "platform/Foundation/NSString.h"
#include "platform/Foundation/NSTimeZone.h"

class NSDateFormatter {
 public:
  NSDateFormatter();
  NSDateFormatter(const NSDateFormatter& other);
  NSDateFormatter& operator=(const NSDateFormatter& other);
  NSDateFormatter(NSDateFormatter&&) noexcept;
  NSDateFormatter& operator=(NSDateFormatter&&) noexcept;
  ~NSDateFormatter();

  const NSString& dateFormat() const { return format_; }
  void setDateFormat(NSString format);
  const NSLocale& locale() const { return locale_; }
  void setLocale(NSLocale locale);
  const NSTimeZone& timeZone() const { return timeZone_; }
  void setTimeZone(NSTimeZone zone);
  // The calendar the pattern's fields count in: the one set, else the
  // locale's own. A calendar once set stays when the locale changes.
  NSCalendar calendar() const;
  void setCalendar(NSCalendar calendar);

  // Empty text when the pattern cannot be used.
  NSString stringFromDate(const NSDate& date) const;
  std::optional<NSDate> dateFromString(const NSString& text) const;

 private:
  struct Engine;
  Engine* engine() const;

  NSString format_;
  NSLocale locale_;
  NSTimeZone timeZone_;
  std::optional<NSCalendar> calendar_;      // unset: the locale's own
  mutable std::unique_ptr<Engine> engine_;  // built on first use, dropped by every setter
};
