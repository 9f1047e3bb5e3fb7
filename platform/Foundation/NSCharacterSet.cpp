/*
 * Tests code points against three shared sets that differ only in their kind; one switch on that
 * kind decides membership from fixed ranges and ICU's general category.
 */
#include "platform/Foundation/NSCharacterSet.h"

#include <unicode/uchar.h>

namespace {

bool isNewline(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

}  // namespace

const NSCharacterSet& NSCharacterSet::whitespaceCharacterSet() {
  static const NSCharacterSet set(Kind::Whitespace);
  return set;
}

const NSCharacterSet& NSCharacterSet::newlineCharacterSet() {
  static const NSCharacterSet set(Kind::Newline);
  return set;
}

const NSCharacterSet& NSCharacterSet::whitespaceAndNewlineCharacterSet() {
  static const NSCharacterSet set(Kind::WhitespaceAndNewline);
  return set;
}

bool NSCharacterSet::longCharacterIsMember(char32_t c) const {
  // A char32_t can hold values past the last code point, 0x10FFFF; these are turned away before
  // the cast to ICU's signed type.
  if (c > 0x10FFFF) return false;
  const auto type = u_charType(static_cast<UChar32>(c));
  switch (kind_) {
    case Kind::Whitespace: return c == 0x09 || type == U_SPACE_SEPARATOR;
    case Kind::Newline: return isNewline(c);
    case Kind::WhitespaceAndNewline:
      return c == 0x09 || isNewline(c) || type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR ||
             type == U_PARAGRAPH_SEPARATOR;
  }
  return false;
}
