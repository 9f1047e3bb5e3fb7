/*
 * Formats and parses dates through an ICU formatter built from the pattern, locale, time zone and
 * calendar. Both directions go through engine(), which builds it on first use and keeps the
 * outcome, even a failed one, until a setter or an assignment replaces it. The device's hour cycle
 * is read only during a build, so a later change goes unseen while the engine lives. Const methods
 * fill this cache without a lock, so two threads must not use one formatter at once.
 */
#include "platform/Foundation/NSDateFormatter.h"

#include <unicode/udat.h>
#include <unicode/udatpg.h>

#include <limits>
#include <string>

namespace {

const UChar* u(const NSString& s) { return reinterpret_cast<const UChar*>(s.data()); }
int32_t len(const NSString& s) { return static_cast<int32_t>(s.size()); }

bool isPatternLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The device's 12-hour setting applied to a fixed pattern: each run of "H"
// becomes "h" and a day period " a" follows the last time field (h, m, s, S).
// Quoted literals are left alone.
NSString applyTwelveHourClock(const NSString& pattern) {
  NSString out;
  bool quoted = false;
  bool sawHour = false;
  size_t insertAt = NSString::npos;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    if (c == u'\'') {
      // A doubled quote flips the state twice and so leaves it as it was.
      quoted = !quoted;
      out += c;
      continue;
    }
    if (quoted || !isPatternLetter(c)) {
      out += c;
      continue;
    }
    size_t run = i;
    while (run < pattern.size() && pattern[run] == c) ++run;
    if (c == u'H') {
      // The whole run becomes one letter, so the padding of "HH" goes: 09 is shown as 9.
      out += u'h';
      sawHour = true;
    } else {
      out.append(pattern, i, run - i);
    }
    // The insertion point moves on with each time field from the first H onward: "HH:mm:ss z"
    // becomes "h:mm:ss a z". A pattern without an unquoted H comes back unchanged.
    if (sawHour && (c == u'H' || c == u'h' || c == u'm' || c == u's' || c == u'S')) insertAt = out.size();
    i = run - 1;
  }
  if (insertAt != NSString::npos) out.insert(insertAt, u" a");
  return out;
}

// Whether the locale's own time format is 24-hour: its best pattern for the
// skeleton "j" (the locale's preferred hour) uses H or k.
bool localeShows24HourTime(const char* locale) {
  // Each failure below counts as 24-hour, which lets the device's 12-hour setting still rewrite
  // the pattern.
  UErrorCode status = U_ZERO_ERROR;
  UDateTimePatternGenerator* generator = udatpg_open(locale, &status);
  if (U_FAILURE(status)) {
    if (generator != nullptr) udatpg_close(generator);
    return true;
  }
  UChar best[32];
  const int32_t length = udatpg_getBestPattern(generator, u"j", 1, best, 32, &status);
  udatpg_close(generator);
  if (U_FAILURE(status) || length > 32) return true;
  bool quoted = false;
  for (int32_t i = 0; i < length; ++i) {
    if (best[i] == u'\'') quoted = !quoted;
    if (!quoted && (best[i] == u'h' || best[i] == u'K')) return false;
  }
  return true;
}

// A locale that is 12-hour by itself is not rewritten, and patterns in en_US_POSIX keep their H
// whatever the device setting.
bool rewritesToTwelveHour(const NSLocale& locale) {
  return pw::deviceHourCycle() == pw::HourCycle::TwelveHour && locale.localeIdentifier() != "en_US_POSIX" &&
         localeShows24HourTime(locale.localeIdentifier().c_str());
}

}  // namespace

struct NSDateFormatter::Engine {
  UDateFormat* format = nullptr;
  ~Engine() {
    if (format != nullptr) udat_close(format);
  }
};

NSDateFormatter::NSDateFormatter() : locale_(NSLocale::currentLocale()), timeZone_(NSTimeZone::localTimeZone()) {}

// The ICU handle has a single owner, so a copy starts without an engine and builds its own on
// first use.
NSDateFormatter::NSDateFormatter(const NSDateFormatter& other)
    : format_(other.format_), locale_(other.locale_), timeZone_(other.timeZone_), calendar_(other.calendar_) {}

NSDateFormatter& NSDateFormatter::operator=(const NSDateFormatter& other) {
  if (this != &other) {
    format_ = other.format_;
    locale_ = other.locale_;
    timeZone_ = other.timeZone_;
    calendar_ = other.calendar_;
    engine_.reset();
  }
  return *this;
}

// Defaulted here, where Engine is complete, because unique_ptr needs the full type to delete it.
NSDateFormatter::NSDateFormatter(NSDateFormatter&&) noexcept = default;
NSDateFormatter& NSDateFormatter::operator=(NSDateFormatter&&) noexcept = default;
NSDateFormatter::~NSDateFormatter() = default;

void NSDateFormatter::setDateFormat(NSString format) {
  format_ = std::move(format);
  engine_.reset();
}

void NSDateFormatter::setLocale(NSLocale locale) {
  locale_ = std::move(locale);
  engine_.reset();
}

void NSDateFormatter::setTimeZone(NSTimeZone zone) {
  timeZone_ = std::move(zone);
  engine_.reset();
}

NSCalendar NSDateFormatter::calendar() const { return calendar_ ? *calendar_ : NSCalendar::calendarOfLocale(locale_); }

void NSDateFormatter::setCalendar(NSCalendar calendar) {
  calendar_ = std::move(calendar);
  engine_.reset();
}

NSDateFormatter::Engine* NSDateFormatter::engine() const {
  if (engine_) return engine_->format != nullptr ? engine_.get() : nullptr;
  // Stored before anything can fail, so each early return below leaves a null format behind as the
  // mark of a failed build.
  engine_ = std::make_unique<Engine>();
  if (format_.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return nullptr;
  const NSString pattern = rewritesToTwelveHour(locale_) ? applyTwelveHourClock(format_) : format_;
  const NSString zone = pw::fromUTF8(timeZone_.name());
  // The locale's identifier holds no keywords, so a set calendar is added as one.
  const std::string locale =
      locale_.localeIdentifier() + (calendar_ ? "@calendar=" + calendar_->calendarIdentifier() : std::string());
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format =
      udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.c_str(), u(zone), len(zone), u(pattern), len(pattern), &status);
  if (U_FAILURE(status)) {
    if (format != nullptr) udat_close(format);
    return nullptr;
  }
  // ICU parses leniently by default and would roll February 30 over into March.
  udat_setLenient(format, false);
  engine_->format = format;
  return engine_.get();
}

NSString NSDateFormatter::stringFromDate(const NSDate& date) const {
  Engine* e = engine();
  if (e == nullptr) return {};
  const UDate millis = date.timeIntervalSince1970() * 1000.0;
  UErrorCode status = U_ZERO_ERROR;
  // This call only measures: with no buffer, ICU reports an overflow and the length needed. The
  // status must be reset before the second call, since ICU functions do nothing when handed a
  // failed status.
  const int32_t needed = udat_format(e->format, millis, nullptr, 0, nullptr, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
  NSString out(static_cast<size_t>(needed), u'\0');
  status = U_ZERO_ERROR;
  udat_format(e->format, millis, reinterpret_cast<UChar*>(out.data()), needed, nullptr, &status);
  if (U_FAILURE(status)) return {};
  return out;
}

std::optional<NSDate> NSDateFormatter::dateFromString(const NSString& text) const {
  Engine* e = engine();
  if (e == nullptr || text.empty() || text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  int32_t position = 0;
  UErrorCode status = U_ZERO_ERROR;
  const UDate millis = udat_parse(e->format, u(text), len(text), &position, &status);
  // ICU stops where the pattern ends: "12:30x" read with "HH:mm" leaves position at 5 of 6 and is
  // refused.
  if (U_FAILURE(status) || position != len(text)) return std::nullopt;
  return NSDate::dateWithTimeIntervalSince1970(millis / 1000.0);
}
