#pragma once
// Locales by identifier ("en_US", "fr_FR", "en_US_POSIX"). The device has one
// current locale: it starts from the environment (LC_ALL, then LC_TIME, then
// LANG; "C", "POSIX" or nothing give "en_US_POSIX") and the device may set it
// at start with pw::setCurrentLocale.

#include <string>
#include <utility>

class NSLocale {
 public:
  // Identifiers are taken as given, in the platform's form (underscores);
  // an environment form such as "de_DE.UTF-8@euro" is reduced to "de_DE".
  explicit NSLocale(std::string identifier);

  static NSLocale localeWithLocaleIdentifier(std::string identifier) { return NSLocale(std::move(identifier)); }
  // The device's locale at the moment of the call.
  static NSLocale currentLocale();

  const std::string& localeIdentifier() const { return identifier_; }

  friend bool operator==(const NSLocale&, const NSLocale&) = default;

 private:
  std::string identifier_;
};

namespace pw {

// Sets the device's current locale (later currentLocale() calls and new
// formatters see it). An empty identifier returns to the environment default.
void setCurrentLocale(const std::string& identifier);

// The device's "24-Hour Time" setting. By default each locale shows time its
// own way. A device set to 12-hour time in a locale that shows 24-hour time
// (en_GB, fr_FR, ...) makes formatters in that locale write each "HH" of a
// fixed pattern as "h" with a day period ("a") after the last time field, as
// the platform does; such a pattern then no longer parses its own 24-hour
// text. en_US_POSIX is never affected, nor are locales that show 12-hour time
// already. The opposite override (24-hour time in en_US) changes nothing here.
enum class HourCycle { LocaleDefault, TwelveHour, TwentyFourHour };
void setDeviceHourCycle(HourCycle cycle);
HourCycle deviceHourCycle();

}  // namespace pw
