// The editor's pure text rules (app/TextEdit/TextHelpers.h), asked directly:
// content, the push of the undo histories, the word count and the details
// line, document names, the text a document stores, and typed line numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/TextEdit/TextHelpers.h"
#include "platform/Foundation/NSStringExtras.h"
#include "platform/UIKit/UIColor.h"
#include "platform/UIKit/UIFont.h"

namespace pw::test {
namespace {

// Flattens a history to its characters in UTF-8. Attributes are lost here, so a plain and a bold
// "a" look alike; the comparison of attributes further down checks the size of the history
// instead.
std::vector<std::string> texts(const std::vector<NSAttributedString>& history) {
  std::vector<std::string> out;
  for (const auto& s : history) out.push_back(pw::toUTF8(s.string()));
  return out;
}

// The trim reaches further than the name says: the no-break, em and ideographic spaces go too,
// while line breaks stay. A document of one empty line therefore has content.
TEST(Content, IsWhatIsLeftOnceSpacesAndTabsAreTrimmed) {
  struct Case {
    std::u16string text;
    bool content;
  };
  const Case cases[] = {
      {u"", false},
      {u" \t ", false},
      {u"\u00A0\u2003\u3000", false},  // spaces of other widths
      {u"a", true},
      {u"  a  ", true},
      {u"\n", true},  // a line break counts
      {u"\r", true},
      {u"\U0001F600", true},                 // a character beyond the first plane
      {std::u16string(1, u'\xD800'), true},  // a lone surrogate is no blank
  };
  for (const Case& c : cases) EXPECT_EQ(pw::hasContent(c.text), c.content) << pw::toUTF8(c.text);
}

// pushSnapshot compares the candidate with the entry at the index and with no other. If they are
// equal it returns false and changes nothing; otherwise it cuts the entries after the index,
// appends the candidate and moves the index to it.
TEST(HistoryPush, KeepsAnEntryAtTheIndex) {
  const NSAttributedString a(u"a"), b(u"b"), c3(u"c");
  struct Case {
    const char* name;
    std::vector<NSAttributedString> history;
    NSInteger index;
    NSAttributedString candidate;
    bool pushed;
    std::vector<std::string> after;
    NSInteger indexAfter;
  };
  // Traced for {a, b, c} at index 0 with candidate c: b and c are cut, c is appended, and {a, c}
  // remains with index 1. An index outside the history acts as the nearest entry, so 5 and -1 over
  // {a} both give {a, b} and index 1.
  const std::vector<Case> cases = {
      {"equal to the current entry", {a, b}, 1, b, false, {"a", "b"}, 1},
      {"equal to another entry", {a, b}, 1, a, true, {"a", "b", "a"}, 2},
      {"drops the entries after the index", {a, b, c3}, 0, c3, true, {"a", "c"}, 1},
      {"empty history", {}, 0, a, true, {"a"}, 0},
      {"index past the end", {a}, 5, b, true, {"a", "b"}, 1},
      {"negative index", {a}, -1, b, true, {"a", "b"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The push changes the vector and the index in place, so each const case is copied first.
    auto history = c.history;
    NSInteger index = c.index;
    EXPECT_EQ(pw::pushSnapshot(history, index, c.candidate), c.pushed);
    EXPECT_EQ(texts(history), c.after);
    EXPECT_EQ(index, c.indexAfter);
  }
}

TEST(HistoryPush, ComparesAttributesAsWellAsCharacters) {
  NSAttributes bold;
  bold.font = UIFont::boldSystemFontOfSize(14);
  std::vector<NSAttributedString> history{NSAttributedString(u"a")};
  NSInteger index = 0;
  EXPECT_TRUE(pw::pushSnapshot(history, index, NSAttributedString(u"a", bold)));
  EXPECT_EQ(history.size(), 2u);
}

// Neighbouring, leading and trailing spaces make no empty words: " a  b c " counts 3. The em
// space, which the content rule trims, does not part words here.
TEST(WordCount, SplitsAtSpaceUnitsOnly) {
  EXPECT_EQ(pw::spaceSeparatedWordCount(u""), 0);
  EXPECT_EQ(pw::spaceSeparatedWordCount(u"   "), 0);
  EXPECT_EQ(pw::spaceSeparatedWordCount(u" a  b c "), 3);
  EXPECT_EQ(pw::spaceSeparatedWordCount(u"a\u2003b"), 1);  // an em space is no separator
}

TEST(DetailsLine, TheDateThenTheWordsWithoutASingularForm) {
  // The date is inserted as given and not checked; an empty one still leaves the separator with
  // its leading space.
  EXPECT_EQ(pw::detailsLineText(u"March 05, 10:07 Tue", 1), u"March 05, 10:07 Tue | 1 words");
  EXPECT_EQ(pw::detailsLineText(u"", 0), u" | 0 words");
  EXPECT_EQ(pw::decimalText(-12), u"-12");
  EXPECT_EQ(pw::decimalText(std::numeric_limits<NSInteger>::max()), u"9223372036854775807");
}

TEST(DocumentNames, WhatATypedNameMayBe) {
  struct Case {
    std::u16string name;
    bool valid;
  };
  // Blank names are refused, but the blanks around "a" are accepted, and so is a lone line break.
  // The name with a zero unit needs its explicit length 3, as the literal would otherwise end
  // after "a". The limit counts bytes: 251 + 4 is 255 and fits, 252 + 4 does not; a three-byte
  // character fits 83 times (249 + 4 = 253) but not 84 times (252 + 4 = 256).
  const Case cases[] = {
      {u"Note", true},
      {u" a ", true},
      {u"a.b", true},
      {u"a\nb", true},
      {u"\n", true},
      {u"Café ✓", true},
      {u"", false},
      {u"   ", false},
      {u"\t \u00A0\u2003", false},
      {u"a/b", false},
      {u"/", false},
      {u".", false},
      {u"..", false},
      {u".hidden", false},
      {u"../x", false},
      {std::u16string(u"a\0b", 3), false},
      // The file name, the name and ".txt", fits 255 bytes of UTF-8.
      {std::u16string(251, u'a'), true},
      {std::u16string(252, u'a'), false},
      {std::u16string(83, u'\u6587'), true},
      {std::u16string(84, u'\u6587'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(pw::isValidDocumentName(c.name), c.valid) << pw::toUTF8(c.name);
}

// A whole file name is checked as it stands: its extension is not added, and
// a plain visible name is one entry directly in its folder that the listing
// shows.
TEST(DocumentNames, AWholeFileNameAndAPlainVisibleName) {
  struct Case {
    std::u16string name;
    bool plainVisible;
    bool validFileName;
  };
  // The two answers part at " " and at 256 letters: both are plain visible names, yet neither is a
  // valid file name. Here 255 letters pass because no ".txt" is added, while as a typed name they
  // would exceed the limit.
  const Case cases[] = {
      {u"Note.txt", true, true},
      {u"Note", true, true},
      {u" ", true, false},
      {u"", false, false},
      {u".txt", false, false},
      {u"a/b.txt", false, false},
      {std::u16string(u"a\0.txt", 6), false, false},
      {std::u16string(255, u'a'), true, true},
      {std::u16string(256, u'a'), true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pw::isPlainVisibleFileName(c.name), c.plainVisible) << pw::toUTF8(c.name);
    EXPECT_EQ(pw::isValidDocumentFileName(c.name), c.validFileName) << pw::toUTF8(c.name);
  }
}

TEST(StorableText, LeavesOutOnlyWhatTheReaderWouldRefuse) {
  NSMutableAttributedString text(u"colour font para kept");
  // Each word carries its own unusable value, at offsets 0, 7 and 12, so a loss can be traced to
  // one kind of attribute. NaN and both infinities are covered, also in a colour's alpha.
  text.addAttribute(NSForegroundColorAttributeName, UIColor::colorWithRed(NAN, 0, 0, 1), {0, 6});
  text.addAttribute(NSBackgroundColorAttributeName, UIColor::colorWithRed(0, 0, 0, INFINITY), {0, 6});
  text.addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(NAN), {7, 4});
  NSParagraphStyle paragraph;
  paragraph.headIndent = -INFINITY;
  text.addAttribute(NSParagraphStyleAttributeName, paragraph, {12, 4});
  // The underline spans all 21 characters to show that dropping one attribute keeps the others on
  // the same range.
  text.addAttribute(NSUnderlineStyleAttributeName, NSUnderlineStyleSingle, {0, 21});
  text.addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), {17, 4});

  const NSAttributedString stored = pw::storableText(text.copy());
  // The characters must stay untouched, or the ranges of the remaining attributes would no longer
  // fit them.
  EXPECT_EQ(stored.string(), text.string());
  EXPECT_FALSE(stored.attributesAtIndex(0).foregroundColor);
  EXPECT_FALSE(stored.attributesAtIndex(0).backgroundColor);
  EXPECT_FALSE(stored.attributesAtIndex(7).font);
  EXPECT_FALSE(stored.attributesAtIndex(12).paragraphStyle);
  for (NSInteger i : {0, 7, 12, 17}) EXPECT_EQ(stored.attributesAtIndex(i).underlineStyle, NSUnderlineStyleSingle);
  EXPECT_EQ(stored.attributesAtIndex(17).foregroundColor, UIColor::redColor());
}

TEST(StorableText, AnOrdinaryTextComesBackAsItIs) {
  NSMutableAttributedString text(u"bold and centred");
  text.addAttribute(NSFontAttributeName, UIFont::boldSystemFontOfSize(22), {0, 4});
  NSParagraphStyle paragraph;
  paragraph.alignment = NSTextAlignment::center;
  text.addAttribute(NSParagraphStyleAttributeName, paragraph, {9, 7});
  EXPECT_EQ(pw::storableText(text.copy()), text.copy());
  EXPECT_EQ(pw::storableText(NSAttributedString()), NSAttributedString());
}

TEST(LineNumbers, ParseAndFind) {
  EXPECT_EQ(pw::parseWholeDecimal(u"+42"), 42);
  EXPECT_EQ(pw::parseWholeDecimal(u"-7"), -7);
  EXPECT_EQ(pw::parseWholeDecimal(u"007"), 7);
  // The whole string must be an optional sign and ASCII digits, so blanks, a fraction or a
  // full-width digit give no number. One past the largest NSInteger is refused too, not held at
  // the end.
  for (const char16_t* bad : {u"", u"+", u"-", u" 1", u"1 ", u"1.0", u"\uFF11", u"9223372036854775808"}) {
    EXPECT_EQ(pw::parseWholeDecimal(bad), std::nullopt) << pw::toUTF8(bad);
  }
  EXPECT_EQ(pw::parseWholeDecimal(u"9223372036854775807"), std::numeric_limits<NSInteger>::max());
  EXPECT_EQ(pw::lineRangeOfNumber(u"a\n\nb", 2), (NSRange{2, 0}));
  EXPECT_EQ(pw::lineRangeOfNumber(u"a\n\nb", 3), (NSRange{3, 1}));
  EXPECT_EQ(pw::lineRangeOfNumber(u"a\n\nb", 4), std::nullopt);
  EXPECT_EQ(pw::lineRangeOfNumber(u"a", 0), std::nullopt);
}

}  // namespace
}  // namespace pw::test
