/*
 * Checks how dates are printed, formatted and parsed under different device settings: locale, time
 * zone, 12 or 24-hour time and calendar. Those settings are process-wide, so the fixture puts them
 * in a known state before each test and clears them afterwards. A formatter picks up defaults from
 * them when it is made, which makes the order of calls matter: change the device first, then build
 * the formatter. Most expectations describe one moment, kMarchFifth, seen through different
 * settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Dispatch/Clock.h"
#include "platform/Foundation/NSCalendar.h"
#include "platform/Foundation/NSDate.h"
#include "platform/Foundation/NSDateFormatter.h"
#include "platform/Foundation/NSLocale.h"
#include "platform/Foundation/NSTimeZone.h"

namespace {

// 2024-03-05 09:07:30 UTC, a Tuesday.
constexpr double kMarchFifth = 1709629650.0;

// Each test starts from a known device: its settings are restored afterwards.
class DateTest : public testing::Test {
 protected:
  // A failed ASSERT in SetUp makes googletest skip the test body, so no test runs in a zone other
  // than the one it counts on.
  void SetUp() override {
    pw::setCurrentLocale("en_US");
    ASSERT_TRUE(pw::setCurrentTimeZone("UTC"));
    pw::setDeviceHourCycle(pw::HourCycle::LocaleDefault);
  }
  // Runs after a failed assertion too, so tests may change these three settings freely. The
  // virtual clock is not among them; a test that moves it has to reset it itself.
  void TearDown() override {
    pw::setCurrentLocale("");
    pw::setCurrentTimeZone("");
    pw::setDeviceHourCycle(pw::HourCycle::LocaleDefault);
  }

  // Locale, zone and calendar are whatever the device has at this call, so tests set those up
  // before calling it.
  static NSDateFormatter formatter(const char16_t* pattern) {
    NSDateFormatter f;
    f.setDateFormat(pattern);
    return f;
  }
};

// Sets an environment variable for the scope of one test.
class ScopedEnv {
 public:
  // The old value is copied because the pointer from getenv may become invalid once setenv changes
  // the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  // A variable that did not exist before is removed again, not left behind as an empty one.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name has to outlive this object; the string literals used
  // here do.
  const char* name_;
  // Empty optional: the variable was not set, which differs from being set to an empty text.
  std::optional<std::string> old_;
};

TEST_F(DateTest, DescriptionIsUTCWithWholeSeconds) {
  pw::setCurrentTimeZone("Asia/Tokyo");  // the printed form ignores the device's zone
  struct Case {
    double seconds;
    const char16_t* text;
  };
  // Fractions are rounded down, not toward zero: 30.999 seconds print as 30, and half a second
  // before 1970 prints as 23:59:59 of the day before.
  const Case cases[] = {
      {0.0, u"1970-01-01 00:00:00 +0000"},
      {kMarchFifth, u"2024-03-05 09:07:30 +0000"},
      {kMarchFifth + 0.999, u"2024-03-05 09:07:30 +0000"},
      {-0.5, u"1969-12-31 23:59:59 +0000"},
      {NSTimeIntervalSince1970, u"2001-01-01 00:00:00 +0000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NSDate::dateWithTimeIntervalSince1970(c.seconds).description(), c.text) << c.seconds;
  // The reference date is the start of 2001, which is 978307200 seconds after the start of 1970.
  EXPECT_EQ(NSDate::dateWithTimeIntervalSinceReferenceDate(0), NSDate::dateWithTimeIntervalSince1970(978307200));
}

TEST_F(DateTest, NowComesFromTheRunLoopClock) {
  pw::setVirtualTime(kMarchFifth);
  EXPECT_EQ(NSDate::now().timeIntervalSince1970(), kMarchFifth);
  pw::setVirtualTime(kMarchFifth + 90);
  EXPECT_EQ(NSDate::now().description(), u"2024-03-05 09:09:00 +0000");
  // The fixture does not reset the clock, so without this line later tests would start at the time
  // set above.
  pw::setVirtualTime(pw::kVirtualClockStart);
}

TEST_F(DateTest, DateTextFollowsTheDeviceLocaleAndZone) {
  const NSDate date = NSDate::dateWithTimeIntervalSince1970(kMarchFifth);
  struct Case {
    const char* locale;
    const char* zone;
    const char16_t* text;
  };
  // The zone can change the day as well as the hour: 09:07 UTC is 22:07 on the previous day in
  // Pago Pago, eleven hours behind, so both date and weekday move. Paris matches GMT+0100 because
  // summer time has not begun on this date.
  const Case cases[] = {
      {"en_US", "GMT+0100", u"March 05, 10:07 Tue"},
      {"en_US", "Europe/Paris", u"March 05, 10:07 Tue"},
      {"en_US", "America/Los_Angeles", u"March 05, 01:07 Tue"},
      {"en_US", "Pacific/Pago_Pago", u"March 04, 22:07 Mon"},
      {"fr_FR", "UTC", u"mars 05, 09:07 mar."},
      {"de_DE", "UTC", u"M\u00E4rz 05, 09:07 Di."},
  };
  for (const auto& c : cases) {
    pw::setCurrentLocale(c.locale);
    ASSERT_TRUE(pw::setCurrentTimeZone(c.zone));
    EXPECT_EQ(formatter(u"MMMM dd, HH:mm EEE").stringFromDate(date), c.text) << c.locale << " " << c.zone;
  }
}

TEST_F(DateTest, StandardFormRoundTripsThroughTheFixedPattern) {
  // The library's path: the printed form is parsed and shown as date text.
  pw::setCurrentTimeZone("Europe/Paris");
  // The +0000 in the text decides the moment, not the formatter's Paris zone; that zone shows only
  // when the result is formatted, as 10:07.
  const auto parsed = formatter(u"yyyy-MM-dd HH:mm:ss Z").dateFromString(u"2024-03-05 09:07:30 +0000");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->timeIntervalSince1970(), kMarchFifth);
  EXPECT_EQ(formatter(u"MMMM dd, HH:mm EEE").stringFromDate(*parsed), u"March 05, 10:07 Tue");

  // Formatting in the device's zone and parsing back gives the same moment.
  const auto fixed = formatter(u"yyyy-MM-dd HH:mm:ss Z");
  // 120 days later is 3 July, when Paris is two hours ahead, so 09:07:30 UTC is written as
  // 11:07:30 +0200. The offset belongs to the date being formatted, not to the present.
  const NSDate summer = NSDate::dateWithTimeIntervalSince1970(kMarchFifth + 120 * 86400);
  EXPECT_EQ(fixed.stringFromDate(summer), u"2024-07-03 11:07:30 +0200");
  EXPECT_EQ(fixed.dateFromString(fixed.stringFromDate(summer)), summer);
}

TEST_F(DateTest, ParsingIsStrict) {
  const auto f = formatter(u"yyyy-MM-dd HH:mm:ss Z");
  // The whole pattern must match the whole text: a missing zone or trailing characters fail, and
  // month 13 or hour 25 is refused, not carried over into the next year or day.
  for (const char16_t* text : {u"", u"garbage", u"2024-03-05", u"2024-03-05 09:07:30", u"2024-03-05 09:07:30 +0000 x",
                               u"2024-13-05 09:07:30 +0000", u"2024-03-05 25:07:30 +0000"}) {
    EXPECT_FALSE(f.dateFromString(text)) << pw::toUTF8(text);
  }
  EXPECT_TRUE(f.dateFromString(u"2024-03-05 09:07:30 -0130"));
}

TEST_F(DateTest, DeviceSettingsThatBreakTheFixedPattern) {
  const NSString standard = u"2024-03-05 09:07:30 +0000";
  // Builds a new formatter on each call, so it sees the hour setting in force at that moment. The
  // locale is then replaced explicitly and the device's own locale plays no part.
  const auto parses = [&](const char* locale) {
    NSDateFormatter f = formatter(u"yyyy-MM-dd HH:mm:ss Z");
    f.setLocale(NSLocale(locale));
    return f.dateFromString(standard).has_value();
  };
  // A device set to 12-hour time rewrites HH in locales that show 24-hour
  // time, so the 24-hour text no longer parses there.
  pw::setDeviceHourCycle(pw::HourCycle::TwelveHour);
  EXPECT_FALSE(parses("en_GB"));
  EXPECT_FALSE(parses("fr_FR"));
  EXPECT_TRUE(parses("en_US"));        // shows 12-hour time already: nothing rewritten
  EXPECT_TRUE(parses("en_US_POSIX"));  // never follows the user's settings
  pw::setCurrentLocale("en_GB");
  // The same rewriting shows in output: HH turns into an unpadded 12-hour form with a day period,
  // 9:07 am.
  EXPECT_EQ(formatter(u"MMMM dd, HH:mm EEE").stringFromDate(NSDate::dateWithTimeIntervalSince1970(kMarchFifth)),
            u"March 05, 9:07 am Tue");
  pw::setDeviceHourCycle(pw::HourCycle::TwentyFourHour);
  EXPECT_TRUE(parses("en_GB"));
  EXPECT_TRUE(parses("en_US"));

  // A locale whose calendar is not Gregorian reads the year in its own era.
  pw::setDeviceHourCycle(pw::HourCycle::LocaleDefault);
  pw::setCurrentLocale("th_TH");
  const auto buddhist = formatter(u"yyyy-MM-dd HH:mm:ss Z").dateFromString(standard);
  ASSERT_TRUE(buddhist);
  // The text's 2024 is read as a Buddhist year, and 2024 - 543 = 1481. Parsing succeeds, so
  // checking for a value alone would not reveal the shift; description() counts in Gregorian years
  // and does.
  EXPECT_EQ(buddhist->description().substr(0, 4), u"1481");
}

TEST_F(DateTest, AFormatterCountsInTheCalendarItIsGiven) {
  const NSDate date = NSDate::dateWithTimeIntervalSince1970(kMarchFifth);
  struct Case {
    const char* locale;
    const char* own;
    const char16_t* ownText;
    const char16_t* gregorianText;
  };
  // ownText is the date in the locale's own calendar, for example 2024 + 543 = 2567 for Thailand,
  // and gregorianText is the same day once the calendar is replaced. Digits and weekday names
  // follow the locale in both.
  for (const Case& c :
       {Case{"th_TH", "buddhist", u"2567-03-05 อ.", u"2024-03-05 อ."},
        Case{"fa_IR", "persian", u"۱۴۰۲-۱۲-۱۵ سه‌شنبه", u"۲۰۲۴-۰۳-۰۵ سه‌شنبه"},
        Case{"ar_SA", "islamic-umalqura", u"١٤٤٥-٠٨-٢٤ الثلاثاء", u"٢٠٢٤-٠٣-٠٥ الثلاثاء"},
        Case{"en_US", "gregorian", u"2024-03-05 Tue", u"2024-03-05 Tue"}}) {
    SCOPED_TRACE(c.locale);
    pw::setCurrentLocale(c.locale);
    EXPECT_EQ(NSCalendar::currentCalendar().calendarIdentifier(), c.own);
    NSDateFormatter f = formatter(u"yyyy-MM-dd EEE");
    EXPECT_EQ(f.calendar().calendarIdentifier(), c.own);
    EXPECT_EQ(f.stringFromDate(date), c.ownText);

    // In the Gregorian calendar the locale still writes its own digits
    // and weekday names, and the standard form reads as the date it is.
    f.setCalendar(*NSCalendar::calendarWithIdentifier(NSCalendarIdentifierGregorian));
    EXPECT_EQ(f.calendar().calendarIdentifier(), "gregorian");
    EXPECT_EQ(f.stringFromDate(date), c.gregorianText);
    // Reads ASCII digits under each locale, including those that write their own, and must return
    // exactly the starting date.
    NSDateFormatter reader = formatter(u"yyyy-MM-dd HH:mm:ss Z");
    reader.setCalendar(f.calendar());
    EXPECT_EQ(reader.dateFromString(u"2024-03-05 09:07:30 +0000"), date);
  }

  // A copy keeps the calendar, and so does a change of locale.
  pw::setCurrentLocale("en_US");
  NSDateFormatter f = formatter(u"yyyy-MM-dd EEE");
  // The calendar is set explicitly here, so it wins over the one the locale would bring. Changes
  // to the copy do not reach f, which still prints the Buddhist year with an English weekday at
  // the end.
  f.setCalendar(*NSCalendar::calendarWithIdentifier(NSCalendarIdentifierBuddhist));
  NSDateFormatter copy = f;
  copy.setLocale(NSLocale("th_TH"));
  EXPECT_EQ(copy.stringFromDate(date), u"2567-03-05 อ.");
  copy.setCalendar(*NSCalendar::calendarWithIdentifier(NSCalendarIdentifierGregorian));
  EXPECT_EQ(copy.stringFromDate(date), u"2024-03-05 อ.");
  EXPECT_EQ(f.stringFromDate(date), u"2567-03-05 Tue");

  EXPECT_FALSE(NSCalendar::calendarWithIdentifier("lunar-ish"));
  EXPECT_FALSE(NSCalendar::calendarWithIdentifier(""));
  // An identifier has to be a known name as a whole; text that merely begins with one is refused.
  EXPECT_FALSE(NSCalendar::calendarWithIdentifier("gregorian@calendar=buddhist"));
  EXPECT_TRUE(NSCalendar::calendarWithIdentifier(NSCalendarIdentifierPersian));
  EXPECT_TRUE(NSCalendar::calendarWithIdentifier(NSCalendarIdentifierIslamicUmmAlQura));
}

TEST_F(DateTest, FormatterKeepsTheSettingsItWasMadeWith) {
  // Made while the device is still on UTC, and it stays on UTC after the switch to Tokyo; a
  // formatter made later shows 18:07.
  NSDateFormatter f = formatter(u"HH:mm");
  pw::setCurrentTimeZone("Asia/Tokyo");
  const NSDate date = NSDate::dateWithTimeIntervalSince1970(kMarchFifth);
  EXPECT_EQ(f.stringFromDate(date), u"09:07");
  EXPECT_EQ(formatter(u"HH:mm").stringFromDate(date), u"18:07");
  // An explicit zone does change an existing formatter. New York is five hours behind on this
  // date, so 09:07 becomes 04:07.
  f.setTimeZone(*NSTimeZone::timeZoneWithName("America/New_York"));
  EXPECT_EQ(f.stringFromDate(date), u"04:07");
  NSDateFormatter copy = f;
  copy.setDateFormat(u"yyyy");
  EXPECT_EQ(copy.stringFromDate(date), u"2024");
  EXPECT_EQ(f.stringFromDate(date), u"04:07");
}

TEST_F(DateTest, LocaleAndZoneDefaultsComeFromTheEnvironment) {
  {
    // The variable has to be set before setCurrentLocale is called, since that call is what takes
    // up the new default. The encoding and the @ modifier are cut from the value, leaving de_DE.
    ScopedEnv all("LC_ALL", "de_DE.UTF-8@euro");
    pw::setCurrentLocale("");
    EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), "de_DE");
  }
  {
    // The C locale maps to en_US_POSIX, the one that does not follow the user's hour setting.
    ScopedEnv all("LC_ALL", "C.UTF-8");
    pw::setCurrentLocale("");
    EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), "en_US_POSIX");
  }
  {
    // A leading colon, which POSIX allows in TZ, is not part of the zone name.
    ScopedEnv tz("TZ", ":Asia/Tokyo");
    pw::setCurrentTimeZone("");
    EXPECT_EQ(NSTimeZone::localTimeZone().name(), "Asia/Tokyo");
  }
  pw::setCurrentLocale("fr_CA");
  EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), "fr_CA");
}

TEST_F(DateTest, TimeZonesByNameAndOffset) {
  EXPECT_FALSE(NSTimeZone::timeZoneWithName("Nowhere/City"));
  EXPECT_FALSE(NSTimeZone::timeZoneWithName(""));
  // A refused name returns false and leaves the current zone as it was.
  EXPECT_FALSE(pw::setCurrentTimeZone("Nowhere/City"));
  EXPECT_EQ(NSTimeZone::localTimeZone().name(), "UTC");  // unchanged

  const auto paris = NSTimeZone::timeZoneWithName("Europe/Paris");
  ASSERT_TRUE(paris);
  const NSDate winter = NSDate::dateWithTimeIntervalSince1970(kMarchFifth);
  EXPECT_EQ(paris->secondsFromGMTForDate(winter), 3600);
  // A named zone answers for the date it is given: one hour in March, two in July.
  EXPECT_EQ(paris->secondsFromGMTForDate(winter.dateByAddingTimeInterval(120 * 86400)), 7200);

  // A zone made from an offset gets its name from it: 19800 seconds are 5 hours 30 minutes, hence
  // GMT+0530, and an offset of zero is plain GMT without digits.
  const NSTimeZone east = NSTimeZone::timeZoneForSecondsFromGMT(5 * 3600 + 30 * 60);
  EXPECT_EQ(east.name(), "GMT+0530");
  EXPECT_EQ(east.secondsFromGMTForDate(winter), 19800);
  EXPECT_EQ(NSTimeZone::timeZoneForSecondsFromGMT(-3600).name(), "GMT-0100");
  EXPECT_EQ(NSTimeZone::timeZoneForSecondsFromGMT(0).name(), "GMT");
}

}  // namespace
