// The editor's language list: conversions through the screen, the plain-text
// reset, the two ways of choosing a row and the list's close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ColorText.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

// The text with its coloured runs marked: <pink>, [purple]; black bare, any
// other colour ?(...).
std::string marked(const NSAttributedString& text) {
  std::string out;
  // Ranges count UTF-16 units, so each run is cut from the UTF-16 string and converted afterwards;
  // offsets into UTF-8 would be wrong after the first non-ASCII character.
  const NSString plain = text.string();
  text.enumerateAttributesInRange({0, text.length()}, [&](const NSAttributes& attributes, NSRange range, bool*) {
    const std::string run = pw::toUTF8(plain.substr(range.location, range.length));
    // A run without a colour is treated as clear and so shows as ?(...), which keeps it from
    // passing for black.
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

std::vector<bool> marks(const std::vector<CellData>& cells) {
  std::vector<bool> out;
  for (const auto& c : cells) out.push_back(c.isSelected);
  return out;
}

// Row `chosen` of nine marked chosen (isSelected false).
std::vector<bool> chosenRow(int chosen) {
  // With chosen = 3 the result is true everywhere but at index 3. The argument must lie in 0 to 8,
  // because operator[] does not check it.
  std::vector<bool> out(9, true);
  out[static_cast<std::size_t>(chosen)] = false;
  return out;
}

class EditorSyntax : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    launch();
    // Converted text takes its font size from this slider, so the font checks below rely on 17.5.
    editor()->TextSizeSlider->setValue(17.5f);
  }
  void setDocument(const NSAttributedString& text) { editor()->TextEditorView->setAttributedText(text); }
  NSAttributedString document() { return editor()->TextEditorView->attributedText(); }
  UITableView* list() { return editor()->SyntaxViewTableView.get().get(); }
  void tapRow(NSInteger row) {
    editor()->tableView_didSelectRowAtIndexPath_(list(), NSIndexPath::indexPathForRow(row, 0));
  }
  // Prepares what the close button works from: the heading decides which list it treats as open,
  // and AllText is the snapshot it restores for the language list. Call it before converting, or
  // the snapshot would already hold the converted text.
  void openList(const NSString& heading) {
    editor()->SYntaxtOrVisualStyleLbl->setText(heading);
    editor()->AllText = document();
    editor()->SyntaxViewBack->setHidden(false);
  }
};

struct RowCase {
  NSInteger row;
  const char16_t* input;
  const char* expected;
};

TEST_F(EditorSyntax, RowTapConvertsAndRecordsInBothHistories) {
  // The inputs tell the languages apart. Row 2 rewrites "func" even inside "function", which gives
  // "voidtion"; in row 6 the blanks around "is" belong to the match, so "a is b" becomes "a==b".
  const RowCase cases[] = {
      {1, u"print(x)", "[print](x)"},          {2, u"function", "voidtion"}, {3, u"x = nil", "x = <None>"},
      {4, u"var x = nil", "<let> x = <null>"}, {6, u"a is b", "a<==>b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    setDocument(NSAttributedString(c.input));
    // The previous tap closed the list; showing it again makes the hidden check below meaningful
    // for each row.
    editor()->SyntaxViewBack->setHidden(false);
    tapRow(c.row);
    const NSAttributedString result = document();
    EXPECT_EQ(marked(result), c.expected);
    EXPECT_TRUE(editor()->SyntaxViewBack->isHidden());
    EXPECT_EQ(marks(editor()->SyntaxSelectedArray), chosenRow(static_cast<int>(c.row)));
    ASSERT_TRUE(editor()->selectedSyntaxIndexPath);
    EXPECT_EQ(editor()->selectedSyntaxIndexPath->row, c.row);
    ASSERT_TRUE(AppData::shared().textViewText);
    EXPECT_EQ(*AppData::shared().textViewText, result);
    // The converted text must be the entry at the current index of the screen's history, and below
    // of the shared one too.
    EXPECT_EQ(editor()->textHistory.at(static_cast<std::size_t>(editor()->currentIndex)), result);
    const AppData& shared = AppData::shared();
    EXPECT_EQ(shared.textHistory.at(static_cast<std::size_t>(shared.currentIndex)), result);
    EXPECT_EQ(editor()->textHistorycount, static_cast<NSInteger>(editor()->textHistory.size()));
    // Compared with the size of the screen's history on purpose: this also requires both histories
    // to have the same length.
    EXPECT_EQ(shared.textHistorycount, static_cast<NSInteger>(editor()->textHistory.size()));
  }
}

TEST_F(EditorSyntax, SelectButtonConvertsWithoutRecording) {
  typeInDocument("x = nil");
  // These are copies, taken after typing has made its own entries, so the comparisons below see
  // only what the select button does.
  const auto screenHistory = editor()->textHistory;
  const auto sharedHistory = AppData::shared().textHistory;
  const auto saved = AppData::shared().textViewText;
  editor()->selectSyntaxRow(NSIndexPath::indexPathForRow(3, 0), list());
  EXPECT_EQ(marked(document()), "x = <None>");
  EXPECT_TRUE(editor()->SyntaxViewBack->isHidden());
  EXPECT_EQ(marks(editor()->SyntaxSelectedArray), chosenRow(3));
  // The document on screen is converted by now, while both histories and the shared text must
  // still hold what typing left.
  EXPECT_EQ(editor()->textHistory, screenHistory);
  EXPECT_EQ(AppData::shared().textHistory, sharedHistory);
  EXPECT_EQ(AppData::shared().textViewText, saved);
}

TEST_F(EditorSyntax, ConvertedTextIsBlackInTheChosenFontAtTheSliderSize) {
  const auto families = UIFont::familyNames();
  ASSERT_FALSE(families.empty());
  struct FontCase {
    NSString name;
    std::optional<UIFont> expected;
  };
  // An empty name and an unknown one both fall back to the system font; the first installed family
  // stands for a name that resolves.
  const FontCase cases[] = {
      {u"", UIFont::systemFontOfSize(17.5)},
      {u"No Such Font", UIFont::systemFontOfSize(17.5)},
      {families.front(), UIFont::fontWithName(families.front(), 17.5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(pw::toUTF8(c.name));
    // Font lookup can come back empty, and an empty expected value could match a missing font, so
    // it is ruled out first.
    ASSERT_TRUE(c.expected);
    editor()->fontname = c.name;
    // The last round turned "nil" into "None", so each font starts from fresh source text.
    setDocument(NSAttributedString(u"x = nil"));
    editor()->applyPythonSyntax();
    const NSAttributes first = document().attributesAtIndex(0);
    // The two attributes are the font and the foreground colour; nothing else may remain on the
    // text.
    EXPECT_EQ(first.count(), 2);
    EXPECT_EQ(first.font, c.expected);
  }
}

TEST_F(EditorSyntax, EmptyDocumentStaysAsItIs) {
  setDocument(NSAttributedString(u""));
  // Read back from the view instead of reusing the input, so only a change made by the conversion
  // can fail the comparison.
  const NSAttributedString before = document();
  editor()->applySwiftSyntax();
  EXPECT_EQ(document(), before);
  EXPECT_EQ(document().length(), 0);
}

TEST_F(EditorSyntax, PlainTextKeepsWordsAndUnderline) {
  NSAttributes red;
  red.foregroundColor = UIColor::redColor();
  red.underlineStyle = NSUnderlineStyleSingle;
  // "var " takes indexes 0 to 3 and has no attributes; "nil" starts at 4, red and underlined. Both
  // are words that other rows would rewrite.
  NSMutableAttributedString text(NSAttributedString(u"var "));
  text.appendAttributedString(NSAttributedString(u"nil", red));
  setDocument(text);
  tapRow(0);
  const NSAttributedString result = document();
  EXPECT_EQ(pw::toUTF8(result.string()), "var nil");
  // Bare output means every run is now black, so the red is gone although the underline survives.
  EXPECT_EQ(marked(result), "var nil");
  const NSAttributes underlined = result.attributesAtIndex(4);
  EXPECT_EQ(underlined.underlineStyle, NSUnderlineStyleSingle);
  EXPECT_EQ(underlined.font, UIFont::systemFontOfSize(17.5));
  // A missing underline and an explicit zero are both accepted.
  EXPECT_FALSE(result.attributesAtIndex(0).underlineStyle.value_or(0));
  EXPECT_EQ(marks(editor()->SyntaxSelectedArray), chosenRow(0));
}

TEST_F(EditorSyntax, CloseOnTheLanguageListRestoresTheSnapshotAndMarksPlainText) {
  setDocument(NSAttributedString(u"x = nil"));
  openList(u"syntax");
  editor()->selectSyntaxRow(NSIndexPath::indexPathForRow(3, 0), list());
  // Selecting the row closed the list, so it is reopened for the close button to act on.
  editor()->SyntaxViewBack->setHidden(false);
  const auto chosen = editor()->selectedSyntaxIndexPath;
  ASSERT_TRUE(pw::sendAction(editor(), "SyntaxViewCrossBt:", editor()->SyntaxViewCrossBt.get()));
  EXPECT_TRUE(editor()->SyntaxViewBack->isHidden());
  EXPECT_EQ(document(), *editor()->AllText);
  EXPECT_EQ(pw::toUTF8(document().string()), "x = nil");
  EXPECT_EQ(marks(editor()->SyntaxSelectedArray), chosenRow(0));
  // Closing moves the mark to row 0 but leaves the index path at row 3, so after this the two
  // disagree and the path does not tell which row is marked.
  EXPECT_EQ(editor()->selectedSyntaxIndexPath, chosen);
}

TEST_F(EditorSyntax, CloseOnTheStyleListWhitensTheBackgrounds) {
  setDocument(NSAttributedString(u"x = nil"));
  openList(u"Visual style");
  // Every row starts as not chosen, so a false at index 0 afterwards can only come from the close
  // button.
  editor()->VisualStyleSelectedArray.assign(static_cast<std::size_t>(editor()->VisualStylenumberOfCells), {true});
  ASSERT_TRUE(pw::sendAction(editor(), "SyntaxViewCrossBt:", editor()->SyntaxViewCrossBt.get()));
  EXPECT_TRUE(editor()->SyntaxViewBack->isHidden());
  const UIColor white = fromHexText(u"#FFFFFF");
  EXPECT_EQ(editor()->TextEditorView->backgroundColor(), white);
  EXPECT_EQ(editor()->TextEditorViewBack->backgroundColor(), white);
  EXPECT_EQ(editor()->FileDeatailsView->backgroundColor(), white);
  // The marks must be replaced or updated in place; appending a new set would change the size.
  EXPECT_EQ(editor()->VisualStyleSelectedArray.size(), static_cast<std::size_t>(editor()->VisualStylenumberOfCells));
  ASSERT_FALSE(editor()->VisualStyleSelectedArray.empty());
  EXPECT_FALSE(editor()->VisualStyleSelectedArray[0].isSelected);
  // The document stays.
  EXPECT_EQ(pw::toUTF8(document().string()), "x = nil");
}

}  // namespace
}  // namespace pw::test
