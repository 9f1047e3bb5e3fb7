// The editor's visual styles: a row tap and a row's select button recolour
// the page's backgrounds, the list's close button whitens them, and nothing
// of the document, its histories or AppData changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ColorText.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

class EditorVisualStyle : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    launch();
    // The list as the More menu's "Visual style" row leaves it.
    editor()->SyntaxOrVisualStyle = 1;
    editor()->SYntaxtOrVisualStyleLbl->setText(u"Visual style");
  }
  // The list covers the page: type first, then open it.
  void openList() { editor()->SyntaxViewBack->setHidden(false); }
  UITableView* list() { return editor()->SyntaxViewTableView.get().get(); }
  NSIndexPath rowNamed(const NSString& name) {
    const auto& styles = editor()->VisualStyleArray;
    for (std::size_t i = 0; i < styles.size(); ++i) {
      if (styles[i].StyleName == name) return NSIndexPath::indexPathForRow(static_cast<NSInteger>(i), 0);
    }
    ADD_FAILURE() << "no style " << pw::toUTF8(name);
    return NSIndexPath::indexPathForRow(0, 0);
  }
  void tapRow(const NSString& name) { editor()->tableView_didSelectRowAtIndexPath_(list(), rowNamed(name)); }
  // The index of the one row marked chosen, or -1 when not exactly one is.
  NSInteger chosenRow() {
    NSInteger chosen = -1;
    const auto& cells = editor()->VisualStyleSelectedArray;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i].isSelected) continue;
      if (chosen != -1) return -1;
      chosen = static_cast<NSInteger>(i);
    }
    return chosen;
  }
  std::vector<std::optional<UIColor>> backgrounds() {
    const auto& e = *editor();
    return {e.TextEditorView->backgroundColor(), e.TextEditorViewBack->backgroundColor(),
            e.FileDeatailsView->backgroundColor(), e.InputTitleTextField->backgroundColor()};
  }
};

TEST_F(EditorVisualStyle, RowTapColoursThePageAndTheTitleAndRecordsNothing) {
  typeInDocument("abc");
  const NSAttributedString text = editor()->TextEditorView->attributedText();
  const auto screenHistory = editor()->textHistory;
  const auto sharedHistory = AppData::shared().textHistory;
  const auto sharedText = AppData::shared().textViewText;
  struct Case {
    const char16_t* name;
    const char16_t* colour;
  };
  const Case cases[] = {{u"Git Hub", u"#FFFFF8"}, {u"Atelier sulphurpool", u"#EEFFFD"}, {u"Default", u"#FFFFFF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(pw::toUTF8(c.name));
    openList();
    tapRow(c.name);
    const UIColor colour = fromHexText(c.colour);
    EXPECT_EQ(backgrounds(), (std::vector<std::optional<UIColor>>(4, colour)));
    EXPECT_EQ(chosenRow(), rowNamed(c.name).row);
    ASSERT_TRUE(editor()->selectedVisualStyleIndexPath);
    EXPECT_EQ(editor()->selectedVisualStyleIndexPath->row, rowNamed(c.name).row);
    EXPECT_TRUE(editor()->SyntaxViewBack->isHidden());
  }
  EXPECT_EQ(editor()->TextEditorView->attributedText(), text);
  EXPECT_EQ(editor()->textHistory, screenHistory);
  EXPECT_EQ(AppData::shared().textHistory, sharedHistory);
  EXPECT_EQ(AppData::shared().textViewText, sharedText);
}

TEST_F(EditorVisualStyle, SelectButtonLeavesTheTitleAndTakesOnlyAChangedDocument) {
  const auto titleBefore = editor()->InputTitleTextField->backgroundColor();
  typeInDocument("abc");
  const auto screenHistory = editor()->textHistory;
  const auto sharedHistory = AppData::shared().textHistory;
  openList();
  editor()->selectVisualStyleRow(rowNamed(u"Git Hub"), list());
  const UIColor colour = fromHexText(u"#FFFFF8");
  EXPECT_EQ(backgrounds(), (std::vector<std::optional<UIColor>>{colour, colour, colour, titleBefore}));
  EXPECT_EQ(chosenRow(), rowNamed(u"Git Hub").row);
  EXPECT_TRUE(editor()->SyntaxViewBack->isHidden());
  EXPECT_EQ(editor()->textHistory, screenHistory);  // unchanged document: no step

  // A document changed by code since the last entry is taken into the
  // screen's own history; AppData still hears nothing.
  editor()->TextEditorView->setText(u"abcd");
  editor()->selectVisualStyleRow(rowNamed(u"Hemisu"), list());
  ASSERT_EQ(editor()->textHistory.size(), screenHistory.size() + 1);
  EXPECT_EQ(editor()->textHistory.back().string(), NSString(u"abcd"));
  EXPECT_EQ(editor()->currentIndex, static_cast<NSInteger>(screenHistory.size()));
  EXPECT_EQ(AppData::shared().textHistory, sharedHistory);
}

TEST_F(EditorVisualStyle, CloseButtonMarksDefaultAndWhitensThePageButNotTheTitle) {
  openList();
  tapRow(u"Tomorrow");
  EXPECT_EQ(chosenRow(), rowNamed(u"Tomorrow").row);
  openList();
  ASSERT_TRUE(h().tap("SyntaxViewCrossBt"));
  const UIColor white = fromHexText(u"#FFFFFF");
  EXPECT_EQ(backgrounds(), (std::vector<std::optional<UIColor>>{white, white, white, fromHexText(u"#FFF2FB")}));
  EXPECT_EQ(chosenRow(), 0);
  ASSERT_TRUE(editor()->selectedVisualStyleIndexPath);
  EXPECT_EQ(editor()->selectedVisualStyleIndexPath->row, rowNamed(u"Tomorrow").row);
}

TEST_F(EditorVisualStyle, ARowTheTableLacksChangesNothing) {
  const auto before = backgrounds();
  openList();
  for (NSInteger row : {NSInteger{-1}, NSInteger{15}}) {
    editor()->didSelectVisualStyleRow(NSIndexPath::indexPathForRow(row, 0), list());
    editor()->selectVisualStyleRow(NSIndexPath::indexPathForRow(row, 0), list());
  }
  EXPECT_EQ(backgrounds(), before);
  EXPECT_EQ(chosenRow(), 0);
  EXPECT_FALSE(editor()->selectedVisualStyleIndexPath);
  EXPECT_FALSE(editor()->SyntaxViewBack->isHidden());
  // A tap on the list closes it whatever the row; such a row styles nothing.
  editor()->tableView_didSelectRowAtIndexPath_(list(), NSIndexPath::indexPathForRow(15, 0));
  EXPECT_EQ(backgrounds(), before);
  EXPECT_FALSE(editor()->selectedVisualStyleIndexPath);
  EXPECT_TRUE(editor()->SyntaxViewBack->isHidden());
}

TEST_F(EditorVisualStyle, ANewEditorStartsWithTheStoryboardBackgrounds) {
  const auto storyboard = backgrounds();
  typeInDocument("abc");
  openList();
  tapRow(u"Git Hub");
  auto next = pushEditor();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(backgrounds(), storyboard);
  EXPECT_EQ(chosenRow(), 0);
  EXPECT_FALSE(next->selectedVisualStyleIndexPath);
  EXPECT_EQ(next->TextEditorView->text(), NSString(u"abc"));  // the text comes through AppData
}

}  // namespace
}  // namespace pw::test
