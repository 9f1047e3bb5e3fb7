#pragma once
// A scanner over UTF-16 text. Before each scan it skips the characters to be
// skipped (whitespace and newlines unless changed).

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/Foundation/NSCharacterSet.h"
#include "platform/Foundation/NSString.h"

class NSScanner {
 public:
  explicit NSScanner(NSString text) : text_(std::move(text)) {}
  static NSScanner scannerWithString(NSString text) { return NSScanner(std::move(text)); }

  const NSString& string() const { return text_; }
  NSInteger scanLocation() const { return location_; }
  void setScanLocation(NSInteger location);
  // nullptr: skip nothing.
  void setCharactersToBeSkipped(const NSCharacterSet* set) { skipped_ = set; }
  bool isAtEnd() const;

  // Reads an unsigned hexadecimal number: optional "0x"/"0X" (taken only
  // when a hex digit follows it, otherwise the "0" is the number), then ASCII
  // hex digits. No sign. Past UINT64_MAX the value stays at UINT64_MAX and the
  // remaining digits are still consumed. Returns false, leaving the location
  // where it was and *result untouched, when no digit is read.
  bool scanHexLongLong(std::uint64_t* result);

 private:
  NSInteger skip(NSInteger from) const;

  NSString text_;
  NSInteger location_ = 0;
  const NSCharacterSet* skipped_ = &NSCharacterSet::whitespaceAndNewlineCharacterSet();
};
