// The statistics the attributed text keeps in its tree (word count, grapheme
// clusters, whether there is anything but blanks) against the same counts
// made afresh over the whole plain text, through random edits of texts made
// of the characters the grapheme rules treat specially.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <random>
#include <vector>

#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSCharacterSet.h"
#include "platform/Foundation/NSStringExtras.h"
#include "platform/Foundation/TextSummary.h"
#include "platform/UIKit/UITextView.h"
#include "tests/support/FlatTextCounts.h"
#include "tests/support/ui_screens_fixture.h"

namespace {

using pw::test::contentByScan;
using pw::test::wordsByScan;

// The counts over the whole plain text, as the editor made them from text().
void expectCountsOfWholeText(const NSAttributedString& s, const char* what) {
  const NSString text = s.string();
  ASSERT_EQ(s.graphemeCount(), pw::graphemeCount(text)) << what;
  ASSERT_EQ(s.spaceSeparatedWordCount(), wordsByScan(text)) << what;
  ASSERT_EQ(s.hasNonWhitespace(), contentByScan(text)) << what;
  ASSERT_EQ(pw::attributedTextInvariantViolation(s), "") << what;
}

// One character of each kind the rules tell apart, lone surrogates among them.
const std::vector<NSString>& specials() {
  static const std::vector<NSString> all = {
      u"a", u" ", u"\t", u"\u00A0", u"\u3000", u"\r", u"\n", u"\u0001",  // blanks, controls
      u"\u0301", u"\u0323", u"\U0001F3FB", u"\uFE0F",                    // extenders
      u"\u200D",                                                         // joiner
      u"\U0001F468", u"\U0001F469", u"\u2764", u"\u00A9",                // pictographs
      u"\U0001F1EB", u"\U0001F1F7", u"\U0001F1E9",                       // regional indicators
      u"\u1100", u"\u1161", u"\u11A8", u"\uAC00", u"\uAC01",             // Hangul L V T LV LVT
      u"\u0600", u"\u0903",                                              // prepend, spacing mark
      u"\u0915", u"\u0995", u"\u094D", u"\u09CD", u"\u093C", u"\u200C",  // conjuncts: consonants,
                                                                         // viramas, nukta, ZWNJ
      u"\U00011046", u"\U000E0061", u"\U000E0100", u"\U00020000",        // beyond plane 0
      u"\xD83D", u"\xDE00",                                              // lone halves
  };
  return all;
}

NSString randomSpecialText(std::mt19937& rng, std::size_t pieces) {
  const auto& all = specials();
  NSString t;
  // Long stretches of one character stress the seams: regional indicators
  // pair up from the run's start, extenders join any number of them.
  const bool stretch = rng() % 4 == 0;
  const NSString& repeated = all[rng() % all.size()];
  for (std::size_t i = 0; i < pieces; ++i) t += stretch && rng() % 8 != 0 ? repeated : all[rng() % all.size()];
  return t;
}

TEST(AttributedStatistics, FollowRandomEditsExactly) {
  std::mt19937 rng(20240611);
  auto pick = [&](NSInteger n) { return NSInteger(rng() % std::uint32_t(n + 1)); };
  NSAttributes red;
  red.foregroundColor = UIColor::redColor();

  NSMutableAttributedString doc(randomSpecialText(rng, 3000));
  std::vector<NSAttributedString> snapshots;
  std::vector<std::tuple<NSInteger, NSInteger, bool>> snapshotCounts;
  for (int step = 0; step < 600; ++step) {
    const NSInteger len = doc.length();
    const NSInteger loc = pick(len);
    const NSInteger n = pick(std::min<NSInteger>(len - loc, step % 7 == 0 ? 2500 : 6));
    switch (rng() % 6) {
      case 0:  // typing, or a paste of a long stretch
        doc.replaceCharactersInRange({loc, 0}, randomSpecialText(rng, std::size_t(pick(step % 9 == 0 ? 1500 : 3))));
        break;
      case 1:  // deleting, possibly half a surrogate pair
        doc.deleteCharactersInRange({loc, n});
        break;
      case 2:  // replacing
        doc.replaceCharactersInRange({loc, n}, randomSpecialText(rng, std::size_t(pick(4))));
        break;
      case 3: {  // split in two and put back together the other way round
        NSAttributedString head = doc.attributedSubstringFromRange({0, loc});
        NSAttributedString tail = doc.attributedSubstringFromRange({loc, len - loc});
        NSMutableAttributedString joined(tail);
        joined.appendAttributedString(head);
        doc.setAttributedString(joined);
        break;
      }
      case 4: {  // a piece of the text pasted elsewhere in it
        NSRange src{pick(len), 0};
        src.length = pick(std::min<NSInteger>(len - src.location, 1200));
        doc.insertAttributedString(doc.attributedSubstringFromRange(src), pick(len));
        break;
      }
      case 5:  // attributes only: the counts stay
        doc.addAttributes(red, {loc, n});
        break;
    }
    ASSERT_NO_FATAL_FAILURE(expectCountsOfWholeText(doc, "after an edit")) << "step " << step;
    if (step % 50 == 0) {
      snapshots.push_back(doc.copy());
      snapshotCounts.emplace_back(doc.graphemeCount(), doc.spaceSeparatedWordCount(), doc.hasNonWhitespace());
    }
  }
  // Every snapshot still carries its own counts.
  for (std::size_t i = 0; i < snapshots.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(expectCountsOfWholeText(snapshots[i], "snapshot"));
    EXPECT_EQ(std::make_tuple(snapshots[i].graphemeCount(), snapshots[i].spaceSeparatedWordCount(),
                              snapshots[i].hasNonWhitespace()),
              snapshotCounts[i]);
  }
}

// Every sequence of up to three special characters, and random longer ones:
// the summary of the whole equals the join of the summaries of its two parts
// at every cut (surrogate pairs cut in half included), and its counts are
// those of the whole text.
TEST(AttributedStatistics, SummariesJoinAtEveryCut) {
  const auto& all = specials();
  auto check = [](const NSString& text) {
    const pw::text::TextSummary whole = pw::text::summarize(text);
    ASSERT_EQ(pw::text::graphemeCount(whole), pw::graphemeCount(text)) << pw::toUTF8(text);
    ASSERT_EQ(whole.words, wordsByScan(text));
    ASSERT_EQ(whole.nonWhitespace, contentByScan(text));
    for (std::size_t cut = 1; cut < text.size(); ++cut) {
      const std::u16string_view v(text);
      ASSERT_TRUE(pw::text::join(pw::text::summarize(v.substr(0, cut)), pw::text::summarize(v.substr(cut))) == whole)
          << pw::toUTF8(text) << " cut at " << cut;
    }
  };
  for (const NSString& a : all) {
    for (const NSString& b : all) {
      ASSERT_NO_FATAL_FAILURE(check(a + b));
      for (const NSString& c : all) ASSERT_NO_FATAL_FAILURE(check(a + b + c));
    }
  }
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) ASSERT_NO_FATAL_FAILURE(check(randomSpecialText(rng, 4 + rng() % 12)));
}

// The blank test is made unit by unit: that is exact because no code point
// outside the BMP is a blank. And the grapheme rules' machine knows the
// properties of every code point.
TEST(AttributedStatistics, EveryCodePointIsModelled) {
  const NSCharacterSet& blanks = NSCharacterSet::whitespaceCharacterSet();
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    ASSERT_TRUE(pw::text::modelsCharacter(c)) << std::uint32_t(c);
    if (c >= 0x10000) {
      ASSERT_FALSE(blanks.longCharacterIsMember(c)) << std::uint32_t(c);
    }
  }
}

// What an editor reads after each change the user makes in a text view: the
// statistics of its attributed text, which must be those of its plain text.
struct Counter : NSObject, UITextViewDelegate {
  std::vector<std::tuple<NSInteger, NSInteger, bool>> fromTree, fromText;
  void textViewDidChange_(UITextView* view) override {
    const NSAttributedString text = view->attributedText();
    fromTree.emplace_back(text.graphemeCount(), text.spaceSeparatedWordCount(), text.hasNonWhitespace());
    const NSString plain = view->text();
    fromText.emplace_back(pw::graphemeCount(plain), wordsByScan(plain), contentByScan(plain));
  }
};

class TextViewStatistics : public pw::testing::UIScreensTest {};

TEST_F(TextViewStatistics, FollowWhatTheUserTypesDeletesAndReplaces) {
  auto window = keyWindow();
  auto view = std::make_shared<UITextView>(CGRectMake(0, 0, 300, 400));
  window->addSubview(view);
  auto counter = std::make_shared<Counter>();
  view->setDelegate(counter);
  std::mt19937 rng(5);
  view->setText(randomSpecialText(rng, 2500));  // a document over several chunks
  for (int step = 0; step < 300; ++step) {
    const NSInteger length = view->attributedText().length();
    switch (rng() % 4) {
      case 0:
        view->userSelect({NSInteger(rng() % std::uint32_t(length + 1)), 0});
        view->userType(randomSpecialText(rng, 1 + rng() % 3));
        break;
      case 1:
        view->userDeleteBackward(1 + int(rng() % 3));  // whole clusters
        break;
      case 2: {
        const NSInteger at = NSInteger(rng() % std::uint32_t(length + 1));
        view->userReplace({at, NSInteger(rng() % 40)}, randomSpecialText(rng, rng() % 3));
        break;
      }
      default: view->userType(u" "); break;
    }
  }
  ASSERT_GT(counter->fromTree.size(), 250u);
  EXPECT_EQ(counter->fromTree, counter->fromText);
  EXPECT_EQ(pw::attributedTextInvariantViolation(view->attributedText()), "");
}

TEST(AttributedStatistics, CountsOfSmallTexts) {
  struct Case {
    const char16_t* text;
    NSInteger words, graphemes;
    bool content;
  } cases[] = {
      {u"", 0, 0, false},
      {u" a  b c ", 3, 8, true},
      {u"a\u2003b", 1, 3, true},     // an em space joins words
      {u" \t\u00A0 ", 1, 4, false},  // tab and no-break space are blanks but no separators
      {u"\n", 1, 1, true},           // a line break is content
      {u"\U0001F1EB\U0001F1F7\U0001F1E9", 1, 2, true},
      {u"e\u0301 \r\n", 2, 3, true},
  };
  for (const Case& c : cases) {
    const NSAttributedString s(c.text);
    EXPECT_EQ(s.spaceSeparatedWordCount(), c.words) << pw::toUTF8(c.text);
    EXPECT_EQ(s.graphemeCount(), c.graphemes) << pw::toUTF8(c.text);
    EXPECT_EQ(s.hasNonWhitespace(), c.content) << pw::toUTF8(c.text);
  }
}

}  // namespace
