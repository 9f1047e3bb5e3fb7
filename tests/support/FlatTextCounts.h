#pragma once
// The editor's former counts, made by scanning the whole plain text: the
// reference that the counts kept in the attributed text's tree must equal
// (tests, the fuzz target and the benchmarks compare with it).

#include <string_view>

#include "platform/Foundation/NSCharacterSet.h"
#include "platform/Foundation/NSString.h"

namespace pw::test {

// Runs of UTF-16 units other than U+0020.
inline NSInteger wordsByScan(std::u16string_view text) {
  NSInteger words = 0;
  bool inWord = false;
  for (char16_t unit : text) {
    if (unit == u' ') {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      ++words;
    }
  }
  return words;
}

// Whether some code point is not in the whitespace set (a lone surrogate
// counts as one).
inline bool contentByScan(std::u16string_view text) {
  const NSCharacterSet& blanks = NSCharacterSet::whitespaceCharacterSet();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (!blanks.longCharacterIsMember(c)) return true;
  }
  return false;
}

}  // namespace pw::test
