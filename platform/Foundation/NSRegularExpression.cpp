/*
 * Compiles a pattern once with ICU and runs each match operation on a private clone of the result.
 * Compiling yields an object that shares the compiled form through a shared_ptr; enumeration clips
 * the range, attaches text, region and step budget to the clone, then hands matches to a block one
 * by one. Collecting matches into a vector is a thin layer over that enumeration. ICU failures
 * travel in a status code and become an NSError only at the point of return.
 */
#include "platform/Foundation/NSRegularExpression.h"

#include <unicode/uregex.h>

#include <algorithm>
#include <limits>

namespace {

struct CloseRegex {
  void operator()(URegularExpression* re) const { uregex_close(re); }
};
using RegexHandle = std::unique_ptr<URegularExpression, CloseRegex>;

// Time limit and stack overflow get codes of their own so callers can tell a cut-off from other
// engine failures; ICU's name for the status goes along in userInfo.
NSError matchingError(UErrorCode status) {
  NSInteger code = pw::kRegularExpressionEngineError;
  const char* text = "The regular expression could not be matched.";
  if (status == U_REGEX_TIME_OUT) {
    code = pw::kRegularExpressionTimeLimitError;
    text = "The regular expression took too many steps and was stopped.";
  } else if (status == U_REGEX_STACK_OVERFLOW) {
    code = pw::kRegularExpressionStackError;
    text = "The regular expression needed too much backtracking memory and was stopped.";
  }
  return NSError(pw::kRegularExpressionErrorDomain, code,
                 {{NSLocalizedDescriptionKey, std::string(text)}, {"ICUError", std::string(u_errorName(status))}});
}

}  // namespace

struct NSRegularExpression::Compiled {
  RegexHandle regex;  // a template: each match operation works on its own clone
};

std::optional<NSRegularExpression> NSRegularExpression::regularExpressionWithPattern(const NSString& pattern,
                                                                                     NSRegularExpressionOptions options,
                                                                                     NSError* error) {
  uint32_t flags = 0;
  if (options & NSRegularExpressionCaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  RegexHandle regex;
  // ICU takes the length as int32_t, so a longer pattern is refused before the cast could truncate
  // it, and joins the ordinary compile failure path below.
  if (pattern.size() <= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    regex.reset(uregex_open(reinterpret_cast<const UChar*>(pattern.data()), static_cast<int32_t>(pattern.size()), flags,
                            &where, &status));
  } else {
    status = U_REGEX_PATTERN_TOO_BIG;
  }
  if (U_FAILURE(status) || !regex) {
    if (error != nullptr)
      *error = NSError(NSCocoaErrorDomain, NSFormattingError, {{NSInvalidValueErrorKey, pw::toUTF8(pattern)}});
    return std::nullopt;
  }
  auto compiled = std::make_shared<Compiled>();
  compiled->regex = std::move(regex);
  return NSRegularExpression(pattern, options, std::move(compiled));
}

NSUInteger NSRegularExpression::numberOfCaptureGroups() const {
  UErrorCode status = U_ZERO_ERROR;
  const int32_t groups = uregex_groupCount(compiled_->regex.get(), &status);
  return U_SUCCESS(status) && groups > 0 ? static_cast<NSUInteger>(groups) : 0;
}

bool NSRegularExpression::enumerateMatchesInString(const NSString& text, NSRange range, const MatchBlock& block,
                                                   NSError* error) const {
  const auto size = static_cast<NSInteger>(text.size());
  const NSInteger start = std::clamp<NSInteger>(range.location, 0, size);
  // Comparing the length with the room left avoids overflow in start + length. With size 10, {7,
  // 100} gives 7 to 10; a negative length is clamped up to start and gives an empty region.
  const NSInteger end = std::clamp<NSInteger>(range.length > size - start ? size : start + range.length, start, size);

  UErrorCode status = U_ZERO_ERROR;
  // Text, region and search position live inside the ICU object, so working on a clone lets a
  // block start another match on the same expression without disturbing this one.
  RegexHandle regex(uregex_clone(compiled_->regex.get(), &status));
  if (U_SUCCESS(status)) {
    // The UText refers to the caller's characters without copying them, so the text must stay
    // unchanged until enumeration ends, even while the block runs.
    UText* ut = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.data()), size, &status);
    uregex_setUText(regex.get(), ut, &status);
    utext_close(ut);  // the matcher keeps its own shallow clone
  }
  if (U_SUCCESS(status)) uregex_setRegion64(regex.get(), start, end, &status);
  if (U_SUCCESS(status)) uregex_setTimeLimit(regex.get(), kMatchStepBudget, &status);
  if (U_FAILURE(status)) {
    if (error != nullptr) *error = matchingError(status);
    return false;
  }

  const NSUInteger groups = numberOfCaptureGroups();
  // A false result means either no more matches or a failure, which is why status is examined
  // again after the loop.
  while (uregex_findNext(regex.get(), &status) && U_SUCCESS(status)) {
    // Without capture groups the result needs no vector, so nothing is allocated for the ranges of
    // each match.
    if (groups == 0) {
      const int64_t from = uregex_start64(regex.get(), 0, &status);
      const int64_t to = uregex_end64(regex.get(), 0, &status);
      if (U_FAILURE(status)) break;
      bool stop = false;
      block(NSTextCheckingResult(NSRange{from, to - from}), &stop);
      // An early stop asked for by the block counts as success, and error stays untouched.
      if (stop) return true;
      continue;
    }
    std::vector<NSRange> ranges;
    ranges.reserve(groups + 1);
    // Group 0 is the whole match, hence groups + 1 passes. ICU reports -1 for a group that took no
    // part, as (b) in (a)|(b) matched against "a".
    for (NSUInteger g = 0; g <= groups; ++g) {
      const int64_t from = uregex_start64(regex.get(), static_cast<int32_t>(g), &status);
      const int64_t to = uregex_end64(regex.get(), static_cast<int32_t>(g), &status);
      ranges.push_back(from < 0 ? NSRange{NSNotFound, 0} : NSRange{from, to - from});
    }
    if (U_FAILURE(status)) break;
    bool stop = false;
    block(NSTextCheckingResult(std::move(ranges)), &stop);
    if (stop) return true;
  }
  if (U_FAILURE(status)) {
    if (error != nullptr) *error = matchingError(status);
    return false;
  }
  return true;
}

std::vector<NSTextCheckingResult> NSRegularExpression::matchesInString(const NSString& text, NSRange range,
                                                                       NSError* error) const {
  std::vector<NSTextCheckingResult> matches;
  // The bool result is dropped: after a cut-off the vector holds a partial list, and only error
  // tells it from a complete one.
  enumerateMatchesInString(
      text, range, [&](const NSTextCheckingResult& match, bool*) { matches.push_back(match); }, error);
  return matches;
}
