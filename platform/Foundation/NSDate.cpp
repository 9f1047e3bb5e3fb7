/*
 * Takes the current moment from the dispatch clock and prints dates through an ICU formatter kept
 * per thread, so threads share no formatter and need no lock.
 */
#include "platform/Foundation/NSDate.h"

#include <unicode/udat.h>

#include <memory>

#include "platform/Dispatch/Clock.h"

namespace {

struct CloseFormat {
  void operator()(UDateFormat* format) const { udat_close(format); }
};

// One formatter per thread for the printed form; building one costs far more
// than using it.
UDateFormat* descriptionFormat() {
  // A failed open is stored as null and not tried again on this thread; description() then gives
  // empty text.
  thread_local std::unique_ptr<UDateFormat, CloseFormat> format = [] {
    static const char16_t pattern[] = u"yyyy-MM-dd HH:mm:ss Z";
    static const char16_t zone[] = u"UTC";
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* f = udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_US_POSIX", reinterpret_cast<const UChar*>(zone), -1,
                               reinterpret_cast<const UChar*>(pattern), -1, &status);
    if (U_FAILURE(status)) {
      if (f != nullptr) udat_close(f);
      f = nullptr;
    }
    return std::unique_ptr<UDateFormat, CloseFormat>(f);
  }();
  return format.get();
}

}  // namespace

NSDate NSDate::now() { return NSDate(pw::clockNow()); }

NSString NSDate::description() const {
  UDateFormat* format = descriptionFormat();
  if (format == nullptr) return {};
  UChar buffer[64];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = udat_format(format, seconds_ * 1000.0, buffer, 64, nullptr, &status);
  // A result of exactly 64 units leaves no room for a terminator, which ICU reports as a warning,
  // not a failure.
  if (U_FAILURE(status) || length > 64) return {};
  return NSString(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(length));
}
