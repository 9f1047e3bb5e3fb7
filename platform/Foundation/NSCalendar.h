#pragma once
// Calendars by identifier. The identifiers are ICU's calendar names, which
// are the platform's as well ("gregorian", "buddhist", "persian",
// "islamic-umalqura", ...). Every locale has a calendar of its own (th_TH the
// Buddhist one, fa_IR the Persian one); a date formatter uses its locale's
// unless it is given another (NSDateFormatter::setCalendar).

#include <optional>
#include <string>
#include <utility>

#include "platform/Foundation/NSLocale.h"

using NSCalendarIdentifier = std::string;

inline const NSCalendarIdentifier NSCalendarIdentifierGregorian = "gregorian";
inline const NSCalendarIdentifier NSCalendarIdentifierBuddhist = "buddhist";
inline const NSCalendarIdentifier NSCalendarIdentifierPersian = "persian";
inline const NSCalendarIdentifier NSCalendarIdentifierIslamicUmmAlQura = "islamic-umalqura";

class NSCalendar {
 public:
  // nullopt for an identifier ICU does not know.
  static std::optional<NSCalendar> calendarWithIdentifier(const NSCalendarIdentifier& identifier);
  // The calendar of the device's current locale, at the moment of the call.
  static NSCalendar currentCalendar();
  // The calendar that `locale` uses by default.
  static NSCalendar calendarOfLocale(const NSLocale& locale);

  const NSCalendarIdentifier& calendarIdentifier() const { return identifier_; }

  friend bool operator==(const NSCalendar&, const NSCalendar&) = default;

 private:
  explicit NSCalendar(NSCalendarIdentifier identifier) : identifier_(std::move(identifier)) {}
  NSCalendarIdentifier identifier_;
};
