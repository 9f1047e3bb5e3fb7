/*
 * Converts between UTF-8 and UTF-16 with ICU, in two passes each way: the first call, given no
 * buffer, only measures the result, and the second fills a string of that size.
 */
#include "platform/Foundation/NSString.h"

#include <unicode/ustring.h>

namespace pw {

NSString fromUTF8(std::string_view utf8) {
  if (utf8.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strFromUTF8WithSub(nullptr, 0, &needed, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  NSString out(static_cast<size_t>(needed), u'\0');
  // Measuring without a buffer leaves an overflow status behind, and ICU calls return at once when
  // handed a failed status, so it is cleared before the fill.
  status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), needed, nullptr, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                       &status);
  if (U_FAILURE(status)) return {};
  return out;
}

std::string toUTF8(std::u16string_view text) {
  if (text.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strToUTF8WithSub(nullptr, 0, &needed, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  std::string out(static_cast<size_t>(needed), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), needed, nullptr, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                     &status);
  if (U_FAILURE(status)) return {};
  return out;
}

}  // namespace pw
