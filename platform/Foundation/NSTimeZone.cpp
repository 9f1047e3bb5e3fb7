/*
 * Zones are held as names and handed to ICU when an offset is wanted. The current zone is one
 * process-wide name behind a mutex: reading it while empty resolves it from the environment and
 * keeps the answer, and setting it to an empty name makes the next read resolve it again. Names
 * given by callers are checked with ICU first, while the fixed-offset and UTC names are built
 * directly.
 */
#include "platform/Foundation/NSTimeZone.h"

#include <unicode/ucal.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

bool isKnownZone(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  const NSString id = pw::fromUTF8(name);
  UChar canonical[128];
  UBool isSystemID = false;
  UErrorCode status = U_ZERO_ERROR;
  ucal_getCanonicalTimeZoneID(reinterpret_cast<const UChar*>(id.data()), static_cast<int32_t>(id.size()), canonical,
                              128, &isSystemID, &status);
  // isSystemID is not consulted, so ICU's custom forms such as "GMT+0100" pass as well as the
  // system zones.
  return U_SUCCESS(status);
}

std::string environmentZone() {
  const char* tz = std::getenv("TZ");
  if (tz != nullptr) {
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    if (isKnownZone(name)) return name;
  }
  UChar host[128];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucal_getHostTimeZone(host, 128, &status);
  if (U_SUCCESS(status) && length > 0 && length < 128) {
    std::string name =
        pw::toUTF8(std::u16string_view(reinterpret_cast<const char16_t*>(host), static_cast<size_t>(length)));
    // ICU answers "Etc/Unknown" when it cannot tell the host's zone, which is no use as a current
    // zone.
    if (isKnownZone(name) && name != "Etc/Unknown") return name;
  }
  return "UTC";
}

struct DeviceZone {
  std::mutex mutex;
  std::string name;  // empty: the environment's
};

DeviceZone& device() {
  static DeviceZone state;
  return state;
}

}  // namespace

std::optional<NSTimeZone> NSTimeZone::timeZoneWithName(const std::string& name) {
  if (!isKnownZone(name)) return std::nullopt;
  return NSTimeZone(name);
}

NSTimeZone NSTimeZone::timeZoneForSecondsFromGMT(int seconds) {
  if (seconds == 0) return NSTimeZone("GMT");
  const int magnitude = seconds < 0 ? -seconds : seconds;
  char name[32];
  // 5400 gives "GMT+0130" and -19800 gives "GMT-0530". Seconds short of a whole minute are
  // dropped, so 90 gives "GMT+0001".
  std::snprintf(name, sizeof name, "GMT%c%02d%02d", seconds < 0 ? '-' : '+', (magnitude / 3600) % 100,
                (magnitude / 60) % 60);
  return NSTimeZone(name);
}

NSTimeZone NSTimeZone::UTC() { return NSTimeZone("UTC"); }

NSTimeZone NSTimeZone::localTimeZone() {
  auto& state = device();
  std::lock_guard lock(state.mutex);
  if (state.name.empty()) state.name = environmentZone();
  return NSTimeZone(state.name);
}

int NSTimeZone::secondsFromGMTForDate(const NSDate& date) const {
  const NSString id = pw::fromUTF8(name_);
  UErrorCode status = U_ZERO_ERROR;
  UCalendar* calendar = ucal_open(reinterpret_cast<const UChar*>(id.data()), static_cast<int32_t>(id.size()),
                                  "en_US_POSIX", UCAL_GREGORIAN, &status);
  if (U_FAILURE(status)) return 0;
  ucal_setMillis(calendar, date.timeIntervalSince1970() * 1000.0, &status);
  const int32_t zone = ucal_get(calendar, UCAL_ZONE_OFFSET, &status);
  // The daylight saving shift comes on top of the standard offset, both in milliseconds: Paris in
  // summer has 3600000 + 3600000, hence 7200.
  const int32_t dst = ucal_get(calendar, UCAL_DST_OFFSET, &status);
  ucal_close(calendar);
  return U_SUCCESS(status) ? (zone + dst) / 1000 : 0;
}

namespace pw {

bool setCurrentTimeZone(const std::string& name) {
  if (!name.empty() && !isKnownZone(name)) return false;
  auto& state = device();
  std::lock_guard lock(state.mutex);
  state.name = name;
  return true;
}

}  // namespace pw
