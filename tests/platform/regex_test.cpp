/*
 * Checks compiling, searching and failing of regular expressions over UTF-16 text. Patterns go
 * through compile and searches mostly through rangesOf, which gathers the match ranges so that a
 * test can compare whole lists. Locations count UTF-16 units from the start of the full text, even
 * when the search covers only part of it. A search that finds nothing succeeds with an empty list,
 * while one that runs out of its budget sets an error.
 */
#include <gtest/gtest.h>

#include "platform/Foundation/NSRegularExpression.h"

namespace {

// For patterns that are expected to compile, since the result is dereferenced; patterns that must
// be refused call the factory directly.
NSRegularExpression compile(const NSString& pattern, NSRegularExpressionOptions options = NSRegularExpressionNone) {
  NSError error;
  auto regex = NSRegularExpression::regularExpressionWithPattern(pattern, options, &error);
  EXPECT_TRUE(regex.has_value()) << error.description();
  return *regex;
}

// The default range runs far past the end of any test text and relies on clipping to mean the
// whole text.
std::vector<NSRange> rangesOf(const NSRegularExpression& regex, const NSString& text, NSRange range = {0, NSNotFound}) {
  std::vector<NSRange> ranges;
  NSError error;
  const bool ok = regex.enumerateMatchesInString(
      text, range, [&](const NSTextCheckingResult& m, bool*) { ranges.push_back(m.range()); }, &error);
  EXPECT_TRUE(ok) << error.description();
  return ranges;
}

using Ranges = std::vector<NSRange>;

TEST(RegularExpression, PatternThatDoesNotCompileGivesAFormattingError) {
  // The empty pattern is refused too; "(?:)" is how to write one that matches only empty ranges.
  for (const char16_t* pattern : {u"(", u"[a-", u"a{2,1}", u"*x", u"\\", u""}) {
    NSError error;
    EXPECT_FALSE(NSRegularExpression::regularExpressionWithPattern(pattern, NSRegularExpressionNone, &error))
        << pw::toUTF8(pattern);
    EXPECT_EQ(error.domain(), NSCocoaErrorDomain);
    EXPECT_EQ(error.code(), NSFormattingError);
    // The refused pattern travels in the error as UTF-8, though it was passed in as UTF-16.
    const auto* value = error.valueForKey(NSInvalidValueErrorKey);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::get<std::string>(*value), pw::toUTF8(pattern));
  }
  EXPECT_FALSE(NSRegularExpression::regularExpressionWithPattern(u"("));  // no error out-parameter
}

TEST(RegularExpression, FindsMatchesInOrderWithCaseOption) {
  const NSString text = u"The other THE theme";
  // Without the option the match is case-sensitive: "The" at 0 and "THE" at 10 are skipped, while
  // the "the" within "other" starts at 5.
  EXPECT_EQ(rangesOf(compile(u"the"), text), (Ranges{{5, 3}, {14, 3}}));
  EXPECT_EQ(rangesOf(compile(u"the", NSRegularExpressionCaseInsensitive), text),
            (Ranges{{0, 3}, {5, 3}, {10, 3}, {14, 3}}));
  EXPECT_EQ(rangesOf(compile(u"a.c"), u"abc a\nc aXc"), (Ranges{{0, 3}, {8, 3}}));  // "." stops at line breaks
  EXPECT_EQ(rangesOf(compile(u"zzz"), text), Ranges{});
}

TEST(RegularExpression, WordBoundariesUseUnicodeWordCharacters) {
  const auto regex = compile(u"\\bvoid\\b");
  // "voidtion" continues with a letter and "_void" begins with an underscore, itself a word
  // character, so only the word at 9 has a boundary on both sides.
  EXPECT_EQ(rangesOf(regex, u"voidtion void(x) _void"), (Ranges{{9, 4}}));
  // Letters outside ASCII are word characters, so no boundary stands next to them.
  EXPECT_EQ(rangesOf(regex, u"\u00E9void void\u00E9 \u0436void void"), (Ranges{{18, 4}}));
  // A combining mark joins the word before it.
  EXPECT_EQ(rangesOf(compile(u"\\bcafe\\b"), u"cafe\u0301 cafe"), (Ranges{{6, 4}}));
  // A "." in a keyword matches any character, so "console.log" also finds console_log.
  EXPECT_EQ(rangesOf(compile(u"\\bconsole.log\\b"), u"console_log consoleXlogs"), (Ranges{{0, 11}}));
}

TEST(RegularExpression, RangesCountUTF16UnitsAfterEmoji) {
  const NSString text = u"\U0001F600 key \U0001F468\u200D\U0001F469 key";
  // The first emoji takes units 0 and 1 and the space unit 2, so "key" starts at 3. The joined
  // pair takes 2 + 1 + 2 units from 7, which puts the second "key" at 13.
  EXPECT_EQ(rangesOf(compile(u"key"), text), (Ranges{{3, 3}, {13, 3}}));
  // "." takes a whole code point, never half a surrogate pair.
  EXPECT_EQ(rangesOf(compile(u"^."), text), (Ranges{{0, 2}}));
}

TEST(RegularExpression, EmptyMatchesEndAndAdvanceByCodePoint) {
  // At 0 there is no x, so the match is empty and the search moves on to 1, where it takes both.
  // The end of the text still gives one more empty match at 3.
  EXPECT_EQ(rangesOf(compile(u"x*"), u"axx"), (Ranges{{0, 0}, {1, 2}, {3, 0}}));
  EXPECT_EQ(rangesOf(compile(u"\\b\\b"), u"ab cd"), (Ranges{{0, 0}, {2, 0}, {3, 0}, {5, 0}}));
  // The emoji fills units 1 and 2, so the search steps from 1 to 3 and never reports a position
  // inside the pair.
  EXPECT_EQ(rangesOf(compile(u"(?:)"), u"a\U0001F600"), (Ranges{{0, 0}, {1, 0}, {3, 0}}));
  EXPECT_EQ(rangesOf(compile(u"\\b\\b"), u""), Ranges{});
}

TEST(RegularExpression, SearchStaysInsideTheRangeAndTreatsItsEdgesAsEnds) {
  const auto regex = compile(u"^ab|ab$");
  // "^" matches at 2 although other text stands before it, because the start of the range counts
  // as the start of the text.
  EXPECT_EQ(rangesOf(regex, u"xxabxx", {2, 2}), (Ranges{{2, 2}}));
  // The range covers units 1 to 4. The "ab" at 0 starts before it and the one at 4 would need unit
  // 5, so one match is left.
  EXPECT_EQ(rangesOf(compile(u"ab"), u"ababab", {1, 4}), (Ranges{{2, 2}}));
  // Out-of-bounds ranges are clipped to the text.
  EXPECT_EQ(rangesOf(compile(u"b"), u"abc", {1, 100}), (Ranges{{1, 1}}));
  EXPECT_EQ(rangesOf(compile(u"b"), u"abc", {9, 3}), Ranges{});
}

TEST(RegularExpression, ReportsCaptureGroupsAndStopsOnRequest) {
  const auto regex = compile(u"(\\d+)(px)?");
  EXPECT_EQ(regex.numberOfCaptureGroups(), 2u);
  const auto matches = regex.matchesInString(u"12px 7", {0, 6});
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].rangeAtIndex(1), (NSRange{0, 2}));
  EXPECT_EQ(matches[0].rangeAtIndex(2), (NSRange{2, 2}));
  // The optional group took no part in matching "7", which is reported as NSNotFound with length 0
  // and not as an empty range.
  EXPECT_EQ(matches[1].rangeAtIndex(2), (NSRange{NSNotFound, 0}));

  int calls = 0;
  // Stopping early is not a failure: the call still returns true, and the callback is not run for
  // the third and fourth match.
  EXPECT_TRUE(compile(u"a").enumerateMatchesInString(
      u"aaaa", {0, 4}, [&](const NSTextCheckingResult&, bool* stop) { *stop = ++calls == 2; }));
  EXPECT_EQ(calls, 2);
}

TEST(RegularExpression, PathologicalPatternEndsWithAnError) {
  // With no "b" in the text, the nested repeats can split the 40 letters in exponentially many
  // ways, so plain backtracking would not finish in reasonable time.
  const NSString text = NSString(40, u'a') + u"!";
  const auto regex = compile(u"(a+)+b");
  NSError error;
  const auto matches = regex.matchesInString(text, {0, static_cast<NSInteger>(text.size())}, &error);
  EXPECT_TRUE(matches.empty());
  EXPECT_EQ(error.domain(), pw::kRegularExpressionErrorDomain);
  EXPECT_EQ(error.code(), pw::kRegularExpressionTimeLimitError);
}

TEST(RegularExpression, LongOrdinaryTextStaysWithinTheBudget) {
  NSString text;
  // Each piece is 24 units long, so the text has 1.2 million units and one match per piece.
  for (int i = 0; i < 50000; ++i) text += u"lorem ipsum func dolor, ";
  NSError error;
  const auto matches = compile(u"\\bfunc\\b").matchesInString(text, {0, static_cast<NSInteger>(text.size())}, &error);
  EXPECT_EQ(matches.size(), 50000u);
  EXPECT_EQ(error.code(), 0);
  // An empty result with code 0 means that the whole text was searched without a match, unlike the
  // empty result of a search cut short.
  EXPECT_TRUE(
      compile(u"\\bnowhere\\b").matchesInString(text, {0, static_cast<NSInteger>(text.size())}, &error).empty());
  EXPECT_EQ(error.code(), 0);
}

}  // namespace
