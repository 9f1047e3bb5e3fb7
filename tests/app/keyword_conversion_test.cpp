#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/KeywordTables.h"
#include "platform/Foundation/NSRegularExpression.h"
#include "platform/Foundation/NSString.h"

namespace {

using L = SyntaxLanguage;

const UIFont& font() {
  static const UIFont f = UIFont::systemFontOfSize(13.75);
  return f;
}

std::string show(const NSString& text) {
  std::string out;
  for (char c : pw::toUTF8(text)) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

// The text with its coloured runs marked: <pink> and [purple]; black is left
// bare. A run in any other colour shows as ?(...). Also checks that every
// character carries exactly the font and a foreground colour.
std::string marked(const NSAttributedString& text) {
  std::string out;
  const NSString plain = text.string();
  text.enumerateAttributesInRange({0, text.length()}, [&](const NSAttributes& attributes, NSRange range, bool*) {
    const std::string run = show(plain.substr(range.location, range.length));
    EXPECT_EQ(attributes.count(), 2) << run;
    EXPECT_TRUE(attributes.font == font()) << run;
    const UIColor colour = attributes.foregroundColor.value_or(UIColor::clearColor());
    if (colour == UIColor::blackColor())
      out += run;
    else if (colour == UIColor::systemPinkColor())
      out += "<" + run + ">";
    else if (colour == UIColor::purpleColor())
      out += "[" + run + "]";
    else
      out += "?(" + run + ")";
  });
  return out;
}

NSAttributes blackInFont() {
  NSAttributes attributes;
  attributes.font = font();
  attributes.foregroundColor = UIColor::blackColor();
  return attributes;
}

struct ConversionCase {
  L language;
  const char16_t* input;
  const char* expected;  // output text with its coloured runs marked
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << show(c.input); }

class KeywordConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(KeywordConversion, RewritesAndColours) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(marked(convertKeywords(c.input, c.language, font())), c.expected);
}

// One small function through every table.
constexpr char16_t kFunction[] = u"func f() {\n  let x = nil\n  print(x)\n}";

INSTANTIATE_TEST_SUITE_P(
    EveryLanguage, KeywordConversion,
    testing::Values(
        ConversionCase{L::Swift, kFunction, "<func >f() {\\n  <let >x = <nil>\\n  [print](x)\\n}"},
        ConversionCase{L::Java, kFunction, "<void> f() {\\n <final >x = <null>\\n  <System.out.print>(x)\\n}"},
        ConversionCase{L::Python, kFunction, "<def> f() {\\n  let x = <None>\\n  <print>(x)\\n}"},
        ConversionCase{L::JavaScript, kFunction, "<function> f() {\\n constx = <null>\\n  <console.log>(x)\\n}"},
        ConversionCase{L::Ruby, kFunction, "<def> f() {\\n constx = <nil>\\n  print(x)\\n}"},
        ConversionCase{L::C, kFunction, "<void> f() {\\n  <const> x = <NULL>\\n  <printf>(x)\\n}"},
        ConversionCase{L::CPlusPlus, kFunction, "<void> f() {\\n constx = <nullptr>\\n  <std::cout>(x)\\n}"},
        ConversionCase{L::CSharp, kFunction, "<function> f() {\\n varx = <null>\\n  <Console.WriteLine>(x)\\n}"}));

INSTANTIATE_TEST_SUITE_P(
    Cascades, KeywordConversion,
    testing::Values(
        // "byte" becomes "unsigned char", whose "char" the later pair rewrites.
        ConversionCase{L::Swift, u"byte b; let v: UIView", "unsigned <Character> b; <let >v: [UIView]"},
        // "using" goes first, so "using static" never matches.
        ConversionCase{L::Java, u"using static x; uint n", "<import static> x; <int> n"},
        // "case" becomes "when" before "switch" becomes "case".
        ConversionCase{L::Ruby, u"switch x { case 1: }", "<case> x { <when> 1: }"},
        ConversionCase{L::Ruby, u"repeat { } while x", "<loop do> { } <while> x"},
        // "let" has no blanks in C, so it is rewritten inside words too.
        ConversionCase{L::C, u"let letter = Self()", "<const> constter = <self>()"},
        // "as" is the first C++ pair and takes "class" apart before "class" is looked for.
        ConversionCase{L::CPlusPlus, u"class Foo: x as Int", "clreinterpret_casts Foo: x <reinterpret_cast> Int"},
        ConversionCase{L::CSharp, u"import Foundation", "<using> Foundation"}));

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, KeywordConversion,
    testing::Values(ConversionCase{L::JavaScript, u"var x = nil", "<let> x = <null>"},
                    // "func" matches inside the word, and "void" is not a whole word afterwards.
                    ConversionCase{L::Java, u"function", "voidtion"},
                    ConversionCase{L::Python, u"x = nil", "x = <None>"},
                    // The type names are coloured after the keywords.
                    ConversionCase{L::Swift, u"print(x)", "[print](x)"},
                    // A source with blanks consumes them; "==" is coloured only next to word characters.
                    ConversionCase{L::C, u"a is b == c", "a<==>b == c"},
                    // A target ending in a blank is coloured only where a word character follows.
                    ConversionCase{L::Swift, u"x as Int, y as (Int)", "x <as >Int, y as (Int)"},
                    // The "." of a target matches any character but a line break, also
                    // where the target's own text appears nowhere.
                    ConversionCase{L::JavaScript, u"consoleXlog(console_log, console\nlog)",
                                   "<consoleXlog>(<console_log>, console\\nlog)"},
                    // An empty target deletes and colours nothing.
                    ConversionCase{L::Python, u"deinit self", " <self>"},
                    // A target containing its own source: rewritten once, no loop.
                    ConversionCase{L::Java, u"println", "System.<out>.println"},
                    ConversionCase{L::Python, u"self.init()", "<self>.<__init__>()"},
                    // A multi-line target is coloured as one word where a word character follows it.
                    ConversionCase{L::Python, u"dox", "<while True:\\n\\t>x"},
                    ConversionCase{L::Python, u"repeat {", "<while> <True>:\\n\\t {"},
                    ConversionCase{L::JavaScript, u"", ""}));

// Results that depend on the order of the pairs, pinned to the table's order.
INSTANTIATE_TEST_SUITE_P(TableOrder, KeywordConversion,
                         testing::Values(
                             // " let " comes before "var": the "let" that "var" leaves is not rewritten again.
                             ConversionCase{L::JavaScript, u"y; var x", "y; <let> x"},
                             ConversionCase{L::JavaScript, u"y; let x", "y;constx"},
                             // "deinit" comes before "init".
                             ConversionCase{L::Python, u"deinit", ""}));

TEST(KeywordConversionRanges, CountUtf16Units) {
  // The emoji takes two units, so "let" starts at 3.
  const NSAttributedString result = convertKeywords(u"\U0001F600 var x", L::JavaScript, font());
  EXPECT_EQ(result.string(), u"\U0001F600 let x");
  NSRange run{};
  const auto colour = result.attribute(NSForegroundColorAttributeName, 3, &run);
  ASSERT_TRUE(colour.has_value());
  EXPECT_TRUE(std::get<UIColor>(*colour) == UIColor::systemPinkColor());
  EXPECT_EQ(run.location, 3);
  EXPECT_EQ(run.length, 3);
}

TEST(RewriteKeywords, PairsApplyOnceEachInOrder) {
  const struct {
    std::vector<KeywordPair> table;
    const char16_t* input;
    const char16_t* expected;
  } cases[] = {
      // Left to right without overlap.
      {{{u"aa", u"b"}}, u"aaaaa", u"bba"},
      // The inserted text is not searched again by the same pair...
      {{{u"a", u"aa"}}, u"aba", u"aabaa"},
      // ...but the next pair sees it.
      {{{u"a", u"b"}, {u"b", u"c"}}, u"ab", u"cc"},
      {{{u"b", u"c"}, {u"a", u"b"}}, u"ab", u"bc"},
      // Matches ignore words and may span two of them.
      {{{u"t a", u"T"}}, u"at all", u"aTll"},
      {{{u"x", u""}}, u"xyx", u"y"},
      {{{u"x", u"y"}}, u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(rewriteKeywords(c.input, c.table), c.expected) << show(c.input);
}

// Long texts are rewritten a few lines at a time; the result must be the
// whole text rewritten pair after pair, also where targets insert line breaks
// and make later pairs' sources, and for tables whose source holds a line
// break (rewritten whole).
TEST(RewriteKeywords, LongTextsGiveWhatPairAfterPairOverTheWholeTextGives) {
  auto reference = [](NSString text, KeywordTable table) {
    for (const KeywordPair& pair : table) {
      if (pair.source.empty()) continue;
      NSString next;
      std::size_t start = 0;
      for (std::size_t found; (found = text.find(pair.source, start)) != NSString::npos;
           start = found + pair.source.size())
        next.append(text, start, found - start).append(pair.target);
      text = next.append(text, start, NSString::npos);
    }
    return text;
  };
  const std::vector<KeywordPair> chained = {{u"a", u"\nb"}, {u"bb", u"L"}, {u"bc", u"a"}, {u"ca", u"cc"}};
  const std::vector<KeywordPair> chainedAcross = {{u"a", u"\nb"}, {u"b\nb", u"L"}, {u"bc", u"a"}};
  const std::vector<KeywordPair> acrossLines = {{u"x\ny", u"joined"}, {u"y", u"z"}};
  std::vector<KeywordTable> tables = {chained, chainedAcross, acrossLines, keywordTable(L::Swift),
                                      keywordTable(L::CSharp)};
  std::mt19937 random(7);
  const std::u16string pieces[] = {u"a", u"b", u"c", u"x", u"y", u"\n", u"func ", u"let ", u"self.", u"print("};
  for (KeywordTable table : tables) {
    for (std::size_t units : {std::size_t(100), std::size_t(40000), std::size_t(300000)}) {
      NSString text;
      while (text.size() < units) text += pieces[random() % std::size(pieces)];
      // And one line longer than a piece.
      text += NSString(70000, u'b') + u"a" + NSString(70000, u'c');
      ASSERT_EQ(rewriteKeywords(text, table), reference(text, table)) << units;
    }
  }
}

TEST(ColourKeywords, HandlerSeesEveryMatchPairByPairLeftToRight) {
  struct Seen {
    NSRange range;
    UIColor colour;
  };
  std::vector<Seen> seen;
  const KeywordMatchHandler record = [&](const NSTextCheckingResult* match, NSMutableAttributedString& text,
                                         const UIColor& colour) {
    ASSERT_NE(match, nullptr);
    seen.push_back({match->range(), colour});
    addKeywordColour(match, text, colour);
  };
  const NSAttributedString result = convertKeywords(u"print(UIView); print", L::Swift, font(), record);
  const UIColor pink = UIColor::systemPinkColor();
  const UIColor purple = UIColor::purpleColor();
  const std::vector<std::pair<NSRange, UIColor>> expected = {
      {{0, 5}, pink}, {{15, 5}, pink}, {{6, 6}, purple}, {{0, 5}, purple}, {{15, 5}, purple}};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].range.location, expected[i].first.location) << i;
    EXPECT_EQ(seen[i].range.length, expected[i].first.length) << i;
    EXPECT_TRUE(seen[i].colour == expected[i].second) << i;
  }
  EXPECT_EQ(marked(result), "[print]([UIView]); [print]");
}

TEST(ColourKeywords, TargetThatIsNoPatternIsSkipped) {
  const std::vector<KeywordPair> table = {{u"f(", u"f("}, {u"g", u"g"}};
  NSMutableAttributedString text(u"f( g", blackInFont());
  colourKeywords(text, table, UIColor::systemPinkColor());
  EXPECT_EQ(marked(text), "f( <g>");
}

TEST(ColourKeywords, AbsentMatchChangesNothing) {
  NSMutableAttributedString text(u"abc", blackInFont());
  addKeywordColour(nullptr, text, UIColor::systemPinkColor());
  EXPECT_EQ(marked(text), "abc");
}

}  // namespace

// ---- one scan against the pattern search -----------------------------------------------------

namespace {

// How every target was coloured before one scan served the plain targets: a
// pattern search per pair. Kept as the reference the scan must equal.
std::vector<NSRange> referenceMatches(const NSString& plain, KeywordTable table) {
  std::vector<NSRange> seen;
  const NSRange whole{0, static_cast<NSInteger>(plain.size())};
  for (const KeywordPair& pair : table) {
    const auto regex = NSRegularExpression::regularExpressionWithPattern(u"\\b" + NSString(pair.target) + u"\\b");
    if (!regex) continue;
    regex->enumerateMatchesInString(plain, whole,
                                    [&](const NSTextCheckingResult& match, bool*) { seen.push_back(match.range()); });
  }
  return seen;
}

std::vector<NSRange> scannedMatches(const NSString& plain, KeywordTable table) {
  std::vector<NSRange> seen;
  NSMutableAttributedString text(plain, blackInFont());
  colourKeywords(text, table, UIColor::systemPinkColor(),
                 [&](const NSTextCheckingResult* match, NSMutableAttributedString&, const UIColor&) {
                   seen.push_back(match->range());
                 });
  return seen;
}

// Texts of the tables' own words glued by what decides a word boundary:
// blanks, line terminators, punctuation, letters of other scripts, combining
// marks, format characters, digits, emoji and unpaired surrogates.
NSString randomText(std::mt19937& random, KeywordTable table, std::size_t pieces) {
  static const std::vector<std::u16string> glue = {u" ",        u"  ",
                                                   u"\n",       u"\r\n",
                                                   u"\t",       u"\u2028",
                                                   u"\u0085",   u".",
                                                   u"(",        u")",
                                                   u"_",        u"é",
                                                   u"e\u0301",  u"\u0301",
                                                   u"\u200d",   u"\u200c",
                                                   u"\u00ad",   u"\u200b",
                                                   u"\uFEFF",   u"7",
                                                   u"x",        u"Ж",
                                                   u"中",       u"😀",
                                                   u"👩\u200d💻", u"\U0001F1EB\U0001F1F7",
                                                   u"\xD83D",   u"\xDE00",
                                                   u"::",       u"=",
                                                   u"-",        u"'",
                                                   u"\u0663",   u"\u05D0"};
  NSString text;
  for (std::size_t i = 0; i < pieces; ++i) {
    if (random() % 3 != 0) {
      const KeywordPair& pair = table[random() % table.size()];
      text += random() % 2 ? pair.source : pair.target;
    } else {
      text += glue[random() % glue.size()];
    }
  }
  return text;
}

TEST(ColourKeywords, TheOneScanFindsWhatThePatternSearchFindsForEveryTable) {
  std::mt19937 random(20261229);
  std::vector<KeywordTable> tables = {swiftTypeNameTable()};
  for (L language : {L::Swift, L::Java, L::Python, L::JavaScript, L::Ruby, L::C, L::CPlusPlus, L::CSharp})
    tables.push_back(keywordTable(language));
  for (KeywordTable table : tables) {
    for (int round = 0; round < 60; ++round) {
      const NSString text = randomText(random, table, 5 + random() % 60);
      const std::vector<NSRange> expected = referenceMatches(text, table);
      const std::vector<NSRange> found = scannedMatches(text, table);
      ASSERT_EQ(found.size(), expected.size()) << show(text);
      for (std::size_t i = 0; i < found.size(); ++i) {
        ASSERT_EQ(found[i].location, expected[i].location) << show(text) << " match " << i;
        ASSERT_EQ(found[i].length, expected[i].length) << show(text) << " match " << i;
      }
    }
  }
}

TEST(ColourKeywords, TheOneScanKeepsEachTargetsMatchesApartAndInOrder) {
  // Overlapping candidates of one target, a target inside another, a target
  // twice in the table, and boundaries passed over marks and format characters.
  const std::vector<KeywordPair> table = {{u"a", u" = "}, {u"b", u"int"}, {u"c", u"in"}, {u"d", u"int"}, {u"e", u"ab"}};
  for (const NSString& text : {NSString(u"x = = = y"), NSString(u"int in int"), NSString(u"int\u0301 in\u200d ab"),
                               NSString(u"\u0301ab ab\u00ad ab_ ab")}) {
    SCOPED_TRACE(show(text));
    const std::vector<NSRange> expected = referenceMatches(text, table);
    const std::vector<NSRange> found = scannedMatches(text, table);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i].location, expected[i].location) << i;
  }
}

}  // namespace
