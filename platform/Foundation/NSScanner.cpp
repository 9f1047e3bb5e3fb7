/*
 * Reads hexadecimal numbers from UTF-16 text at a moving location, passing over skippable
 * characters first. Skipping only computes a position; the stored location moves when a scan
 * succeeds or a caller sets it.
 */
#include "platform/Foundation/NSScanner.h"

#include <limits>

namespace {

int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

void NSScanner::setScanLocation(NSInteger location) {
  const auto size = static_cast<NSInteger>(text_.size());
  location_ = location < 0 ? 0 : (location > size ? size : location);
}

NSInteger NSScanner::skip(NSInteger from) const {
  const auto size = static_cast<NSInteger>(text_.size());
  if (skipped_ == nullptr) return from;
  while (from < size) {
    char32_t c = text_[static_cast<size_t>(from)];
    NSInteger width = 1;
    if (c >= 0xD800 && c <= 0xDBFF && from + 1 < size) {
      const char32_t trail = text_[static_cast<size_t>(from + 1)];
      if (trail >= 0xDC00 && trail <= 0xDFFF) {
        // Joins a surrogate pair so the set is asked about the real code point: D83D DE00 becomes
        // 0x1F600. An unpaired surrogate is tested as it stands, one unit wide.
        c = 0x10000 + ((c - 0xD800) << 10) + (trail - 0xDC00);
        width = 2;
      }
    }
    if (!skipped_->longCharacterIsMember(c)) break;
    from += width;
  }
  return from;
}

// Trailing skippable characters count as the end, though the location stays before them.
bool NSScanner::isAtEnd() const { return skip(location_) >= static_cast<NSInteger>(text_.size()); }

bool NSScanner::scanHexLongLong(std::uint64_t* result) {
  const auto size = static_cast<NSInteger>(text_.size());
  NSInteger at = skip(location_);
  auto unit = [&](NSInteger i) { return i < size ? text_[static_cast<size_t>(i)] : u'\0'; };
  // The prefix is passed only if a hex digit follows: "0x1F" gives 31, while "0xg" gives 0 and
  // stops at the x.
  if (unit(at) == u'0' && (unit(at + 1) == u'x' || unit(at + 1) == u'X') && hexDigit(unit(at + 2)) >= 0) at += 2;
  if (hexDigit(unit(at)) < 0) return false;
  constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (int digit = hexDigit(unit(at)); digit >= 0; digit = hexDigit(unit(++at))) {
    // Saturates instead of wrapping, and the remaining digits are still consumed.
    value =
        value > (max - static_cast<std::uint64_t>(digit)) / 16 ? max : value * 16 + static_cast<std::uint64_t>(digit);
  }
  if (result != nullptr) *result = value;
  location_ = at;
  return true;
}
