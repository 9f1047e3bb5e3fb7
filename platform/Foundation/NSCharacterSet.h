#pragma once
// The standard character sets, tested by code point. Membership follows the
// platform's definitions, with the categories taken from ICU:
//   whitespace             : the space separators (Zs) and U+0009
//   newlines               : U+000A-U+000D, U+0085, U+2028, U+2029
//   whitespaceAndNewlines  : all separators (Z*), U+0009-U+000D and U+0085

class NSCharacterSet {
 public:
  static const NSCharacterSet& whitespaceCharacterSet();
  static const NSCharacterSet& newlineCharacterSet();
  static const NSCharacterSet& whitespaceAndNewlineCharacterSet();

  bool longCharacterIsMember(char32_t c) const;
  // For a BMP unit; a lone surrogate is never a member.
  bool characterIsMember(char16_t c) const { return longCharacterIsMember(c); }

 private:
  enum class Kind { Whitespace, Newline, WhitespaceAndNewline };
  constexpr explicit NSCharacterSet(Kind kind) : kind_(kind) {}
  Kind kind_;
};
