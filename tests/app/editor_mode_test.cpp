// Formatting mode: Edit enters it, Cancel (CrossBt:) discards what it did and
// resets the formatting choices, Done keeps the text as one undo step of both
// histories.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

// Drives the editor screen through taps and slider moves, then compares the text view, the bars
// and panels, and the state held in AppData::shared(). The tests type some text, tap EditBt,
// change formatting in most cases, and leave by Cancel or Done. What was captured before Edit is
// the reference for what must come back or be recorded. The undo history exists twice, in the
// screen and in the shared state, so the tests that leave the mode by Cancel or check Done's
// entries look at both.
const Target kCancel = Target::title("Cancel");
const Target kDone = Target::title("Done");

class EditorMode : public EditorTest {
 protected:
  // The base setup has to run before launch(); the tests then start with an editor already on
  // screen.
  void SetUp() override {
    EditorTest::SetUp();
    launch();
  }

  // Carries the attributes as well as the characters, so comparing two results notices a change of
  // font or underline that documentText() would miss.
  NSAttributedString document() { return editor()->TextEditorView->attributedText(); }

  // Turns the family into its row in Fontarray and calls the table's selection handler directly.
  // An ASSERT ends only this helper: an unknown family fails the test, but the caller carries on.
  void pickFont(const NSString& family) {
    const auto& rows = editor()->Fontarray;
    const auto at = std::find(rows.begin(), rows.end(), family);
    ASSERT_NE(at, rows.end());
    editor()->tableView_didSelectRowAtIndexPath_(editor()->FontTableView.get().get(),
                                                 NSIndexPath::indexPathForRow(at - rows.begin(), 0));
  }

  // The screen is back in typing mode with every panel put away.
  void expectTypingMode() {
    auto& e = *editor();
    EXPECT_FALSE(e.HeaderView->isHidden());
    EXPECT_FALSE(e.EditBt->isHidden());
    EXPECT_TRUE(e.FeatureHeaderView->isHidden());
    EXPECT_TRUE(e.FeatureFooterView->isHidden());
    for (UIView* panel :
         {e.FontView.get().get(), e.ColorView.get().get(), e.TextSizeView.get().get(), e.FontStyleView.get().get()}) {
      EXPECT_TRUE(panel->isHidden());
    }
    for (UIButton* tab :
         {e.FontBt.get().get(), e.ColorBt.get().get(), e.TextSizeBt.get().get(), e.FontStyleBT.get().get()}) {
      EXPECT_FALSE(tab->isSelected());
    }
    EXPECT_EQ(e.TextEditorViewBottom->constant(), 0);
    // Typing mode gives the details line a height of 60; Edit collapses it to 0 and hides it.
    EXPECT_EQ(e.FileDetailsViewHeight->constant(), 60);
    EXPECT_FALSE(e.FileDeatailsView->isHidden());
    EXPECT_TRUE(e.TextEditorView->isEditable());
    EXPECT_FALSE(e.TextEditorView->isFirstResponder());
  }
};

TEST_F(EditorMode, EditShowsTheFormattingBarsAndStopsTyping) {
  typeInDocument("hello");
  // Shown by hand first, so that the later isHidden check proves Edit put it away.
  editor()->StatisticsView->setHidden(false);
  ASSERT_TRUE(h().tap("EditBt"));
  auto& e = *editor();
  EXPECT_FALSE(e.FeatureHeaderView->isHidden());
  EXPECT_FALSE(e.FeatureFooterView->isHidden());
  EXPECT_TRUE(e.HeaderView->isHidden());
  EXPECT_TRUE(e.EditBt->isHidden());
  EXPECT_TRUE(e.StatisticsView->isHidden());
  EXPECT_FALSE(e.TextEditorView->isEditable());
  EXPECT_FALSE(e.TextEditorView->isFirstResponder());
  // Guards the dereference on the next line; Edit must have filled this optional with the text as
  // it stood.
  ASSERT_TRUE(e.AllText);
  EXPECT_EQ(*e.AllText, document());
  EXPECT_EQ(e.FileDetailsViewHeight->constant(), 0);
  EXPECT_TRUE(e.FileDeatailsView->isHidden());
  EXPECT_FALSE(h().type("x"));
  EXPECT_EQ(documentText(), "hello");
}

TEST_F(EditorMode, CancelPutsTheTextAndTheChoicesBack) {
  typeInDocument("hello world");
  const NSAttributedString before = document();
  // Plain auto makes copies here and below. A reference would follow the live history and make the
  // later comparisons pass whatever Cancel did.
  const auto screenHistory = editor()->textHistory;
  const auto sharedHistory = AppData::shared().textHistory;
  const auto captured = AppData::shared().textViewText;
  const NSInteger subtract = AppData::shared().TextHistoryCountSubtract;

  ASSERT_TRUE(h().tap("EditBt"));
  ASSERT_TRUE(h().tap("FontBt"));
  pickFont(u"Georgia");
  // What a swatch tap leaves behind.
  AppData::shared().selectedColorIndex = 5;
  ASSERT_TRUE(h().tap("FontStyleBT"));
  // Covers "hello" only, so Bold is applied to part of the text.
  ASSERT_TRUE(h().select(0, 5));
  ASSERT_TRUE(h().tap("BoldBt"));
  ASSERT_TRUE(h().tap("TextSizeBt"));
  ASSERT_TRUE(h().slide("TextSizeSlider", 30));
  // Without this check the test would also pass if no formatting had been applied at all.
  ASSERT_NE(document(), before);
  ASSERT_TRUE(h().tap(kCancel));

  EXPECT_EQ(document(), before);
  expectTypingMode();
  auto& e = *editor();
  EXPECT_EQ(e.TextSizeSlider->value(), 14);
  EXPECT_TRUE(e.RemoveFontStyleBt->isSelected());
  for (UIButton* b :
       {e.BoldBt.get().get(), e.ItalicBt.get().get(), e.UnderlineBt.get().get(), e.StrikeBT.get().get()}) {
    EXPECT_FALSE(b->isSelected());
  }
  const AppData& shared = AppData::shared();
  EXPECT_EQ(shared.selectedColorIndex, 0);
  // The chosen row is emptied even though fontname still holds Georgia, as checked below.
  EXPECT_FALSE(shared.SelectedFontIndex);
  EXPECT_EQ(shared.textsizeselected, 14);
  EXPECT_TRUE(shared.RemoveStyleBTIsSelected);
  EXPECT_FALSE(shared.BoldBTIsSelected || shared.ItalicBTIsSelected || shared.UnderLineBTIsSelected ||
               shared.StrikeBTIsSelected);
  // Nothing was recorded, and the family picked last stays the chosen font.
  EXPECT_EQ(e.textHistory, screenHistory);
  EXPECT_EQ(shared.textHistory, sharedHistory);
  EXPECT_EQ(shared.textViewText, captured);
  // Cancel leaves this counter alone, whereas Done lowers it.
  EXPECT_EQ(shared.TextHistoryCountSubtract, subtract);
  EXPECT_EQ(pw::toUTF8(e.fontname), "Georgia");
  // Typing goes on where it stopped.
  typeInDocument("!");
  EXPECT_EQ(documentText(), "hello world!");
}

TEST_F(EditorMode, DoneKeepsTheFormattingAsOneUndoStepInBothHistories) {
  typeInDocument("ab");
  const NSAttributedString plain = document();
  ASSERT_TRUE(h().tap("EditBt"));
  ASSERT_TRUE(h().tap("TextSizeBt"));
  ASSERT_TRUE(h().slide("TextSizeSlider", 17.6));
  ASSERT_TRUE(h().tap("FontStyleBT"));
  ASSERT_TRUE(h().select(0, 2));
  ASSERT_TRUE(h().tap("BoldBt"));
  ASSERT_TRUE(h().tap(kDone));

  const NSAttributedString formatted = document();
  // Bold keeps the slider's exact 17.6, so the two changes add up in one font.
  EXPECT_EQ(formatted.attributesAtIndex(0).font, UIFont::boldSystemFontOfSize(17.6f));
  expectTypingMode();
  const AppData& shared = AppData::shared();
  ASSERT_TRUE(shared.textViewText);
  EXPECT_EQ(*shared.textViewText, formatted);
  // The stored size drops the fraction: 17.6 becomes 17, where rounding would give 18.
  EXPECT_EQ(shared.textsizeselected, 17);
  EXPECT_TRUE(shared.BoldBTIsSelected);
  auto& e = *editor();
  // Size and bold were two changes but add one entry after the empty text and "ab". Index 2 is
  // therefore the last of three, which leaves Undo enabled and Redo disabled.
  const std::vector<NSAttributedString> expected{NSAttributedString(), plain, formatted};
  EXPECT_EQ(e.textHistory, expected);
  EXPECT_EQ(e.currentIndex, 2);
  EXPECT_EQ(shared.textHistory, expected);
  EXPECT_EQ(shared.currentIndex, 2);
  EXPECT_EQ(e.textHistorycount, 3);
  EXPECT_TRUE(e.UndoBt->isEnabled());
  EXPECT_FALSE(e.RedoBt->isEnabled());

  // One step back goes from index 2 to index 1, the plain "ab", removing size and bold together.
  ASSERT_TRUE(h().tap("UndoBt"));
  EXPECT_EQ(document(), plain);
}

TEST_F(EditorMode, DoneLowersTheRedoAllowanceDownToOne) {
  typeInDocument("ab");
  struct Case {
    NSInteger before;
    NSInteger after;
  };
  // The result is one less than before but not below 1: 4 gives 3, 2 gives 1, and 1 stays 1.
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{4, 3}}) {
    SCOPED_TRACE(c.before);
    AppData::shared().TextHistoryCountSubtract = c.before;
    // Captured anew in each round, after the counter is set and before Edit, so the comparison
    // covers just this Edit and Done.
    const auto screenHistory = editor()->textHistory;
    const auto sharedHistory = AppData::shared().textHistory;
    ASSERT_TRUE(h().tap("EditBt"));
    ASSERT_TRUE(h().tap(kDone));
    EXPECT_EQ(AppData::shared().TextHistoryCountSubtract, c.after);
    // An unchanged text adds no entry to either history.
    EXPECT_EQ(editor()->textHistory, screenHistory);
    EXPECT_EQ(AppData::shared().textHistory, sharedHistory);
  }
}

TEST_F(EditorMode, DoneInAnEditorThatRestoredTheSharedStateGivesBackItsAllowance) {
  typeInDocument("ab");
  pushEditor();
  // Pins the starting value, so the 1 expected after Done is a real decrease from 2.
  ASSERT_EQ(AppData::shared().TextHistoryCountSubtract, 2);
  ASSERT_TRUE(h().tap("EditBt"));
  ASSERT_TRUE(h().tap("FontStyleBT"));
  ASSERT_TRUE(h().tap("UnderlineBt"));
  ASSERT_TRUE(h().tap(kDone));
  EXPECT_EQ(AppData::shared().TextHistoryCountSubtract, 1);
  // Undo and then Redo reach the underlined text again.
  const NSAttributedString underlined = document();
  ASSERT_TRUE(h().tap("UndoBt"));
  // Shows that the underline did change the text; otherwise the Redo comparison below would prove
  // nothing.
  EXPECT_NE(document(), underlined);
  EXPECT_TRUE(editor()->RedoBt->isEnabled());
  ASSERT_TRUE(h().tap("RedoBt"));
  EXPECT_EQ(document(), underlined);
}

}  // namespace
}  // namespace pw::test
