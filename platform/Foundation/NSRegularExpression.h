#pragma once
// Regular expressions in ICU syntax over UTF-16 text. Ranges are UTF-16 units.
//
// Matching is bounded: a match operation that runs past a fixed budget of
// engine steps (or exhausts the backtracking stack) stops, and the call reports
// an error instead of running on. The budget is counted in steps, not time, so
// the same pattern and text always end the same way.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSRange.h"
#include "platform/Foundation/NSString.h"

enum NSRegularExpressionOptions : NSUInteger {
  NSRegularExpressionNone = 0,
  NSRegularExpressionCaseInsensitive = 1u << 0,
};

// Code 2048 of the Cocoa domain: a pattern that does not compile. Its userInfo
// holds the pattern under NSInvalidValue.
inline constexpr NSInteger NSFormattingError = 2048;
inline constexpr const char NSInvalidValueErrorKey[] = "NSInvalidValue";

namespace pw {
// Failures while matching (not the platform's: its engine has no budget).
inline constexpr const char kRegularExpressionErrorDomain[] = "PWRegularExpressionErrorDomain";
inline constexpr NSInteger kRegularExpressionTimeLimitError = 1;  // the step budget ran out
inline constexpr NSInteger kRegularExpressionStackError = 2;      // the backtracking stack ran out
inline constexpr NSInteger kRegularExpressionEngineError = 3;     // any other engine failure
}  // namespace pw

// One match: range(0) is the whole match, range(i) the i-th capture group
// ({NSNotFound, 0} for a group that took no part).
class NSTextCheckingResult {
 public:
  // ranges[0] is the whole match; an empty list stands for no match at all.
  explicit NSTextCheckingResult(std::vector<NSRange> ranges)
      : count_(ranges.size()),
        groups_(ranges.size() > 1 ? std::vector<NSRange>(ranges.begin() + 1, ranges.end()) : std::vector<NSRange>()) {
    if (!ranges.empty()) whole_ = ranges[0];
  }
  // A match without capture groups (made without allocating).
  explicit NSTextCheckingResult(NSRange range) : whole_(range), count_(1) {}
  NSRange range() const { return rangeAtIndex(0); }
  NSUInteger numberOfRanges() const { return count_; }
  NSRange rangeAtIndex(NSUInteger index) const {
    if (index >= count_) return NSRange{NSNotFound, 0};
    return index == 0 ? whole_ : groups_[index - 1];
  }

 private:
  NSRange whole_{NSNotFound, 0};
  NSUInteger count_ = 0;
  std::vector<NSRange> groups_;  // the capture groups', after the whole match
};

class NSRegularExpression {
 public:
  // nullopt when the pattern does not compile; *error (when given) then holds
  // the Cocoa formatting error (code 2048) with the pattern as NSInvalidValue.
  static std::optional<NSRegularExpression> regularExpressionWithPattern(
      const NSString& pattern, NSRegularExpressionOptions options = NSRegularExpressionNone, NSError* error = nullptr);

  const NSString& pattern() const { return pattern_; }
  NSRegularExpressionOptions options() const { return options_; }
  NSUInteger numberOfCaptureGroups() const;

  using MatchBlock = std::function<void(const NSTextCheckingResult& match, bool* stop)>;

  // Calls `block` for each match inside `range` of `text`, left to right; the
  // block may set *stop to end early. The range is clipped to the text. An
  // empty match is followed by a search from the next code point, so patterns
  // that match empty ranges always end. Returns false (and fills *error) when
  // matching was cut off; the matches found before that have been delivered.
  // The range's edges behave as the text's ends: ^ and $ match there, and
  // nothing outside the range is looked at.
  bool enumerateMatchesInString(const NSString& text, NSRange range, const MatchBlock& block,
                                NSError* error = nullptr) const;

  // Every match, in order; on a cut-off, the ones found before it.
  std::vector<NSTextCheckingResult> matchesInString(const NSString& text, NSRange range,
                                                    NSError* error = nullptr) const;

  // The step budget of one match operation, in ICU's time-limit units (about
  // ten thousand engine steps each).
  static constexpr std::int32_t kMatchStepBudget = 5000;

 private:
  struct Compiled;
  NSRegularExpression(NSString pattern, NSRegularExpressionOptions options, std::shared_ptr<const Compiled> compiled)
      : pattern_(std::move(pattern)), options_(options), compiled_(std::move(compiled)) {}

  NSString pattern_;
  NSRegularExpressionOptions options_;
  std::shared_ptr<const Compiled> compiled_;
};
