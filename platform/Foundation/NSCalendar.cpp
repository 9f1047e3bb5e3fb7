#include "platform/Foundation/NSCalendar.h"

#include <unicode/ucal.h>

namespace {

// The calendar ICU opens for a locale identifier (keywords included); empty
// when it opens none.
std::string calendarTypeOf(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  UCalendar* calendar = ucal_open(u"UTC", -1, locale.c_str(), UCAL_DEFAULT, &status);
  if (U_FAILURE(status)) {
    if (calendar != nullptr) ucal_close(calendar);
    return {};
  }
  const char* type = ucal_getType(calendar, &status);
  std::string out = U_SUCCESS(status) && type != nullptr ? type : "";
  ucal_close(calendar);
  return out;
}

}  // namespace

std::optional<NSCalendar> NSCalendar::calendarWithIdentifier(const NSCalendarIdentifier& identifier) {
  // ICU falls back to the Gregorian calendar for a name it does not know,
  // so a name is known when ICU opens the calendar of that name.
  if (identifier.empty() || identifier.find_first_of("@;=") != std::string::npos) return std::nullopt;
  if (calendarTypeOf("en@calendar=" + identifier) != identifier) return std::nullopt;
  return NSCalendar(identifier);
}

NSCalendar NSCalendar::currentCalendar() { return calendarOfLocale(NSLocale::currentLocale()); }

NSCalendar NSCalendar::calendarOfLocale(const NSLocale& locale) {
  std::string type = calendarTypeOf(locale.localeIdentifier());
  return NSCalendar(type.empty() ? NSCalendarIdentifierGregorian : std::move(type));
}
