/*
 * Runs the same edits on an attributed string and on a second reference, and fails where the two
 * differ. The random-edit test uses Model, which keeps one attribute set per UTF-16 unit and
 * rebuilds a string through build() for comparison by expectMatches. Other tests compare two ways
 * of reaching one result: many ranges in one pass or one by one, inside an editing bracket or
 * without it, built or appended. The rest trace small texts with fixed numbers. Random tests use
 * fixed seeds, so a failure named by step or round can be repeated.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/Foundation/NSAttributedString.h"

namespace {

NSAttributes colored(const UIColor& c) {
  NSAttributes a;
  a.foregroundColor = c;
  return a;
}

NSAttributes underlined() {
  NSAttributes a;
  a.underlineStyle = NSUnderlineStyleSingle;
  return a;
}

// The obvious model: one attribute set per character.
struct Model {
  // text and attrs have the same length, one attribute set for each UTF-16 unit, so both replace
  // overloads must change the two together.
  NSString text;
  std::vector<NSAttributes> attrs;

  // Gives each inserted unit the same attributes. Nothing is clamped here: r must lie inside the
  // text, because the iterator arithmetic on attrs is undefined beyond it. With r {1, 2} on "abcd"
  // and s "X", both members go from four entries to two less plus one, which is three.
  void replace(NSRange r, const NSString& s, const NSAttributes& a) {
    text.replace(std::size_t(r.location), std::size_t(r.length), s);
    attrs.erase(attrs.begin() + r.location, attrs.begin() + r.location + r.length);
    attrs.insert(attrs.begin() + r.location, s.size(), a);
  }
  // m must be a separate object, since inserting a vector's own elements into it by iterator is
  // undefined. Callers pass a piece made by sub().
  void replace(NSRange r, const Model& m) {
    text.replace(std::size_t(r.location), std::size_t(r.length), m.text);
    attrs.erase(attrs.begin() + r.location, attrs.begin() + r.location + r.length);
    attrs.insert(attrs.begin() + r.location, m.attrs.begin(), m.attrs.end());
  }
  // The result owns copies of both members, so a piece stays valid while the model it came from is
  // edited.
  Model sub(NSRange r) const {
    return {text.substr(std::size_t(r.location), std::size_t(r.length)),
            {attrs.begin() + r.location, attrs.begin() + r.location + r.length}};
  }
  // Built run by run, and each run in pieces: a split unlike the tree's.
  NSAttributedString build() const {
    NSMutableAttributedString s;
    for (std::size_t i = 0; i < text.size();) {
      // The first reach is 1 to 7 units depending on i, and may cross into the next run. The loop
      // below then extends it over equal attributes up to 300 units.
      std::size_t j = std::min(text.size(), i + 1 + i % 7);
      while (j < text.size() && attrs[j] == attrs[i] && j - i < 300) ++j;
      // k stops at the first unit whose attributes differ, so an appended piece never mixes two
      // runs. It moves at least one unit past i, which lets the outer loop end. A uniform text of
      // 3000 units is appended as ten pieces of 300.
      std::size_t k = i;
      while (k < j && attrs[k] == attrs[i]) ++k;
      s.appendAttributedString(NSAttributedString(text.substr(i, k - i), attrs[i]));
      i = k;
    }
    return s;
  }
};

// Checks the text, the attributes everywhere, that enumeration gives maximal
// runs covering the text, and equality with the model built another way.
void expectMatches(const NSAttributedString& s, const Model& m) {
  // Checked first and fatally, because the callback below indexes m.attrs by positions in s.
  ASSERT_EQ(s.length(), NSInteger(m.text.size()));
  ASSERT_EQ(s.string(), m.text);
  // The end of the last run visited. Each run must start here, which rules out gaps and overlaps;
  // an empty text makes no call and leaves 0.
  NSInteger next = 0;
  std::optional<NSAttributes> previous;
  s.enumerateAttributesInRange({0, s.length()}, [&](const NSAttributes& a, NSRange r, bool*) {
    EXPECT_EQ(r.location, next);
    EXPECT_GT(r.length, 0);
    // The first run has no predecessor. From the second on, equal neighbours mean that enumeration
    // reported one run in two parts.
    if (previous) {
      EXPECT_FALSE(*previous == a) << "runs not merged at " << r.location;
    }
    // A fatal assertion in a lambda leaves only the lambda, so the enumeration goes on. Callers
    // notice the failure through ASSERT_NO_FATAL_FAILURE.
    for (NSInteger i = r.location; i < NSMaxRange(r); ++i) ASSERT_TRUE(m.attrs[std::size_t(i)] == a) << i;
    previous = a;
    next = NSMaxRange(r);
  });
  EXPECT_EQ(next, s.length());
  // build() splits the text at other places than s does, so this also checks that equality looks
  // at content and not at the split.
  EXPECT_TRUE(s == m.build());
  EXPECT_EQ(pw::attributedTextInvariantViolation(s), "");
}

TEST(AttributedString, RandomEditsMatchModelAndKeepSnapshots) {
  // Entry 0 is empty: setting it clears a range, while adding it changes nothing.
  const NSAttributes palette[] = {{}, colored(UIColor::redColor()), colored(UIColor::blueColor()), underlined()};
  std::mt19937 rng(12345);
  // Returns 0 to n with both ends included, so empty ranges and positions at the very end do
  // occur. n must not be negative.
  auto pick = [&](NSInteger n) { return NSInteger(rng() % std::uint32_t(n + 1)); };
  auto randomText = [&](NSInteger n) {
    NSString t;
    for (NSInteger i = 0; i < n; ++i) t += char16_t(u'a' + rng() % 26);
    return t;
  };

  // The string and the model must start equal: the same text, and the red entry on all 3000 units.
  NSMutableAttributedString s(randomText(3000), palette[1]);
  Model m{s.string(), std::vector<NSAttributes>(3000, palette[1])};
  std::vector<std::pair<NSAttributedString, Model>> snapshots;

  for (int step = 0; step < 400; ++step) {
    NSInteger len = s.length();
    NSInteger loc = pick(len);
    // Bounded by len - loc, so r stays inside the text as Model requires. Every tenth step may
    // take up to 2000 units, the others up to 20.
    NSInteger n = pick(std::min<NSInteger>(len - loc, step % 10 == 0 ? 2000 : 20));
    NSRange r{loc, n};
    const NSAttributes& a = palette[rng() % 4];
    switch (rng() % 6) {
      case 0: {  // typing: plain text inherits
        NSString t = randomText(pick(step % 25 == 0 ? 1500 : 3));
        // The unit whose attributes plain text takes on. With loc 5, a range of 3 units inherits
        // from unit 5 and an empty range from unit 4; an empty range at 0 uses unit 0.
        NSInteger from = n > 0 ? loc : (loc > 0 ? loc - 1 : 0);
        // An empty text has no unit to inherit from, and indexing attrs would be out of bounds.
        NSAttributes inherited = len > 0 ? m.attrs[std::size_t(from)] : NSAttributes{};
        s.replaceCharactersInRange(r, t);
        m.replace(r, t, inherited);
        break;
      }
      case 1: {  // pasting a piece of the text itself
        NSRange src{pick(len), 0};
        src.length = pick(std::min<NSInteger>(len - src.location, 1200));
        // Taken before m changes, since src counts positions in the text as it was before the
        // replacement.
        Model piece = m.sub(src);
        s.replaceCharactersInRange(r, s.attributedSubstringFromRange(src));
        m.replace(r, piece);
        break;
      }
      case 2:
        s.deleteCharactersInRange(r);
        m.replace(r, NSString(), {});
        break;
      case 3:
        s.setAttributes(a, r);
        for (NSInteger i = loc; i < loc + n; ++i) m.attrs[std::size_t(i)] = a;
        break;
      case 4:
        s.addAttributes(a, r);
        // Merges, unlike case 3: keys that a does not set keep their earlier values.
        for (NSInteger i = loc; i < loc + n; ++i) m.attrs[std::size_t(i)].addAll(a);
        break;
      case 5:
        s.removeAttribute(NSForegroundColorAttributeName, r);
        for (NSInteger i = loc; i < loc + n; ++i) m.attrs[std::size_t(i)].foregroundColor.reset();
        break;
    }
    // The tree's own check runs after each edit, so a broken step is named at once. The
    // unit-by-unit comparison costs more and runs every twentieth step.
    ASSERT_EQ(pw::attributedTextInvariantViolation(s), "") << "step " << step;
    if (step % 20 == 0) {
      ASSERT_NO_FATAL_FAILURE(expectMatches(s, m)) << "step " << step;
      // The model is stored by value next to the copy, so the pair records the state at this step.
      snapshots.emplace_back(s.copy(), m);
    }
  }
  ASSERT_NO_FATAL_FAILURE(expectMatches(s, m));
  // Compared only after all 400 steps, so an edit that reached an earlier copy's storage would
  // show up here.
  for (const auto& [snap, model] : snapshots) ASSERT_NO_FATAL_FAILURE(expectMatches(snap, model));
}

TEST(AttributedString, EqualityIgnoresRunSplitButNotContent) {
  NSAttributedString whole(u"hello world", colored(UIColor::redColor()));
  NSMutableAttributedString pieces(u"hello", colored(UIColor::redColor()));
  pieces.appendAttributedString(NSAttributedString(u" world", colored(UIColor::redColor())));
  EXPECT_TRUE(whole == pieces);

  NSMutableAttributedString oneAttr(whole);
  // Each of these variants departs from whole in one respect: an underline on one unit, one
  // letter's case, or the colour.
  oneAttr.addAttribute(NSUnderlineStyleAttributeName, NSInteger{1}, {4, 1});
  NSMutableAttributedString otherChar(whole);
  otherChar.replaceCharactersInRange({4, 1}, u"O");
  NSAttributedString otherColor(u"hello world", colored(UIColor::colorWithRed(1, 0, 0, 0.5)));
  for (const NSAttributedString& different :
       {NSAttributedString(oneAttr), NSAttributedString(otherChar), otherColor, NSAttributedString(u"hello world")}) {
    EXPECT_FALSE(whole == different);
  }
  NSAttributedString snapshot = whole;
  EXPECT_TRUE(snapshot.sharesStorageWith(whole));
  EXPECT_TRUE(NSAttributedString() == NSAttributedString(u""));
}

TEST(AttributedString, EditsNeverReachEarlierCopies) {
  NSMutableAttributedString doc(NSString(5000, u'x'), colored(UIColor::blackColor()));
  NSAttributedString before = doc.copy();
  NSMutableAttributedString other = doc.mutableCopy();
  doc.replaceCharactersInRange({2500, 0}, u"typed");
  doc.addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), {0, 10});
  // Edits made through doc and through other must stay apart from each other as well as from
  // before: 5000 + 5 units in one, 5000 - 4000 in the other.
  other.deleteCharactersInRange({0, 4000});
  EXPECT_EQ(before.length(), 5000);
  EXPECT_EQ(before.string(), NSString(5000, u'x'));
  EXPECT_EQ(before.attributesAtIndex(0).foregroundColor, UIColor::blackColor());
  EXPECT_EQ(doc.length(), 5005);
  EXPECT_EQ(other.length(), 1000);
  // Changing attributes to what they are already shares everything.
  NSAttributedString snap = doc.copy();
  doc.addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), {0, 10});
  // Shared storage shows that the repeated call built no new tree, which equality alone could not
  // tell.
  EXPECT_TRUE(doc.sharesStorageWith(snap));
}

TEST(AttributedString, InsertedTextInheritsLikeThePlatform) {
  // "ab" red + "cd" blue.
  NSMutableAttributedString base(u"ab", colored(UIColor::redColor()));
  base.appendAttributedString(NSAttributedString(u"cd", colored(UIColor::blueColor())));
  struct Case {
    NSRange range;
    std::optional<UIColor> expected;
  } cases[] = {
      {{2, 0}, UIColor::redColor()},   // empty range: the character before
      {{0, 0}, UIColor::redColor()},   // at the start: the character after
      {{4, 0}, UIColor::blueColor()},  // at the end: the last character
      {{1, 2}, UIColor::redColor()},   // a range: its first character
      {{2, 2}, UIColor::blueColor()},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one replacement does not shift the next case's range.
    NSMutableAttributedString s(base);
    s.replaceCharactersInRange(c.range, u"XY");
    EXPECT_EQ(s.attributesAtIndex(c.range.location).foregroundColor, c.expected) << c.range.location;
    // Both inserted units are checked, as the second could have taken its colour from the other
    // side.
    EXPECT_EQ(s.attributesAtIndex(c.range.location + 1).foregroundColor, c.expected);
  }
  NSMutableAttributedString empty;
  empty.replaceCharactersInRange({0, 0}, u"new");
  EXPECT_TRUE(empty.attributesAtIndex(0).empty());
}

TEST(AttributedString, EmojiRangesCountUtf16Units) {
  NSMutableAttributedString s(u"a\U0001F600b");  // the emoji is two units
  ASSERT_EQ(s.length(), 4);
  s.addAttribute(NSForegroundColorAttributeName, UIColor::purpleColor(), {1, 2});
  std::vector<NSRange> runs;
  s.enumerateAttribute(NSForegroundColorAttributeName, {0, 4},
                       [&](const std::optional<NSAttributeValue>&, NSRange r, bool*) { runs.push_back(r); });
  // Stretches without the key are reported too, so the three runs cover the whole text and not
  // just the coloured emoji.
  EXPECT_EQ(runs, (std::vector<NSRange>{{0, 1}, {1, 2}, {3, 1}}));
  EXPECT_EQ(s.attributedSubstringFromRange({1, 2}).string(), u"\U0001F600");
  s.deleteCharactersInRange({1, 2});
  EXPECT_EQ(s.string(), u"ab");
  EXPECT_TRUE(s.attributesAtIndex(1).empty());
}

TEST(AttributedString, EnumerationMergesClipsAndStops) {
  NSMutableAttributedString s(NSString(40, u'z'));
  // Red set in two separate calls, then underline over part of it.
  s.addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), {5, 5});
  s.addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), {10, 10});
  s.addAttribute(NSUnderlineStyleAttributeName, NSInteger{1}, {12, 3});

  std::vector<NSRange> all;
  s.enumerateAttributesInRange({0, 40}, [&](const NSAttributes&, NSRange r, bool*) { all.push_back(r); });
  // Red covers 5 to 20 in two calls that touch at 10, and no run ends there. The underline over 12
  // to 15 cuts red into three runs.
  EXPECT_EQ(all, (std::vector<NSRange>{{0, 5}, {5, 7}, {12, 3}, {15, 5}, {20, 20}}));

  std::vector<NSRange> colour;
  s.enumerateAttribute(NSForegroundColorAttributeName, {7, 20},
                       [&](const std::optional<NSAttributeValue>& v, NSRange r, bool*) {
                         colour.push_back(r);
                         // Only the run at 7 carries a colour. The run at 20 has no value, so
                         // dereferencing v there would be undefined.
                         if (r.location == 7) {
                           EXPECT_EQ(std::get<UIColor>(*v), UIColor::redColor());
                         }
                       });
  // The range asked for is 7 to 27. Red is clipped at its start to {7, 13}, the plain rest at its
  // end to {20, 7}, and the underline does not split a single key's run.
  EXPECT_EQ(colour, (std::vector<NSRange>{{7, 13}, {20, 7}}));

  int calls = 0;
  s.enumerateAttributesInRange({0, 40}, [&](const NSAttributes&, NSRange, bool* stop) { *stop = ++calls == 2; });
  EXPECT_EQ(calls, 2);

  NSRange eff;
  EXPECT_EQ(std::get<UIColor>(*s.attribute(NSForegroundColorAttributeName, 13, &eff)), UIColor::redColor());
  // For one key the effective range is the whole red stretch from 5 to 20. For all attributes
  // together, below, it ends where the underline does.
  EXPECT_EQ(eff, (NSRange{5, 15}));
  s.attributesAtIndex(13, &eff);
  EXPECT_EQ(eff, (NSRange{12, 3}));
}

TEST(AttributedString, EffectiveRangeSpansTheWholeRunInALargeText) {
  NSMutableAttributedString s(NSString(200000, u'q'), underlined());
  // Inserted as an attributed string, the mark keeps its own empty attributes instead of
  // inheriting the underline. It therefore separates two runs of 100000 units.
  s.replaceCharactersInRange({100000, 0}, NSAttributedString(u"!"));
  NSRange eff;
  s.attributesAtIndex(150000, &eff);
  EXPECT_EQ(eff, (NSRange{100001, 100000}));
  s.attributesAtIndex(5, &eff);
  EXPECT_EQ(eff, (NSRange{0, 100000}));
}

TEST(AttributedString, OutOfRangeInputIsClampedOrIgnored) {
  const NSString text = u"abc";
  struct Case {
    NSRange range;
    NSString afterReplaceWithX;
  } cases[] = {
      {{5, 2}, u"abcX"},         // past the end: at the end
      {{-3, 1}, u"Xbc"},         // negative location: from 0
      {{1, -4}, u"aXbc"},        // negative length: empty
      {{1, NSNotFound}, u"aX"},  // length beyond the end: to the end
      {{NSNotFound, 1}, u"abcX"},
  };
  for (const Case& c : cases) {
    NSMutableAttributedString s(text);
    s.replaceCharactersInRange(c.range, u"X");
    EXPECT_EQ(s.string(), c.afterReplaceWithX) << c.range.location << "," << c.range.length;
    // The expected length is the requested one, at least 0 and at most what follows the clamped
    // location. For {5, 2} that is min(2, 3 - 3) = 0, and for {1, NSNotFound} it is 3 - 1 = 2.
    EXPECT_EQ(
        NSAttributedString(text).attributedSubstringFromRange(c.range).length(),
        std::min<NSInteger>(std::max<NSInteger>(c.range.length, 0), 3 - std::clamp<NSInteger>(c.range.location, 0, 3)));
  }
  NSAttributedString s(text, underlined());
  for (NSInteger index : {NSInteger{-1}, NSInteger{3}, NSNotFound}) {
    // Filled with other numbers first, to prove that a failed lookup still writes the range: the
    // index asked for, with length 0.
    NSRange eff{99, 99};
    EXPECT_TRUE(s.attributesAtIndex(index, &eff).empty());
    EXPECT_EQ(eff, (NSRange{index, 0}));
    EXPECT_FALSE(s.attribute(NSUnderlineStyleAttributeName, index).has_value());
  }
  // A value of the wrong type for its key changes nothing.
  NSMutableAttributedString m(s);
  m.addAttribute(NSFontAttributeName, UIColor::redColor(), {0, 3});
  EXPECT_TRUE(m.sharesStorageWith(s));
}

// Many ranges in one pass give what applying them one by one gives, in any
// order, overlapping, out of range or of a value that does not fit the key.
TEST(AttributedString, ManyRangesInOnePassMatchOneByOne) {
  std::mt19937 rng(4242);
  auto pick = [&](NSInteger n) { return NSInteger(rng() % std::uint32_t(n + 1)); };
  const std::pair<NSAttributedStringKey, NSAttributeValue> values[] = {
      {NSBackgroundColorAttributeName, UIColor::yellowColor()},
      {NSForegroundColorAttributeName, UIColor::redColor()},
      {NSUnderlineStyleAttributeName, NSInteger{NSUnderlineStyleSingle}},
      {NSFontAttributeName, UIColor::redColor()},  // wrong type: no change
  };
  for (int round = 0; round < 60; ++round) {
    // A document of several thousand units with attribute runs of its own.
    NSMutableAttributedString doc(NSString(std::size_t(1 + pick(round % 5 == 0 ? 40 : 9000)), u'w'));
    for (int i = 0; i < 30; ++i) {
      doc.addAttribute(NSForegroundColorAttributeName, i % 2 ? UIColor::blueColor() : UIColor::redColor(),
                       {pick(doc.length()), pick(300)});
    }
    // One key and value serve the whole round; only the ranges vary.
    const auto& [key, value] = values[rng() % 4];
    std::vector<NSRange> ranges;
    const int count = int(pick(round % 3 == 0 ? 2000 : 40));
    for (int i = 0; i < count; ++i) {
      switch (rng() % 8) {
        // Locations run from -10 to ten past the end and lengths from -5 to 25.
        case 0: ranges.push_back({pick(doc.length() + 20) - 10, pick(30) - 5}); break;  // negative, past the end
        case 1: ranges.push_back({pick(doc.length()), NSNotFound}); break;
        case 2: ranges.push_back({NSNotFound, 3}); break;
        default: ranges.push_back({pick(doc.length()), pick(i % 10 == 0 ? 2500 : 12)}); break;
      }
    }
    NSMutableAttributedString oneByOne(doc);
    for (const NSRange& r : ranges) oneByOne.addAttribute(key, value, r);
    NSMutableAttributedString onePass(doc);
    onePass.addAttributeInRanges(key, value, ranges);
    ASSERT_TRUE(onePass == oneByOne) << "round " << round;
    ASSERT_EQ(pw::attributedTextInvariantViolation(onePass), "") << "round " << round;
    // When no range changes anything, as with the value of the wrong type, the single pass must
    // keep sharing doc's storage just as the separate calls do.
    EXPECT_EQ(onePass.sharesStorageWith(doc), oneByOne.sharesStorageWith(doc)) << "round " << round;
    // Applied again, nothing changes and everything is shared.
    NSAttributedString before = onePass.copy();
    onePass.addAttributeInRanges(key, value, ranges);
    EXPECT_TRUE(onePass.sharesStorageWith(before));
  }
}

// Inside an editing bracket, additions are gathered and applied later; every
// read, copy and edit in between must see them as if each had been applied at
// once, and so must the string after the bracket.
TEST(AttributedString, GatheredAdditionsReadAsIfEachWasAppliedAtOnce) {
  std::mt19937 rng(2718);
  auto pick = [&](NSInteger n) { return NSInteger(rng() % std::uint32_t(n + 1)); };
  const std::pair<NSAttributedStringKey, NSAttributeValue> additions[] = {
      {NSForegroundColorAttributeName, UIColor::systemPinkColor()},
      {NSForegroundColorAttributeName, UIColor::purpleColor()},
      {NSBackgroundColorAttributeName, UIColor::yellowColor()},
      {NSUnderlineStyleAttributeName, NSInteger{NSUnderlineStyleSingle}},
  };
  for (int round = 0; round < 16; ++round) {
    NSMutableAttributedString gathered(NSString(std::size_t(1 + pick(round % 2 ? 6000 : 70)), u'g'),
                                       colored(UIColor::blackColor()));
    // Copied before the bracket opens. From here on each edit must go to both strings with the
    // same arguments, or the comparison means nothing.
    NSMutableAttributedString direct(gathered.copy());  // the same steps, no bracket
    std::vector<std::pair<NSAttributedString, NSAttributedString>> snapshots;
    gathered.beginEditing();
    for (int step = 0; step < 300; ++step) {
      const NSInteger len = gathered.length();
      // Locations from -2 to two past the end, so clamping is exercised inside the bracket too.
      const NSRange r{pick(len + 4) - 2, pick(step % 50 == 0 ? 3000 : 15)};
      switch (rng() % 16) {
        case 0: {  // a read in the middle of a series
          // May equal len, one past the last unit; both strings must then give the same empty
          // answer.
          const NSInteger at = pick(len);
          NSRange inGathered, inDirect;
          ASSERT_TRUE(gathered.attributesAtIndex(at, &inGathered) == direct.attributesAtIndex(at, &inDirect))
              << "round " << round << " step " << step;
          ASSERT_EQ(inGathered, inDirect);
          break;
        }
        // Taken while additions may still be waiting. The pairs are compared after the bracket
        // closes, so later edits must not have reached them.
        case 1: snapshots.emplace_back(gathered.copy(), direct.copy()); break;
        case 2:
          gathered.replaceCharactersInRange(r, u"typed");
          direct.replaceCharactersInRange(r, u"typed");
          break;
        case 3:
          gathered.removeAttribute(NSForegroundColorAttributeName, r);
          direct.removeAttribute(NSForegroundColorAttributeName, r);
          break;
        case 4:  // a bracket inside the bracket
          // This pair opens and closes within the outer bracket, which ends only after the loop.
          gathered.beginEditing();
          gathered.addAttribute(additions[0].first, additions[0].second, r);
          gathered.endEditing();
          direct.addAttribute(additions[0].first, additions[0].second, r);
          break;
        case 5:  // a long series: more ranges than are kept as a list
          // Limits the 8000 additions to every fifth step, as they are also applied one at a time
          // to direct.
          if (step % 5 == 0) {
            const auto& [key, value] = additions[step % 4];
            for (int i = 0; i < 8000; ++i) {
              const NSRange small{pick(len + 2) - 1, pick(i % 100 == 0 ? 200 : 4)};
              gathered.addAttribute(key, value, small);
              direct.addAttribute(key, value, small);
            }
          }
          break;
        case 6: {  // old marks off, new marks on, as the search bar does
          const auto& [key, value] = additions[step % 4];
          std::vector<NSRange> marks;
          // Marks and the cleared range are drawn once, before the loop over both strings; drawing
          // them inside it would give each string different ranges.
          for (int i = int(pick(step % 7 == 0 ? 6000 : 30)); i > 0; --i) marks.push_back({pick(len), pick(6)});
          const NSRange off{pick(len / 2), pick(len)};
          for (NSMutableAttributedString* s : {&gathered, &direct}) {
            s->removeAttribute(key, off);
            s->addAttributeInRanges(key, value, marks);
          }
          break;
        }
        default: {  // mostly runs of additions with one value, as a search makes
          // The usual entry changes every 40 steps, and about one draw in eight takes the next
          // one. Steps 120 to 159 use entry 3, now and then (3 + 1) % 4 = 0, which interrupts the
          // series.
          const auto& [key, value] = additions[(step / 40 + (rng() % 8 == 0)) % 4];
          gathered.addAttribute(key, value, r);
          direct.addAttribute(key, value, r);
          break;
        }
      }
    }
    // Copied before endEditing, so it must show the gathered additions without the bracket's end
    // having applied them.
    NSAttributedString inside = gathered.copy();
    gathered.endEditing();
    ASSERT_TRUE(gathered == direct) << "round " << round;
    ASSERT_TRUE(inside == direct) << "round " << round;
    ASSERT_EQ(pw::attributedTextInvariantViolation(gathered), "") << "round " << round;
    for (const auto& [fromGathered, fromDirect] : snapshots) ASSERT_TRUE(fromGathered == fromDirect);
    // Out of the bracket, an addition applies at once.
    const NSAttributedString before = gathered.copy();
    // Style 2 is not among the additions above and the text is never empty, so this is a real
    // change and must give up the shared storage.
    gathered.addAttribute(NSUnderlineStyleAttributeName, NSInteger{2}, {0, 1});
    EXPECT_FALSE(gathered.sharesStorageWith(before));
  }
}

// Edits change in place what no snapshot holds; a block that edits the string
// it is enumerating still sees the text as it was when the enumeration began.
TEST(AttributedString, EditsDuringEnumerationLeaveTheVisitedTextAlone) {
  // No snapshot is held: the string alone holds its tree.
  NSMutableAttributedString s(NSString(20000, u'e'), colored(UIColor::blackColor()));
  // Underlines 10 units at the start of every hundred. Runs therefore begin at 0, 10, 100, 110 and
  // so on, and the underlined ones are those at multiples of 100.
  for (NSInteger at = 0; at < 20000; at += 100) s.addAttribute(NSUnderlineStyleAttributeName, NSInteger{1}, {at, 10});
  NSInteger covered = 0;
  s.enumerateAttributesInRange({0, s.length()}, [&](const NSAttributes& a, NSRange r, bool*) {
    EXPECT_EQ(a.underlineStyle.has_value(), r.location % 100 == 0) << r.location;
    // The first call already turns the whole text red, so black in later calls shows that they
    // still visit the old text.
    EXPECT_EQ(a.foregroundColor, UIColor::blackColor()) << r.location;
    covered += r.length;
    s.addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), {0, 20000});
    // Replaces one unit by one, so positions in s keep matching those being enumerated.
    s.replaceCharactersInRange({r.location, 1}, u"E");
  });
  EXPECT_EQ(covered, 20000);
  // Runs start at 0 and 10, so among the first three units only the first was replaced.
  EXPECT_EQ(s.string().substr(0, 3), u"Eee");
  EXPECT_EQ(s.attributesAtIndex(5).foregroundColor, UIColor::redColor());
  EXPECT_EQ(pw::attributedTextInvariantViolation(s), "");
}

// The bottom-up build gives the text that appending each run gives.
TEST(AttributedString, BuilderMatchesAppendingEachRun) {
  std::mt19937 rng(99);
  // Two slots hold the same red. Neighbouring runs that use different slots must still come out
  // equal to the appended text.
  const NSAttributes palette[] = {{}, colored(UIColor::redColor()), colored(UIColor::redColor()), underlined()};
  // The two surrogate halves are drawn separately, so a pair may form within a run, form across
  // the edge of two runs, or stay broken.
  const char16_t units[] = {u'a', u' ', u'\n', 0xD83D, 0xDE00, u'\u0301', 0x1F1EB >> 10};
  for (int round = 0; round < 40; ++round) {
    pw::AttributedTextBuilder builder;
    // Added in palette order, so a slot number passed to appendRun is also the index into palette.
    for (const NSAttributes& a : palette) builder.addAttributes(a);
    NSMutableAttributedString appended;
    const int runs = int(rng() % (round % 4 == 0 ? 3000 : 30));
    for (int i = 0; i < runs; ++i) {
      NSString piece(std::size_t(rng() % (i % 50 == 0 ? 1500 : 9)), u'x');  // some runs are empty
      for (char16_t& c : piece) c = units[rng() % 7];
      const std::size_t slot = rng() % 4;
      // Odd runs hand over a finished string; even ones let the builder ask for the units through
      // a callback.
      if (i % 2) {
        builder.appendRun(piece, slot);
      } else {
        // Remembers how much has been handed out, so the callback gives the right units even if
        // the run is requested in several portions.
        std::size_t done = 0;
        builder.appendRun(NSInteger(piece.size()), slot, [&](char16_t* out, std::size_t n) {
          std::copy_n(piece.data() + done, n, out);
          done += n;
        });
      }
      appended.appendAttributedString(NSAttributedString(piece, palette[slot]));
    }
    EXPECT_EQ(builder.length(), appended.length());
    const NSAttributedString built = builder.build();
    ASSERT_TRUE(built == appended) << "round " << round;
    ASSERT_EQ(pw::attributedTextInvariantViolation(built), "") << "round " << round;
    // Clusters can span run edges, so the count must not depend on how the text was put together.
    EXPECT_EQ(built.graphemeCount(), appended.graphemeCount());
    EXPECT_EQ(builder.build().length(), 0);  // it starts afresh
  }
}

TEST(AttributedString, KeyNamesRoundTrip) {
  for (auto key : {NSFontAttributeName, NSForegroundColorAttributeName, NSBackgroundColorAttributeName,
                   NSUnderlineStyleAttributeName, NSStrikethroughStyleAttributeName, NSParagraphStyleAttributeName,
                   NSLinkAttributeName}) {
    EXPECT_EQ(NSAttributedStringKeyFromName(NSAttributedStringKeyName(key)), key);
  }
  EXPECT_EQ(NSAttributedStringKeyName(NSForegroundColorAttributeName), "NSColor");
  // A name outside the known keys gives no value instead of some default key.
  EXPECT_FALSE(NSAttributedStringKeyFromName("NSKern").has_value());
}

}  // namespace
