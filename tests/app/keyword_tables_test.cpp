/*
 * Checks the keyword tables that pair a source word with a target word: one per language, plus the
 * Swift type names. A helper collects them all with a label, and the tests that loop over that
 * list print the label when a check fails. They cover the number of pairs, the sources, and
 * whether each target compiles as a pattern. The remaining tests look at single entries, since the
 * order of the pairs matters as much as their content.
 */
#include "app/KeywordTables.h"

#include <gtest/gtest.h>
#include <unicode/uregex.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Foundation/NSString.h"

namespace {

// Puts a table string on one line for a failure message. The quotes make blanks at the ends
// visible, and a target such as while True: with its line feed and tab prints with \n\t spelled
// out.
std::string show(std::u16string_view text) {
  std::string out;
  // Going byte by byte is enough: in UTF-8 the bytes of a multi-byte character are all 0x80 or
  // above, so none can be taken for a line feed or tab.
  for (char c : pw::toUTF8(text)) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return "\"" + out + "\"";
}

struct NamedTable {
  const char* name;
  KeywordTable table;
};

// The order here must match the expected list in the count test, which compares the two by index.
std::vector<NamedTable> allTables() {
  return {
      {"Swift", keywordTable(SyntaxLanguage::Swift)},
      {"Swift type names", swiftTypeNameTable()},
      {"Java", keywordTable(SyntaxLanguage::Java)},
      {"Python", keywordTable(SyntaxLanguage::Python)},
      {"JavaScript", keywordTable(SyntaxLanguage::JavaScript)},
      {"Ruby", keywordTable(SyntaxLanguage::Ruby)},
      {"C", keywordTable(SyntaxLanguage::C)},
      {"C++", keywordTable(SyntaxLanguage::CPlusPlus)},
      {"C#", keywordTable(SyntaxLanguage::CSharp)},
  };
}

TEST(KeywordTables, EachTableHasItsNumberOfPairs) {
  const struct {
    const char* name;
    std::size_t pairs;
  } expected[] = {
      {"Swift", 101},     {"Swift type names", 33},
      {"Java", 53},       {"Python", 43},
      {"JavaScript", 36}, {"Ruby", 38},
      {"C", 37},          {"C++", 43},
      {"C#", 45},
  };
  const auto tables = allTables();
  // Fatal, because the loop indexes expected with the position in tables: a table added in one
  // place alone would read past the array.
  ASSERT_EQ(tables.size(), std::size(expected));
  for (std::size_t i = 0; i < tables.size(); ++i) {
    EXPECT_STREQ(tables[i].name, expected[i].name);
    EXPECT_EQ(tables[i].table.size(), expected[i].pairs) << tables[i].name;
  }
}

// Replace-all needs a non-empty source, and a map from source to target is
// only the table when no source repeats.
TEST(KeywordTables, SourcesAreNonEmptyAndDistinct) {
  for (const auto& [name, table] : allTables()) {
    // A new set for each table, as a source may occur in several tables: print is in both Python
    // and C. Blanks count, so " let " and "let" are different sources.
    std::set<std::u16string_view> seen;
    for (const auto& pair : table) {
      EXPECT_FALSE(pair.source.empty()) << name;
      EXPECT_TRUE(seen.insert(pair.source).second) << name << ": " << show(pair.source) << " repeats";
    }
  }
}

TEST(KeywordTables, TypeNamesArePairedWithThemselves) {
  for (const auto& pair : swiftTypeNameTable()) EXPECT_EQ(pair.source, pair.target) << show(pair.source);
}

// Each target is coloured through the pattern \b<target>\b, built verbatim.
TEST(KeywordTables, EveryTargetFormsAValidWholeWordPattern) {
  for (const auto& [name, table] : allTables()) {
    for (const auto& pair : table) {
      // The target goes in unescaped, so a metacharacter in it acts as regex syntax and an
      // unbalanced parenthesis would fail to compile. An empty target gives \b\b, which is valid.
      // No text is matched here.
      const std::u16string pattern = u"\\b" + std::u16string(pair.target) + u"\\b";
      // Must be reset for each pattern: ICU calls return without working when they are handed a
      // failed status.
      UErrorCode status = U_ZERO_ERROR;
      UParseError parseError{};
      URegularExpression* regex =
          uregex_open(pattern.data(), static_cast<int32_t>(pattern.size()), 0, &parseError, &status);
      EXPECT_TRUE(U_SUCCESS(status)) << name << ": " << show(pair.target) << ": " << u_errorName(status);
      uregex_close(regex);
    }
  }
}

// Entries at their place in the stored order (numbered from 1): first and last
// rows, keywords with blanks, a line feed and tab, an empty target, and pairs
// whose relative order decides a conversion's result.
TEST(KeywordTables, SpotEntries) {
  const struct {
    SyntaxLanguage language;
    std::size_t number;
    std::u16string_view source;
    std::u16string_view target;
  } cases[] = {
      {SyntaxLanguage::Swift, 1, u"as ", u"as "},
      {SyntaxLanguage::Swift, 12, u"else", u"else"},
      {SyntaxLanguage::Swift, 52, u"byte", u"unsigned char"},
      {SyntaxLanguage::Swift, 54, u"and ", u"&&"},
      {SyntaxLanguage::Swift, 56, u"defined? ", u"nil"},
      {SyntaxLanguage::Swift, 75, u"int ", u"Int "},
      {SyntaxLanguage::Swift, 94, u" final ", u"let "},
      {SyntaxLanguage::Swift, 101, u"IBOutlet weak var", u"IBOutlet weak var"},
      {SyntaxLanguage::Java, 2, u"associatedtyp", u"interface"},
      {SyntaxLanguage::Java, 24, u" let ", u"final "},
      {SyntaxLanguage::Java, 52, u"using", u"import"},
      {SyntaxLanguage::Java, 53, u"using static", u"import static"},
      {SyntaxLanguage::Python, 9, u"deinit", u""},
      {SyntaxLanguage::Python, 10, u"do", u"while True:\n\t"},
      {SyntaxLanguage::Python, 22, u"init", u"__init__"},
      {SyntaxLanguage::Python, 28, u"repeat", u"while True:\n\t"},
      {SyntaxLanguage::Python, 43, u"print", u"print"},
      {SyntaxLanguage::JavaScript, 23, u" let ", u"const"},
      {SyntaxLanguage::JavaScript, 34, u"var", u"let"},
      {SyntaxLanguage::JavaScript, 36, u"print", u"console.log"},
      {SyntaxLanguage::Ruby, 4, u"case", u"when"},
      {SyntaxLanguage::Ruby, 23, u" is ", u"==="},
      {SyntaxLanguage::Ruby, 31, u"switch", u"case"},
      {SyntaxLanguage::Ruby, 38, u"while", u"while"},
      {SyntaxLanguage::C, 23, u" is ", u"=="},
      {SyntaxLanguage::C, 24, u"let", u"const"},
      {SyntaxLanguage::C, 29, u"Self", u"self"},
      {SyntaxLanguage::C, 37, u"print", u"printf"},
      {SyntaxLanguage::CPlusPlus, 1, u"as", u"reinterpret_cast"},
      {SyntaxLanguage::CPlusPlus, 43, u"print", u"std::cout"},
      {SyntaxLanguage::CSharp, 25, u" let ", u"var"},
      {SyntaxLanguage::CSharp, 45, u"print", u"Console.WriteLine"},
  };
  for (const auto& c : cases) {
    const KeywordTable table = keywordTable(c.language);
    ASSERT_LE(c.number, table.size()) << show(c.source);
    // Numbers start at 1 and the table at 0, so entry 12 is table[11]. The check above keeps the
    // index inside the table; a case numbered 0 would wrap around in the subtraction.
    const KeywordPair& pair = table[c.number - 1];
    EXPECT_EQ(pair.source, c.source) << "entry " << c.number << ": " << show(pair.source);
    EXPECT_EQ(pair.target, c.target) << "entry " << c.number << ": " << show(pair.target);
  }
}

TEST(KeywordTables, SwiftTypeNamesFirstAndLast) {
  const KeywordTable names = swiftTypeNameTable();
  // front() and back() are undefined on an empty table, so this check has to be fatal.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front().source, u"UIView");
  EXPECT_EQ(names.back().source, u"NSLayoutConstraint");
}

}  // namespace
