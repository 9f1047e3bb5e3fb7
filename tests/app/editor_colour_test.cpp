// The editor's colour panel on the device: the swatch grid with its mark,
// the system colour picker from OS 14, the colour sheet below OS 14 with its
// alpha, and what each of them does to the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ColorText.h"
#include "platform/UIKit/UIWindow.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

// Drives the colour panel as a user would and then reads the attributes of the document. A swatch,
// the system picker and the colour sheet each follow their own rule for a caret and a selection: a
// swatch or the sheet colours the whole text at a caret, the system picker leaves it alone. The
// chosen swatch is remembered in shared application data, while the sheet keeps its colour in the
// editor. Every test begins with start(), which discards any earlier launch and sets the editor
// the other helpers read.
class EditorColour : public EditorTest {
 protected:
  // The document's text, typed, then the colour panel opened from the tab
  // bar of formatting mode.
  void start(DeviceConfig config, const std::string& text) {
    // Loops call start() once per row, so the old harness goes first and the shared state is reset
    // before the next launch; otherwise a swatch chosen in one row would be marked in the next.
    h_.reset();
    resetSharedEditorState();
    launch(std::move(config));
    ed = editor();
    typeInDocument(text);
    // Formatting mode is not entered by touch; showing its footer directly is enough to make the
    // colour tab tappable.
    ed->FeatureFooterView->setHidden(false);
    ASSERT_TRUE(h().tap("ColorBt"));
  }

  // The editor under test; the top screen is the picker while one shows.
  Ref<TextEditViewController> ed;

  NSAttributedString document() { return ed->TextEditorView->attributedText(); }
  NSAttributes at(NSInteger index) { return document().attributesAtIndex(index); }
  UICollectionView* grid() { return ed->ColorCollectionView.get().get(); }
  // The font a swatch or the sheet should apply: the editor's font name at the slider's size, or
  // the system font at that size when the name is unknown.
  UIFont chosenFont() {
    const auto size = static_cast<CGFloat>(ed->TextSizeSlider->value());
    return UIFont::fontWithName(ed->fontname, size).value_or(UIFont::systemFontOfSize(size));
  }
  // Parses the swatch's text with the same function the app offers, and at() throws for a row
  // beyond the array.
  UIColor swatch(std::size_t row) { return fromHexText(ed->ColorArray.at(row)); }

  // The rows whose cell, as the data source makes it, shows the mark.
  std::vector<NSInteger> markedRows() {
    std::vector<NSInteger> rows;
    // Asks the data source for each row instead of reading the cells on screen, so rows scrolled
    // out of view are checked as well.
    for (NSInteger r = 0; r < grid()->numberOfItemsInSection(0); ++r) {
      auto cell = std::dynamic_pointer_cast<ColorCollectionViewCell>(
          ed->collectionView_cellForItemAtIndexPath_(grid(), NSIndexPath::indexPathForItem(r, 0)));
      if (cell && !cell->ColorIndicator->isHidden()) rows.push_back(r);
    }
    return rows;
  }
};

TEST_F(EditorColour, GridHasTheTwentySixSwatchesSizedByDeviceClass) {
  struct SizeCase {
    const char* device;
    CGSize item;
    CGFloat swatchHeight;
  };
  const SizeCase cases[] = {{"small", {20, 55}, 40}, {"phone", {25, 65}, 50}, {"pad", {25, 65}, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    start({.device = c.device}, "Hello");
    ASSERT_EQ(grid()->numberOfItemsInSection(0), 26);
    for (NSInteger r = 0; r < 26; ++r) {
      const NSIndexPath path = NSIndexPath::indexPathForItem(r, 0);
      EXPECT_EQ(grid()->frameForItemAtIndexPath(path).size, c.item) << r;
      auto cell =
          std::dynamic_pointer_cast<ColorCollectionViewCell>(ed->collectionView_cellForItemAtIndexPath_(grid(), path));
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->FontColorView->backgroundColor(), swatch(static_cast<std::size_t>(r))) << r;
      EXPECT_EQ(cell->FontColorViewHeight->constant(), c.swatchHeight) << r;
    }
    // After a fresh start exactly one row is marked, the first.
    EXPECT_EQ(markedRows(), std::vector<NSInteger>{0});
  }
}

TEST_F(EditorColour, SwatchAtACaretColoursTheWholeTextInTheChosenFontAndSelectsIt) {
  start({}, "Hello world");
  const auto families = UIFont::familyNames();
  ASSERT_FALSE(families.empty());
  ed->fontname = families.front();
  // 17.5 is exact in a float, so widening the slider's value loses nothing and the font can be
  // compared for equality below.
  ed->TextSizeSlider->setValue(17.5f);
  ASSERT_EQ(ed->TextEditorView->selectedRange().length, 0);

  // The last swatch lies beyond the grid's edge: the device scrolls to it.
  ASSERT_TRUE(h().item("ColorCollectionView", 25));
  const NSAttributedString text = document();
  NSRange run{};
  const NSAttributes first = text.attributesAtIndex(0, &run);
  // The run is the stretch over which all attributes are equal. Its covering the full length
  // proves one colour and one font everywhere, not just at the first character.
  EXPECT_EQ(run, (NSRange{0, text.length()}));
  EXPECT_EQ(first.foregroundColor, swatch(25));
  EXPECT_EQ(first.font, UIFont::fontWithName(families.front(), 17.5));
  EXPECT_EQ(ed->TextEditorView->selectedRange(), (NSRange{0, text.length()}));
  EXPECT_EQ(AppData::shared().selectedColorIndex, 25);
}

TEST_F(EditorColour, SwatchOnASelectionColoursExactlyItsCharacters) {
  struct SelectionCase {
    NSRange selection;  // UTF-16 units; the emoji takes two
    const char* what;
  };
  // The text is seven units long: the emoji at 0 and 1, "ab" at 2 and 3, the space at 4, "cd" at 5
  // and 6. So {2, 2} is "ab" and {4, 3} is " cd", ending exactly at the end of the text.
  const SelectionCase cases[] = {{{2, 2}, "after the emoji"}, {{0, 2}, "the emoji itself"}, {{4, 3}, "at the end"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The literal is split because a hex escape takes in every hex digit after it; written
    // together, the "ab" would become part of the last escape.
    start({},
          "\xF0\x9F\x98\x80"
          "ab cd");
    const NSAttributedString before = document();
    // A scroll position other than zero, so that a jump to the top while the text is replaced
    // would show.
    ed->TextEditorView->setContentOffset({0, 12});
    ASSERT_TRUE(h().select(static_cast<long long>(c.selection.location), static_cast<long long>(c.selection.length)));
    ASSERT_TRUE(h().item("ColorCollectionView", 7));
    for (NSInteger i = 0; i < before.length(); ++i) {
      if (NSLocationInRange(i, c.selection)) {
        EXPECT_EQ(at(i).foregroundColor, swatch(7)) << i;
        EXPECT_EQ(at(i).font, chosenFont()) << i;
      } else {
        // Outside the selection all attributes have to be unchanged, not only the colour.
        EXPECT_EQ(at(i), before.attributesAtIndex(i)) << i;
      }
    }
    EXPECT_EQ(document().string(), before.string());
    EXPECT_EQ(ed->TextEditorView->selectedRange(), c.selection);
    EXPECT_EQ(ed->TextEditorView->contentOffset(), (CGPoint{0, 12}));
  }
}

TEST_F(EditorColour, MarkMovesWithEachSwatchAndCarriesIntoTheNextEditor) {
  start({}, "Hello");
  ASSERT_TRUE(h().item("ColorCollectionView", 4));
  ASSERT_TRUE(h().item("ColorCollectionView", 6));
  EXPECT_EQ(markedRows(), std::vector<NSInteger>{6});
  ASSERT_TRUE(ed->selectedColorIndexPath);
  EXPECT_EQ(ed->selectedColorIndexPath->row, 6);
  // The cells on screen show the mark too, not only freshly made ones.
  for (const auto& cell : grid()->visibleCells()) {
    auto swatchCell = std::dynamic_pointer_cast<ColorCollectionViewCell>(cell);
    ASSERT_NE(swatchCell, nullptr);
    const auto path = grid()->indexPathForCell(*swatchCell);
    ASSERT_TRUE(path);
    EXPECT_EQ(swatchCell->ColorIndicator->isHidden(), path->row != 6) << path->row;
  }

  ed = pushEditor();
  ASSERT_NE(ed, nullptr);
  // The new editor has no chosen path of its own, yet row 6 is marked, so the mark has to come
  // from state that outlives an editor.
  EXPECT_FALSE(ed->selectedColorIndexPath);
  EXPECT_EQ(markedRows(), std::vector<NSInteger>{6});
}

TEST_F(EditorColour, PickerButtonOpensTheSystemPickerFromOs14AndTheSheetBelow) {
  struct OsCase {
    const char* os;
    bool systemPicker;
  };
  // 13 and 14 are the two sides of the boundary.
  const OsCase cases[] = {{"12.4", false}, {"13", false}, {"14", true}, {"17", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.os);
    start({.os = c.os}, "Hello");
    ASSERT_TRUE(h().tap("ColorPickerButton"));
    const auto picker = std::dynamic_pointer_cast<UIColorPickerViewController>(
        UIWindow::keyWindow()->rootViewController()->presentedViewController());
    EXPECT_EQ(picker != nullptr, c.systemPicker);
    if (picker) {
      EXPECT_EQ(picker->delegate(), std::dynamic_pointer_cast<UIColorPickerViewControllerDelegate>(ed));
    }
    // The sheet is hidden exactly when the system picker shows, so one of the two opens and never
    // both.
    EXPECT_EQ(ed->ColorPickerViewBack->isHidden(), c.systemPicker);
  }
}

TEST_F(EditorColour, SystemPickerRecoloursOnlyASelectionAndKeepsItsFonts) {
  struct PickerCase {
    NSRange selection;
    bool changes;
  };
  const PickerCase cases[] = {{{1, 3}, true}, {{2, 0}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection.length);
    start({.os = "17"}, "Hello");
    // Two fonts inside the selection, so that keeping them shows.
    NSMutableAttributedString mixed = document().mutableCopy();
    // The bold font covers 2 to 4 and the selection 1 to 3, so the selection starts in the old
    // font, and the bold continues past its end at 4.
    mixed.addAttribute(NSFontAttributeName, UIFont::boldSystemFontOfSize(30), {2, 3});
    ed->TextEditorView->setAttributedText(mixed);
    // Taken after the mixed text is set, so the comparison starts from both fonts.
    const NSAttributedString before = document();
    ASSERT_TRUE(h().select(static_cast<long long>(c.selection.location), static_cast<long long>(c.selection.length)));
    ASSERT_TRUE(h().tap("ColorPickerButton"));
    ASSERT_TRUE(h().colour("#FF0000"));

    EXPECT_EQ(ed->navigationController()->presentedViewController(), nullptr);
    if (!c.changes) {
      EXPECT_EQ(document(), before);
    } else {
      for (NSInteger i = 0; i < before.length(); ++i) {
        // Starts from the old attributes and replaces only the colour, so a changed font fails the
        // comparison.
        NSAttributes expected = before.attributesAtIndex(i);
        if (NSLocationInRange(i, c.selection)) {
          expected.foregroundColor = UIColor::colorWithRed(1, 0, 0, 1);
        }
        EXPECT_EQ(at(i), expected) << i;
      }
    }
    // Neither the grid's mark nor the sheet's colour moves.
    EXPECT_EQ(AppData::shared().selectedColorIndex, 0);
    EXPECT_EQ(ed->neededColour, UIColor::colorWithRed(0, 0, 1, 1));
  }
}

TEST_F(EditorColour, ColourSheetAppliesEachPickedColourAndItsAlphaByTheScope) {
  start({.os = "13"}, "Hello world");
  ASSERT_TRUE(h().select(6, 5));
  ASSERT_TRUE(h().tap("ColorPickerButton"));
  ASSERT_TRUE(h().colour("#00FF00"));
  const UIColor green = ed->neededColour;
  // The picked colour may carry rounding from conversion, so its components get a tolerance; the
  // comparisons after it use the stored colour itself.
  EXPECT_NEAR(green.red(), 0, 1e-9);
  EXPECT_NEAR(green.green(), 1, 1e-9);
  EXPECT_NEAR(green.blue(), 0, 1e-9);
  EXPECT_EQ(green.alpha(), 1);
  EXPECT_EQ(at(6).foregroundColor, green);
  EXPECT_EQ(at(6).font, chosenFont());
  EXPECT_NE(at(0).foregroundColor, green);
  EXPECT_EQ(ed->TextEditorView->selectedRange(), (NSRange{6, 5}));

  ASSERT_TRUE(h().slide("ColorPickerViewAlphaSlider", 0.25));
  const UIColor faint = ed->neededColour;
  EXPECT_EQ(faint, green.colorWithAlphaComponent(0.25));
  EXPECT_EQ(ed->ColorPickerViewColorPickerSlider->colourAlpha(), 0.25);
  EXPECT_EQ(ed->ColorPickerViewSelectedColorView->backgroundColor(), faint);
  // "world" occupies 6 to 10, so index 10 is the last selected character and 5 the space just
  // before the selection.
  EXPECT_EQ(at(10).foregroundColor, faint);
  EXPECT_NE(at(5).foregroundColor, faint);

  // Closing applies the sheet's colour once more, now to the caret's scope:
  // the whole text. The grid's mark stays on its row.
  ASSERT_TRUE(h().select(3, 0));
  ASSERT_TRUE(h().tap("ColorPickerViewCrossBt"));
  EXPECT_TRUE(ed->ColorPickerViewBack->isHidden());
  NSRange run{};
  EXPECT_EQ(document().attributesAtIndex(0, &run).foregroundColor, faint);
  EXPECT_EQ(run, (NSRange{0, document().length()}));
  EXPECT_EQ(markedRows(), std::vector<NSInteger>{0});
}

}  // namespace
}  // namespace pw::test
