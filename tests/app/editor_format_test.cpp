// The editor's text formatting in formatting mode: the five style buttons
// over a selection and over the whole text, font families from the font
// list (with the fall-back to the system font), sizes from the text-size
// slider, UTF-16 ranges after an emoji, and the panels' close buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ColorText.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

// Gives the editor a text with known attributes, uses one formatting control and compares the
// result unit by unit, inside and outside the range it should reach. The usual order is launch,
// set the text, open a panel, select, then use the control. Most cases run with a real selection
// and with a bare caret, which stands for the whole text. Tables relaunch between cases, because
// the button flags and the chosen font live in shared state. If Georgia is missing, the helper
// records a failure and goes on with the system font.
UIFont georgia(CGFloat size) {
  auto font = UIFont::fontWithName(u"Georgia", size);
  EXPECT_TRUE(font) << "the catalogue has no Georgia";
  return font.value_or(UIFont::systemFontOfSize(size));
}

// "ab cd ef" in red Georgia 20, thick underline and single strike-through
// throughout: each style button has something to take away.
NSAttributes fixtureAttributes() {
  NSAttributes a;
  a.font = georgia(20);
  // Neither the style buttons nor the fonts may touch the colour, so red shows whether the other
  // attributes were kept.
  a.foregroundColor = UIColor::redColor();
  a.underlineStyle = NSUnderlineStyleThick;
  a.strikethroughStyle = NSUnderlineStyleSingle;
  return a;
}

const NSRange kSelection{3, 2};  // "cd"
const NSRange kCaret{4, 0};      // inside "cd"
// A scroll position other than zero, so a control that replaces the text and loses the user's
// place is noticed.
const CGPoint kOffset{0, 30};

class EditorFormat : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    launch();
  }

  // The document with `text`, in formatting mode with `tab`'s panel open,
  // as the user gets there: type, Edit, the tab.
  void startFormatting(const NSAttributedString& text, const std::string& tab) {
    typeInDocument("x");
    // Set directly, since typing wouldn't give the prepared attributes. It replaces the typed "x"
    // before Edit is tapped, so formatting mode opens on this text.
    editor()->TextEditorView->setAttributedText(text);
    ASSERT_TRUE(h().tap("EditBt"));
    ASSERT_TRUE(h().tap(tab));
  }

  // A fresh app for each case of a table.
  void relaunch() {
    h_.reset();
    resetSharedEditorState();
    launch();
  }

  NSAttributedString document() { return editor()->TextEditorView->attributedText(); }
  NSRange selection() { return editor()->TextEditorView->selectedRange(); }
  void tapFontRow(NSInteger row) {
    // Calls the table's handler itself, which allows rows that no tap could reach, such as -1 or
    // one past the end.
    editor()->tableView_didSelectRowAtIndexPath_(editor()->FontTableView.get().get(),
                                                 NSIndexPath::indexPathForRow(row, 0));
  }
  NSInteger fontRow(const NSString& family) {
    const auto& rows = editor()->Fontarray;
    // An unknown family records a failure and returns the size of the list, which is no valid row.
    const auto at = std::find(rows.begin(), rows.end(), family);
    EXPECT_NE(at, rows.end());
    return at - rows.begin();
  }
};

// What one style button must leave behind: the attributes over its scope, the selection in both
// situations, and the one flag that is set.
struct StyleCase {
  const char* button;
  UIFont font;  // over the scope
  // No value means the attribute must be absent.
  std::optional<NSInteger> underline;
  std::optional<NSInteger> strike;
  NSRange afterSelection;  // the selection after, when a selection was formatted
  NSRange afterCaret;      // the same, when a bare caret formatted the whole text
  // A pointer to the member, so the test can go through the flags of the group and expect just
  // this one to be true.
  bool AppData::*flag;
};

TEST_F(EditorFormat, EachStyleButtonReplacesTheOtherStylesOverItsScope) {
  // No family has been picked after a relaunch, so the buttons work from the system font at 14,
  // not from the text's own Georgia 20.
  const UIFont plain = UIFont::systemFontOfSize(14);
  // "ab cd ef" has 8 units: {8, 0} is a caret after the last one, {0, 8} the whole text selected.
  const NSRange end{8, 0};
  const NSRange all{0, 8};
  // The selection afterwards differs by button. Removing the style and italic leave it as it was;
  // bold and underline put the caret at the end, or select everything if there was only a caret;
  // strike-through ends with the caret at the end in both situations.
  const StyleCase cases[] = {
      {"RemoveFontStyleBt", plain, {}, {}, kSelection, kCaret, &AppData::RemoveStyleBTIsSelected},
      {"BoldBt", UIFont::boldSystemFontOfSize(14), {}, {}, end, all, &AppData::BoldBTIsSelected},
      {"ItalicBt", UIFont::italicSystemFontOfSize(14), {}, {}, kSelection, kCaret, &AppData::ItalicBTIsSelected},
      {"UnderlineBt", plain, NSUnderlineStyleSingle, {}, end, all, &AppData::UnderLineBTIsSelected},
      {"StrikeBT", plain, {}, NSUnderlineStyleSingle, end, end, &AppData::StrikeBTIsSelected},
  };
  const NSAttributes original = fixtureAttributes();
  for (const auto& c : cases) {
    for (const NSRange pick : {kSelection, kCaret}) {
      SCOPED_TRACE(std::string(c.button) + (pick.length ? " on the selection" : " with a bare caret"));
      relaunch();
      startFormatting(NSAttributedString(u"ab cd ef", original), "FontStyleBT");
      editor()->TextEditorView->setContentOffset(kOffset);
      // Read after the set-up, because typing may add entries of its own; only the button's effect
      // is measured.
      const auto entries = editor()->textHistory.size();
      ASSERT_TRUE(h().select(pick.location, pick.length));
      ASSERT_TRUE(h().tap(c.button));

      const NSAttributedString result = document();
      ASSERT_EQ(pw::toUTF8(result.string()), "ab cd ef");
      const NSRange scope = pick.length ? kSelection : all;
      for (NSInteger i = 0; i < result.length(); ++i) {
        SCOPED_TRACE(i);
        const NSAttributes at = result.attributesAtIndex(i);
        // NSMaxRange is the first unit after the range: for {3, 2} it is 5, so units 3 and 4 are
        // in scope and 0 to 2 and 5 to 7 must keep each original attribute.
        if (i < scope.location || i >= NSMaxRange(scope)) {
          EXPECT_EQ(at, original);
          continue;
        }
        EXPECT_EQ(at.font, c.font);
        EXPECT_EQ(at.underlineStyle, c.underline);
        EXPECT_EQ(at.strikethroughStyle, c.strike);
        EXPECT_EQ(at.foregroundColor, UIColor::redColor());
      }
      EXPECT_EQ(selection(), pick.length ? c.afterSelection : c.afterCaret);
      EXPECT_EQ(editor()->TextEditorView->contentOffset(), kOffset);

      // One button of the group is selected, and AppData says which.
      const AppData& shared = AppData::shared();
      for (const char* other : {"RemoveFontStyleBt", "BoldBt", "ItalicBt", "UnderlineBt", "StrikeBT"}) {
        EXPECT_EQ(h().outlet<UIButton>(other)->isSelected(), std::string(other) == c.button) << other;
      }
      for (bool AppData::*f :
           {&AppData::RemoveStyleBTIsSelected, &AppData::BoldBTIsSelected, &AppData::ItalicBTIsSelected,
            &AppData::UnderLineBTIsSelected, &AppData::StrikeBTIsSelected}) {
        // Member pointers compare equal only for the same member, so this expects true for the
        // pressed button's flag and false for the other four.
        EXPECT_EQ(shared.*f, f == c.flag);
      }
      // Formatting records nothing until Done.
      EXPECT_EQ(editor()->textHistory.size(), entries);
    }
  }
}

TEST_F(EditorFormat, AnEmptyTextStaysEmptyUnderEveryButton) {
  // Actions are sent instead of tapped, so the handlers run on the empty text whether or not the
  // buttons are enabled.
  ASSERT_TRUE(pw::sendAction(editor(), "EditBt:", editor()->EditBt.get()));
  // These are action names, and some are spelled unlike the outlets: "UnderLineBt:" belongs to
  // UnderlineBt and "StrikeBt:" to StrikeBT.
  for (const char* selector : {"RemoveFontStyleBt:", "BoldBt:", "ItalicBt:", "UnderLineBt:", "StrikeBt:"}) {
    SCOPED_TRACE(selector);
    ASSERT_TRUE(pw::sendAction(editor(), selector, editor()->BoldBt.get()));
    EXPECT_EQ(document().length(), 0);
    EXPECT_EQ(selection(), (NSRange{0, 0}));
  }
}

TEST_F(EditorFormat, AFontRowSetsItsFamilyAtTheRoundedSizeOrFallsBackToTheSystemFont) {
  struct FontCase {
    NSString family;
    bool exists;
  };
  const FontCase cases[] = {{u"Georgia", true}, {u"No Such Family", false}};
  for (const auto& c : cases) {
    for (const NSRange pick : {kSelection, kCaret}) {
      SCOPED_TRACE(pw::toUTF8(c.family) + (pick.length ? " on the selection" : " with a bare caret"));
      relaunch();
      // Has to follow the relaunch, which gives a new editor with its own list. The added family
      // has a row to tap but no font behind it, which leads to the fall-back.
      if (!c.exists) editor()->Fontarray.push_back(c.family);
      const NSInteger row = fontRow(c.family);
      // Halfway between two sizes, so the rounded 15 of a font row and the unrounded 14.5 of a
      // style button can be told apart.
      editor()->TextSizeSlider->setValue(14.5f);
      startFormatting(NSAttributedString(u"ab cd ef", fixtureAttributes()), "FontBt");
      editor()->TextEditorView->setContentOffset(kOffset);
      ASSERT_TRUE(h().select(pick.location, pick.length));
      tapFontRow(row);

      // A family from the list takes the slider's size rounded, halves up.
      const UIFont expected = c.exists ? georgia(15) : UIFont::systemFontOfSize(15);
      const NSRange scope = pick.length ? kSelection : NSRange{0, 8};
      const NSAttributedString result = document();
      for (NSInteger i = 0; i < result.length(); ++i) {
        const bool inside = i >= scope.location && i < NSMaxRange(scope);
        EXPECT_EQ(result.attributesAtIndex(i).font, inside ? expected : georgia(20)) << i;
        // Unlike the style buttons, a font row leaves the underline in place.
        EXPECT_EQ(result.attributesAtIndex(i).underlineStyle, NSUnderlineStyleThick) << i;
      }
      // A bare caret becomes a selection of the whole text here, while a real selection stays.
      EXPECT_EQ(selection(), pick.length ? kSelection : (NSRange{0, 8}));
      EXPECT_EQ(editor()->TextEditorView->contentOffset(), kOffset);
      // The name is kept even if no such font exists; the fall-back affects the font in the text,
      // not the recorded choice.
      EXPECT_EQ(pw::toUTF8(editor()->fontname), pw::toUTF8(c.family));
      EXPECT_EQ(AppData::shared().SelectedFontIndex, row);

      // The picked family is the chosen font of the style buttons, at the
      // slider's size without rounding; bold and italic use the system font.
      ASSERT_TRUE(h().tap("FontStyleBT"));
      ASSERT_TRUE(h().select(0, 8));
      ASSERT_TRUE(h().tap("UnderlineBt"));
      EXPECT_EQ(document().attributesAtIndex(0).font, c.exists ? georgia(14.5) : UIFont::systemFontOfSize(14.5));
      // Underline left a bare caret at the end, so the text is selected again before the next
      // button.
      ASSERT_TRUE(h().select(0, 8));
      ASSERT_TRUE(h().tap("BoldBt"));
      EXPECT_EQ(document().attributesAtIndex(0).font, UIFont::boldSystemFontOfSize(14.5));
    }
  }
}

TEST_F(EditorFormat, AFontRowOutsideTheListChangesNothing) {
  startFormatting(NSAttributedString(u"ab", fixtureAttributes()), "FontBt");
  const NSAttributedString before = document();
  // The first index past the list and the one before it: both bounds are checked.
  tapFontRow(static_cast<NSInteger>(editor()->Fontarray.size()));
  tapFontRow(-1);
  EXPECT_EQ(document(), before);
  EXPECT_TRUE(editor()->fontname.empty());
  EXPECT_FALSE(AppData::shared().SelectedFontIndex);
}

TEST_F(EditorFormat, TheSizeSliderOnASelectionSetsTheChosenFontThereOnly) {
  startFormatting(NSAttributedString(u"ab cd ef", fixtureAttributes()), "TextSizeBt");
  // Names the chosen font without tapping a row, so the text still has its Georgia 20 until the
  // slider moves.
  editor()->fontname = u"Georgia";
  editor()->TextEditorView->setContentOffset(kOffset);
  ASSERT_TRUE(h().select(kSelection.location, kSelection.length));
  ASSERT_TRUE(h().slide("TextSizeSlider", 30));
  const NSAttributedString result = document();
  NSAttributes resized = fixtureAttributes();
  resized.font = georgia(30);
  for (NSInteger i = 0; i < result.length(); ++i) {
    const bool inside = i >= kSelection.location && i < NSMaxRange(kSelection);
    // Whole attribute sets are compared, so colour, underline and strike-through must survive the
    // new size: units 3 and 4 get Georgia 30, the others stay at 20.
    EXPECT_EQ(result.attributesAtIndex(i), inside ? resized : fixtureAttributes()) << i;
  }
  EXPECT_EQ(selection(), kSelection);
  EXPECT_EQ(editor()->TextEditorView->contentOffset(), kOffset);
  EXPECT_FALSE(editor()->TextSizeView->isHidden());
}

TEST_F(EditorFormat, TheSizeSliderWithABareCaretSetsTheSystemFontOverTheWholeText) {
  startFormatting(NSAttributedString(u"ab cd ef", fixtureAttributes()), "TextSizeBt");
  // A chosen family that must have no effect here: without a selection the slider goes to the
  // system font, so Georgia 30 would fail below.
  editor()->fontname = u"Georgia";
  ASSERT_TRUE(h().select(kCaret.location, kCaret.length));
  ASSERT_TRUE(h().slide("TextSizeSlider", 30));
  NSAttributes resized = fixtureAttributes();
  resized.font = UIFont::systemFontOfSize(30);
  const NSAttributedString result = document();
  for (NSInteger i = 0; i < result.length(); ++i) EXPECT_EQ(result.attributesAtIndex(i), resized) << i;
  // The caret stays at 4, whereas a font row would have selected the whole text.
  EXPECT_EQ(selection(), kCaret);
}

TEST_F(EditorFormat, TheSizeSliderStaysWithinAPositiveRange) {
  auto slider = editor()->TextSizeSlider.get();
  // The slider's value becomes a font size, so its lower end has to be above zero.
  EXPECT_GT(slider->minimumValue(), 0);
  EXPECT_LT(slider->maximumValue(), 1000);
  EXPECT_LT(slider->minimumValue(), slider->maximumValue());
  startFormatting(NSAttributedString(u"ab", fixtureAttributes()), "TextSizeBt");
  for (double asked : {0.0, -5.0, 1e9}) {
    SCOPED_TRACE(asked);
    ASSERT_TRUE(h().slide("TextSizeSlider", asked));
    // Requests outside the range end at the nearer limit: 0 and -5 give the minimum, 1e9 the
    // maximum.
    const CGFloat size = asked > 0 ? slider->maximumValue() : slider->minimumValue();
    EXPECT_EQ(document().attributesAtIndex(0).font, UIFont::systemFontOfSize(size));
  }
}

TEST_F(EditorFormat, RangesCountUtf16UnitsAfterAnEmoji) {
  // U+1F600 takes two units: "ab" starts at 3.
  startFormatting(NSAttributedString(u"\U0001F600 ab cd", NSAttributes{}), "FontStyleBT");
  // The emoji is units 0 and 1, the space unit 2, "ab" units 3 and 4. Counted in whole characters,
  // {3, 2} would be "b" and the space after it, and the runs below would not match.
  ASSERT_TRUE(h().select(3, 2));
  ASSERT_TRUE(h().tap("BoldBt"));
  const HarnessResult runs = h().text();
  ASSERT_TRUE(runs);
  ASSERT_GE(runs.lines.size(), 4u);
  // The text was set without a font, so the runs on both sides of the bold one must still report
  // none. Only the start of the line is compared; what follows may vary.
  EXPECT_EQ(runs.lines[1].rfind("{0, 3} font none", 0), 0u) << runs.lines[1];
  EXPECT_EQ(runs.lines[2].rfind("{3, 2} font .SFUI-Semibold 14.0", 0), 0u) << runs.lines[2];
  EXPECT_EQ(runs.lines[3].rfind("{5, 3} font none", 0), 0u) << runs.lines[3];
}

TEST_F(EditorFormat, EachPanelCloseButtonPutsThePanelsAwayAndStaysInFormattingMode) {
  startFormatting(NSAttributedString(u"ab"), "FontStyleBT");
  for (const char* close : {"TextSizeCrossBt:", "ColorCrossBt:", "FontCrossBt:", "StyleCrossBt:"}) {
    SCOPED_TRACE(close);
    // Opened again on each pass, since the close before it put the panel away. Each close action
    // is sent with the colour panel open, so it must close more than its own panel.
    ASSERT_TRUE(h().tap("ColorBt"));
    // Shows that the panel really moved the text's bottom edge; without it, the zero expected
    // after closing would prove nothing.
    ASSERT_NE(editor()->TextEditorViewBottom->constant(), 0);
    ASSERT_TRUE(pw::sendAction(editor(), close, editor()->ColorBt.get()));
    auto& e = *editor();
    for (UIView* panel :
         {e.FontView.get().get(), e.ColorView.get().get(), e.TextSizeView.get().get(), e.FontStyleView.get().get()}) {
      EXPECT_TRUE(panel->isHidden());
    }
    for (UIButton* tab :
         {e.FontBt.get().get(), e.ColorBt.get().get(), e.TextSizeBt.get().get(), e.FontStyleBT.get().get()}) {
      EXPECT_FALSE(tab->isSelected());
    }
    EXPECT_EQ(e.TextEditorViewBottom->constant(), 0);
    // The header and footer of formatting mode still show: closing a panel doesn't leave the mode
    // as Done would.
    EXPECT_FALSE(e.FeatureHeaderView->isHidden());
    EXPECT_FALSE(e.FeatureFooterView->isHidden());
  }
}

}  // namespace
}  // namespace pw::test
