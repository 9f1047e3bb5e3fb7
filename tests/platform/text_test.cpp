/*
 * Pins down the text helpers: character counting, canonical equality and search, case mapping,
 * trimming, splitting, replacing, number parsing, hex scanning and name order. Most tests walk a
 * table of inputs with hand-written results or state single cases, and they share no state, so
 * their order doesn't matter. The counts of long texts are the exception: there the expected value
 * comes from ICU's own break iterator. Failure messages in the loops print the input as UTF-8, or
 * the code point in hex, because many of the inputs look alike or are invisible.
 */
#include <gtest/gtest.h>
#include <unicode/ubrk.h>

#include <cstdint>
#include <limits>

#include "platform/Foundation/NSCharacterSet.h"
#include "platform/Foundation/NSScanner.h"
#include "platform/Foundation/NSStringExtras.h"

namespace {

// text ends at its first zero unit, so a row cannot hold U+0000 as content. count is in
// characters, not UTF-16 units: the family row has 8 units and counts 1.
struct GraphemeCase {
  const char16_t* text;
  NSInteger count;
};

TEST(Graphemes, CountsUserPerceivedCharacters) {
  const GraphemeCase cases[] = {
      {u"", 0},
      {u"abc", 3},
      {u"e\u0301", 1},         // combining accent
      {u"e\u0301\u0323x", 2},  // two marks on one base
      {u"\r\n", 1},            // CR LF is one character
      {u"\n\n", 2},
      {u"\U0001F600", 1},                                  // one surrogate pair
      {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},  // family joined by ZWJ
      {u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", 2},    // two flags
      {u"\U0001F44D\U0001F3FD!", 2},                       // skin-tone modifier
      {u"\u1100\u1161\u11A8", 1},                          // Hangul jamo syllable
  };
  for (const auto& c : cases) EXPECT_EQ(pw::graphemeCount(c.text), c.count) << pw::toUTF8(c.text);
}

// The whole text through ICU's character rules in one pass: the reference
// for the counts of long texts, where plain ASCII runs take a shortcut.
NSInteger countByRules(const NSString& text) {
  // ICU functions do nothing when handed a failure code, so status has to start as success.
  UErrorCode status = U_ZERO_ERROR;
  // The iterator reads text's own buffer without copying it, so text has to outlive the iterator.
  UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text.data()),
                                 static_cast<int32_t>(text.size()), &status);
  NSInteger count = 0;
  // The start is not reported, so the number of boundaries after it equals the number of
  // characters: e, U+0301, x breaks at 2 and 3, which makes 2. Empty text gives UBRK_DONE at once
  // and a count of 0.
  for (int32_t b = ubrk_next(it); b != UBRK_DONE; b = ubrk_next(it)) ++count;
  ubrk_close(it);
  return count;
}

TEST(Graphemes, LongASCIIRunsCountAsTheRulesSay) {
  const NSString run(40, u'x');
  // What stands at the edges of a long ASCII run: CR LF split across the
  // edge, a combining mark after it, a prepended mark before it, emoji.
  const NSString edges[] = {u"\r\n",   u"\r",         u"\n", u"\u0301", u"\u0600", u"\U0001F44D\U0001F3FD",
                            u"\u200D", u"\U0001F1EB", u"e",  u""};
  // Ten edges on either side and three layouts make 300 texts. With CR before and LF after, the
  // second layout joins them to its own LF and CR: 1 + 40 + 1 + 40 = 82 characters.
  for (const auto& before : edges) {
    for (const auto& after : edges) {
      const NSString texts[] = {
          before + run + after,
          before + u"\n" + run + u"\r" + after + run,
          run + before + u"\r\n" + run + u"\r\n" + after,
      };
      for (const auto& text : texts) EXPECT_EQ(pw::graphemeCount(text), countByRules(text)) << pw::toUTF8(text);
    }
  }
}

TEST(Canonical, EqualityAndContainsFollowCanonicalEquivalence) {
  EXPECT_TRUE(pw::canonicallyEqual(u"caf\u00E9", u"cafe\u0301"));
  // Canonical ordering sorts the marks by combining class, dot below before dot above, so both
  // spellings normalise to the same text.
  EXPECT_TRUE(pw::canonicallyEqual(u"q\u0307\u0323", u"q\u0323\u0307"));  // mark order
  EXPECT_FALSE(pw::canonicallyEqual(u"caf\u00E9", u"cafe"));
  EXPECT_FALSE(pw::canonicallyEqual(u"\uFB01", u"fi"));  // compatibility only: not equal
  EXPECT_EQ(pw::precomposed(u"cafe\u0301"), u"caf\u00E9");

  EXPECT_TRUE(pw::canonicallyContains(u"my cafe\u0301.txt", u"caf\u00E9"));
  EXPECT_FALSE(pw::canonicallyContains(u"caf\u00E9", u"cafe"));  // "e" is not a whole character there
  EXPECT_FALSE(pw::canonicallyContains(u"Cafe", u"cafe"));       // no case folding
  EXPECT_TRUE(pw::canonicallyContains(u"abc", u""));
}

TEST(CaseMapping, DefaultMappingsIgnoreTheLocale) {
  EXPECT_EQ(pw::lowercased(u"Report.TXT"), u"report.txt");
  EXPECT_EQ(pw::lowercased(u"I\u0130"), u"ii\u0307");           // not the Turkish rules
  EXPECT_EQ(pw::lowercased(u"\u0391\u03A3"), u"\u03B1\u03C2");  // final sigma in context
  EXPECT_EQ(pw::uppercased(u"stra\u00DFe #0078e5"), u"STRASSE #0078E5");

  EXPECT_TRUE(pw::caseInsensitiveContains(u"Notes.TXT", u"s.txt"));
  // Folding can change the length: U+00DF matches the two letters SS, so text and needle can't be
  // compared unit by unit.
  EXPECT_TRUE(pw::caseInsensitiveContains(u"STRASSE", u"stra\u00DF"));
  EXPECT_TRUE(pw::caseInsensitiveContains(u"CAFE\u0301", u"caf\u00E9"));
  EXPECT_FALSE(pw::caseInsensitiveContains(u"Notes", u"notez"));
}

TEST(CharacterSets, WhitespaceExcludesLineBreaks) {
  const auto& ws = NSCharacterSet::whitespaceCharacterSet();
  const auto& wsnl = NSCharacterSet::whitespaceAndNewlineCharacterSet();
  const auto& nl = NSCharacterSet::newlineCharacterSet();
  for (char32_t c : {U' ', U'\t', U'\u00A0', U'\u2003', U'\u3000', U'\u202F'}) {
    EXPECT_TRUE(ws.longCharacterIsMember(c)) << std::hex << static_cast<uint32_t>(c);
    EXPECT_FALSE(nl.longCharacterIsMember(c)) << std::hex << static_cast<uint32_t>(c);
    EXPECT_TRUE(wsnl.longCharacterIsMember(c)) << std::hex << static_cast<uint32_t>(c);
  }
  for (char32_t c : {U'\n', U'\r', U'\v', U'\f', U'\u0085', U'\u2028', U'\u2029'}) {
    EXPECT_FALSE(ws.longCharacterIsMember(c)) << std::hex << static_cast<uint32_t>(c);
    EXPECT_TRUE(nl.longCharacterIsMember(c)) << std::hex << static_cast<uint32_t>(c);
    EXPECT_TRUE(wsnl.longCharacterIsMember(c)) << std::hex << static_cast<uint32_t>(c);
  }
  // U+200B and U+FEFF are invisible but not white space in Unicode, so trimming leaves them in
  // place.
  for (char32_t c : {U'a', U'\u200B', U'\uFEFF', U'\U0001F600', U'\u0000'}) {
    EXPECT_FALSE(wsnl.longCharacterIsMember(c)) << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(Trimming, RemovesSetMembersFromBothEndsOnly) {
  const auto& ws = NSCharacterSet::whitespaceCharacterSet();
  const auto& wsnl = NSCharacterSet::whitespaceAndNewlineCharacterSet();
  struct Case {
    const char16_t* text;
    const NSCharacterSet& set;
    const char16_t* trimmed;
  };
  const Case cases[] = {
      {u" \t\u00A0name\u3000 ", ws, u"name"},
      {u"  a  b  ", ws, u"a  b"},
      {u" \t \u00A0", ws, u""},
      {u"\n\n", ws, u"\n\n"},  // line breaks are content for this set
      {u" \nx\n ", ws, u"\nx\n"},
      {u" \r\n#0078e5\u2028\t", wsnl, u"#0078e5"},
      {u"\U0001F600 ", ws, u"\U0001F600"},
      {u"", ws, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(pw::trimming(c.text, c.set), c.trimmed) << pw::toUTF8(c.text);
}

TEST(Splitting, KeepsEmptyPieces) {
  using V = std::vector<NSString>;
  // n separators give n + 1 pieces, so joining the pieces restores the text.
  EXPECT_EQ(pw::componentsSeparatedBy(u"a,,b", u","), (V{u"a", u"", u"b"}));
  EXPECT_EQ(pw::componentsSeparatedBy(u",a,", u","), (V{u"", u"a", u""}));
  EXPECT_EQ(pw::componentsSeparatedBy(u"", u"\n"), (V{u""}));
  EXPECT_EQ(pw::componentsSeparatedBy(u"one\ntwo\n", u"\n"), (V{u"one", u"two", u""}));
  EXPECT_EQ(pw::componentsSeparatedBy(u"a\r\nb", u"\n"), (V{u"a\r", u"b"}));
  // Matches are taken from the left and don't overlap: in "---" the first two dashes separate and
  // the third starts the next piece.
  EXPECT_EQ(pw::componentsSeparatedBy(u"a--b---c", u"--"), (V{u"a", u"b", u"-c"}));
  EXPECT_EQ(pw::componentsSeparatedBy(u"abc", u""), (V{u"abc"}));
}

TEST(Replacing, IsLeftToRightWithoutRescanningInsertedText) {
  EXPECT_EQ(pw::replacingOccurrences(u"function", u"func", u"void"), u"voidtion");
  EXPECT_EQ(pw::replacingOccurrences(u"aaa", u"aa", u"b"), u"ba");
  // Searching the inserted "aa" again would find "a" without end.
  EXPECT_EQ(pw::replacingOccurrences(u"ab", u"a", u"aa"), u"aab");
  EXPECT_EQ(pw::replacingOccurrences(u"deinit x", u"deinit", u""), u" x");
  EXPECT_EQ(pw::replacingOccurrences(u"abc", u"", u"x"), u"abc");
}

TEST(IntegerParsing, AcceptsOnlyAWholeSignedDecimalNumber) {
  struct Case {
    const char16_t* text;
    std::optional<NSInteger> value;
  };
  constexpr auto max = std::numeric_limits<NSInteger>::max();
  // The magnitude of min is one more than max, so a parser that reads the digits as a positive
  // number and then negates would overflow on a valid input.
  constexpr auto min = std::numeric_limits<NSInteger>::min();
  const Case cases[] = {
      {u"0", 0},
      {u"2", 2},
      {u"+2", 2},
      {u"-1", -1},
      {u"007", 7},
      {u"9223372036854775807", max},
      {u"-9223372036854775808", min},
      {u"9223372036854775808", std::nullopt},
      {u"-9223372036854775809", std::nullopt},
      {u"99999999999999999999999", std::nullopt},
      {u"", std::nullopt},
      {u"+", std::nullopt},
      {u"-", std::nullopt},
      {u"2 ", std::nullopt},
      {u" 2", std::nullopt},
      {u"+-2", std::nullopt},
      {u"1e3", std::nullopt},
      {u"1.0", std::nullopt},
      {u"0x10", std::nullopt},
      {u"\uFF12", std::nullopt},  // full-width digit
      {u"\u0663", std::nullopt},  // Arabic-Indic digit
  };
  for (const auto& c : cases) EXPECT_EQ(pw::integerValue(c.text), c.value) << pw::toUTF8(c.text);
}

TEST(HexScanner, ReadsLikeFoundationsScanner) {
  struct Case {
    const char16_t* text;
    bool found;
    std::uint64_t value;
    // Counted in UTF-16 units with skipped characters included: five blanks and "1A" end at 7. A
    // failed scan leaves it at 0, even when there were blanks to skip.
    NSInteger location;  // after the scan
  };
  constexpr auto max = std::numeric_limits<std::uint64_t>::max();
  const Case cases[] = {
      {u"0078E5", true, 0x0078E5, 6},
      {u"ff00aaZZ", true, 0xFF00AA, 6},
      {u"0x1F", true, 0x1F, 4},
      {u"0X1f", true, 0x1F, 4},
      {u"0xg", true, 0, 1},  // no digit after 0x: the 0 is the number
      {u"0x", true, 0, 1},
      {u" \t\n\r 1A", true, 0x1A, 7},  // leading whitespace and newlines are skipped
      {u"\u00A0\u20281A", true, 0x1A, 4},
      {u"FFFFFFFFFFFFFFFF", true, max, 16},
      {u"1FFFFFFFFFFFFFFFF0q", true, max, 18},  // clamps, still consumes every digit
      {u"", false, 0, 0},
      {u"   ", false, 0, 0},
      {u"#0078E5", false, 0, 0},
      {u"-1", false, 0, 0},  // no sign
      {u"xFF", false, 0, 0},
      {u"\uFF11", false, 0, 0},  // full-width digit is not ASCII
  };
  for (const auto& c : cases) {
    NSScanner scanner(c.text);
    // A mark that no row expects: after a failed scan it has to be still there, so the scanner
    // must not write to the output unless it found a number.
    std::uint64_t value = 12345;
    EXPECT_EQ(scanner.scanHexLongLong(&value), c.found) << pw::toUTF8(c.text);
    EXPECT_EQ(value, c.found ? c.value : 12345u) << pw::toUTF8(c.text);
    EXPECT_EQ(scanner.scanLocation(), c.location) << pw::toUTF8(c.text);
  }
}

TEST(HexScanner, ContinuesFromItsLocationAndHonoursTheSkipSet) {
  NSScanner scanner(u"1f 2G");
  std::uint64_t value = 0;
  ASSERT_TRUE(scanner.scanHexLongLong(&value));
  EXPECT_EQ(value, 0x1Fu);
  // The first scan stopped at 2, before the space, which this one skips. It then stops at G, which
  // is neither a hex digit nor skippable, so the scanner is not at its end.
  ASSERT_TRUE(scanner.scanHexLongLong(&value));
  EXPECT_EQ(value, 2u);
  EXPECT_FALSE(scanner.isAtEnd());

  NSScanner strict(u" 1f");
  // Without a skip set, the leading space itself is the first thing scanned, and it is no hex
  // digit.
  strict.setCharactersToBeSkipped(nullptr);
  EXPECT_FALSE(strict.scanHexLongLong(&value));
}

TEST(NameOrder, ComparesCodePointsAfterComposition) {
  using pw::compareByCodePoint;
  EXPECT_EQ(compareByCodePoint(u"B.txt", u"a.txt"), std::strong_ordering::less);
  EXPECT_EQ(compareByCodePoint(u"a.txt", u"b.txt"), std::strong_ordering::less);
  // Digits compare one by one, without regard to the number they form: "1" comes before "2", so 10
  // sorts before 2.
  EXPECT_EQ(compareByCodePoint(u"file10.txt", u"file2.txt"), std::strong_ordering::less);
  EXPECT_EQ(compareByCodePoint(u"file", u"file.txt"), std::strong_ordering::less);
  EXPECT_EQ(compareByCodePoint(u"caf\u00E9", u"cafe\u0301"), std::strong_ordering::equal);
  // Composed "é" (U+00E9) sorts after "f" although its decomposed form starts with "e".
  EXPECT_EQ(compareByCodePoint(u"cafe\u0301", u"caff"), std::strong_ordering::greater);
  // Code points, not UTF-16 units: U+1F600 (surrogates D83D...) sorts after U+FF5E.
  EXPECT_EQ(compareByCodePoint(u"\U0001F600", u"\uFF5E"), std::strong_ordering::greater);
}

}  // namespace
