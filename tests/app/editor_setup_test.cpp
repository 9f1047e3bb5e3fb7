// The editor screen as the storyboard and its set-up leave it: the net state
// of a new editor, the title, the restore from AppData, the layout constants
// of each device class, the wiring of the storyboard's actions and the
// handlers of the wiring itself, the cells and the size slider.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/RootNavigationViewController.h"
#include "app/SideMainViewViewController.h"
#include "app/SplashViewController.h"
#include "platform/Foundation/NSDate.h"
#include "platform/Foundation/NSDateFormatter.h"
#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UIScreen.h"
#include "platform/UIKit/UIWindow.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

// Adds nothing to EditorTest; it only gives these tests a suite name of their own. Tests call
// launch() themselves, since one of them has to pass a device and start the app several times.
class EditorSetup : public EditorTest {};

// Covers an editor pushed with no entry fields set and nothing to restore. The history checks need
// the shared state to be empty before launch, because they expect exactly the one entry that this
// load adds.
TEST_F(EditorSetup, ANewEditorStartsEmptyWithEverythingPutAway) {
  launch();
  const auto& e = *editor();
  EXPECT_EQ(labelText(e.FileNameLbl), "Input Title");
  EXPECT_EQ(pw::toUTF8(e.InputTitleTextField->text().value_or(u"")), "Input Title");
  // The details line: the moment the editor loaded, as date text, and the count.
  NSDateFormatter formatter;
  // Minutes are the finest field of the pattern, so the seconds between the editor's load and this
  // check do not affect the comparison as long as both fall in the same minute.
  formatter.setDateFormat(u"MMMM dd, HH:mm EEE");
  EXPECT_EQ(e.DateTimeMonth, formatter.stringFromDate(NSDate::now()));
  EXPECT_EQ(labelText(e.FileDescriptionLbl), pw::toUTF8(e.DateTimeMonth) + " | 0 words");
  // The log entry has to equal this string as a whole, because std::find compares complete console
  // lines and does not search inside them.
  EXPECT_NE(std::find(h().console().begin(), h().console().end(), "Date Time Month:-" + pw::toUTF8(e.DateTimeMonth)),
            h().console().end());

  // The default title does not count as content: although the title field holds "Input Title",
  // saving stays off and the placeholder stays visible until there is a document.
  EXPECT_FALSE(e.SaveBt->isEnabled());
  EXPECT_TRUE(e.EditBt->isHidden());
  EXPECT_FALSE(e.UndoBt->isEnabled());
  EXPECT_FALSE(e.RedoBt->isEnabled());
  EXPECT_FALSE(e.TextEditorPlaceHolder->isHidden());
  EXPECT_TRUE(e.RemoveFontStyleBt->isSelected());
  EXPECT_FALSE(e.BoldBt->isSelected());
  // The outlets have different static types, so the list type is spelled out to turn each one into
  // a UIView*. The first get() yields the outlet's reference and the second the raw pointer, which
  // is enough here because the editor keeps the views alive.
  for (UIView* v : std::initializer_list<UIView*>{
           e.FontView.get().get(),           e.ColorView.get().get(),          e.TextSizeView.get().get(),
           e.FontStyleView.get().get(),      e.FeatureHeaderView.get().get(),  e.FeatureFooterView.get().get(),
           e.SaveViewBack.get().get(),       e.AlertViewBack.get().get(),      e.AlertView.get().get(),
           e.SearchView.get().get(),         e.SearchViewBack.get().get(),     e.GoToLineViewBack.get().get(),
           e.MoreViewBack.get().get(),       e.MoreViewHide.get().get(),       e.FolderViewBack.get().get(),
           e.FolderViewHide.get().get(),     e.StatisticsViewBack.get().get(), e.StatisticsView.get().get(),
           e.KeyBoardHideBt.get().get(),     e.SyntaxViewBack.get().get(),     e.ReadModeViewBack.get().get(),
           e.ColorPickerViewBack.get().get()}) {
    EXPECT_TRUE(v->isHidden()) << v->className();
  }
  // Reading mode has to block typing without blocking scrolling, so the two flags are checked
  // separately.
  EXPECT_FALSE(e.ReadModeViewTextView->isEditable());
  EXPECT_TRUE(e.ReadModeViewTextView->isScrollEnabled());

  // Shared state: this editor's buttons, and its initial text appended.
  EXPECT_EQ(AppData::shared().UndoBt, e.UndoBt.get());
  EXPECT_EQ(AppData::shared().RedoBt, e.RedoBt.get());
  // Loading records the empty document as the first history entry. With one entry at index 0 there
  // is no earlier or later state, which agrees with both history buttons being disabled above.
  EXPECT_EQ(e.textHistory.size(), 1u);
  EXPECT_EQ(AppData::shared().textHistory.size(), 1u);
  EXPECT_EQ(AppData::shared().currentIndex, 0);

  // The lists start on their row 0.
  ASSERT_EQ(e.SyntaxSelectedArray.size(), 9u);
  ASSERT_EQ(e.VisualStyleSelectedArray.size(), 15u);
  // The cell counts are kept apart from the arrays, so both have to agree: 9 syntax rows and 15
  // visual style rows, the same lengths as the name tables checked near the end.
  EXPECT_EQ(e.SyntaxnumberOfCells, 9);
  EXPECT_EQ(e.VisualStylenumberOfCells, 15);
  // The flag reads the opposite way from its name: the row in effect holds false and the others
  // hold true. Code that moves the choice to another row has to keep this sense.
  for (const auto* rows : {&e.SyntaxSelectedArray, &e.VisualStyleSelectedArray}) {
    EXPECT_FALSE(rows->front().isSelected);
    EXPECT_TRUE(std::all_of(rows->begin() + 1, rows->end(), [](CellData c) { return c.isSelected; }));
  }
  EXPECT_FLOAT_EQ(e.TextSizeSlider->value(), 14);
  // thumbLabel is a plain reference and labelText takes an outlet, so the label is wrapped in a
  // temporary one for the call.
  EXPECT_EQ(labelText(IBOutlet<UILabel>(e.TextSizeSlider->thumbLabel)), "14");
}

// Checks the connections and fixed looks that set-up applies once: delegates, data sources,
// shadows, corners and gesture recognizers. The editor itself is the receiver for every delegate
// and data source checked here.
TEST_F(EditorSetup, PreparesTheViewsItConnects) {
  launch();
  const auto& e = *editor();
  const auto self = editor();
  // The delegate comes back as its protocol type. Casting it to the controller type lets the test
  // compare object identity, and a different kind of delegate would give null and fail.
  EXPECT_EQ(std::dynamic_pointer_cast<TextEditViewController>(e.TextEditorView->delegate()), self);
  // One controller serves all four tables, so its table callbacks must work out which table is
  // asking; the tags checked in the cell prototype test make that possible.
  for (UITableView* t : {e.FontTableView.get().get(), e.MoreTableView.get().get(), e.SyntaxViewTableView.get().get(),
                         e.FolderViewTableView.get().get()}) {
    EXPECT_EQ(std::dynamic_pointer_cast<TextEditViewController>(t->dataSource()), self);
    EXPECT_EQ(std::dynamic_pointer_cast<TextEditViewController>(t->delegate()), self);
  }
  EXPECT_EQ(std::dynamic_pointer_cast<TextEditViewController>(e.ColorCollectionView->dataSource()), self);
  EXPECT_EQ(std::dynamic_pointer_cast<TextEditViewController>(e.speechSynthesizer->delegate()), self);
  EXPECT_EQ(std::dynamic_pointer_cast<TextEditViewController>(e.ColorPickerViewColorPickerSlider->delegate()), self);
  // A radius of half the height makes the round thumb exactly as tall as the slider, whatever
  // height the layout gives it.
  EXPECT_DOUBLE_EQ(e.ColorPickerViewColorPickerSlider->thumbRadius(),
                   e.ColorPickerViewColorPickerSlider->bounds().height() / 2);

  for (UIView* v : {e.HeaderView.get().get(), e.FeatureHeaderView.get().get()}) {
    EXPECT_FLOAT_EQ(v->layer()->shadowOpacity(), 0.06f);
    // The extra parentheses keep the comma inside the braces from being read by the preprocessor
    // as a separator between macro arguments.
    EXPECT_EQ(v->layer()->shadowOffset(), (CGSize{0, 4}));
    EXPECT_DOUBLE_EQ(v->layer()->shadowRadius(), 5);
    EXPECT_EQ(v->layer()->shadowColor(), UIColor::blackColor());
  }
  EXPECT_EQ(e.TextEditorView->textContainerInset(), UIEdgeInsetsMake(6, 0, 6, 0));
  // On a pad these groups fill the shortcut bar above the keyboard. Both have to be empty for the
  // bar to show no buttons of its own.
  EXPECT_TRUE(e.TextEditorView->inputAssistantItem().leadingBarButtonGroups().empty());
  EXPECT_TRUE(e.TextEditorView->inputAssistantItem().trailingBarButtonGroups().empty());

  // The sheets rise from the bottom edge, so only their upper corners are rounded. The read mode
  // sheet uses 30 and the other two use 20.
  const std::pair<UIView*, CGFloat> sheets[] = {
      {e.ReadModeView.get().get(), 30}, {e.SaveView.get().get(), 20}, {e.GoToLineView.get().get(), 20}};
  for (const auto& [sheet, radius] : sheets) {
    // Without clipping, subviews that reach into a corner would be drawn over the rounding.
    EXPECT_TRUE(sheet->clipsToBounds());
    EXPECT_DOUBLE_EQ(sheet->layer()->cornerRadius(), radius);
    // In UIKit y grows downwards, so the two MinY corners are the top left and the top right. The
    // bottom corners stay square.
    EXPECT_EQ(sheet->layer()->maskedCorners(), kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner);
  }
  // The keyboard handling restores these.
  EXPECT_DOUBLE_EQ(e.initialButtonY, e.KeyBoardHideBt->frame().origin.y);
  // A height above zero shows that the value was recorded after the text view had a size. A
  // recorded zero would leave the text view collapsed once the keyboard handling put it back.
  EXPECT_GT(e.initialTextViewHeight, 0);

  // Six tap areas and the two menus' downward swipes.
  for (UIView* v : {e.MoreViewHide.get().get(), e.MoreViewDismissView.get().get(), e.FolderViewDismissView.get().get(),
                    e.FolderViewHide.get().get(), e.SyntaxViewHide.get().get(), e.ColorPickerViewBack.get().get()}) {
    // Exactly one recognizer also proves that set-up ran once for this view, as a second run would
    // add another. The assertion stops the test before index 0 is read from an empty list.
    ASSERT_EQ(v->gestureRecognizers().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<UITapGestureRecognizer>(v->gestureRecognizers()[0]), nullptr);
  }
  for (UIView* v : {e.MoreView.get().get(), e.FolderView.get().get()}) {
    ASSERT_EQ(v->gestureRecognizers().size(), 1u);
    auto swipe = std::dynamic_pointer_cast<UISwipeGestureRecognizer>(v->gestureRecognizers()[0]);
    ASSERT_NE(swipe, nullptr);
    EXPECT_EQ(swipe->direction(), UISwipeGestureRecognizerDirectionDown);
    // A view with user interaction off receives no touches, so the swipe recognizer would be
    // attached but would not fire.
    EXPECT_TRUE(v->isUserInteractionEnabled());
  }
}

// The cut is at the first dot, not the last: "a.b.c" gives "a", not "a.b". A name without a dot is
// kept whole, and a name that begins with a dot gives an empty title.
TEST_F(EditorSetup, TheTitleIsTheFileNameUpToItsFirstDot) {
  launch();
  const std::vector<std::pair<std::u16string, std::string>> cases = {
      {u"notes.txt", "notes"}, {u"a.b.c", "a"}, {u"plain", "plain"}, {u".hidden", ""}};
  for (const auto& [file, title] : cases) {
    SCOPED_TRACE(pw::toUTF8(file));
    const std::u16string& name = file;  // clang 14 cannot capture a structured binding in a lambda
    // The file name goes in through the callback because the title is built while the view loads;
    // setting the field on an editor that is already showing would come too late for that.
    pushEditor([&](TextEditViewController& e) { e.selectedFileName = name; });
    EXPECT_EQ(labelText(editor()->FileNameLbl), title);
    // The fallback is "?" and not an empty string, so that a missing text can be told from the
    // empty title that ".hidden" must produce.
    EXPECT_EQ(pw::toUTF8(editor()->InputTitleTextField->text().value_or(u"?")), title);
  }
}

// A textornot of 1 is enough to mark the editor as having content. The document here is still
// empty, as the 0 words show, yet saving is enabled and the placeholder is gone.
TEST_F(EditorSetup, AnEditorOpenedOnAFileCountsAsHavingContent) {
  launch();
  pushEditor([](TextEditViewController& e) {
    e.selectedFileName = u"notes.txt";
    e.selectedFileDateTime = u"March 03, 10:15 Fri";
    e.textornot = 1;
  });
  EXPECT_TRUE(editor()->SaveBt->isEnabled());
  EXPECT_TRUE(editor()->TextEditorPlaceHolder->isHidden());
  // The date text handed in is shown as it stands in place of the load time, so an opened file
  // shows its own date.
  EXPECT_EQ(labelText(editor()->FileDescriptionLbl), "March 03, 10:15 Fri | 0 words");
}

// Leaves unsaved state behind in AppData, opens a second editor and checks that it picks up the
// text, size, style buttons and history. No entry fields are set, so everything that is restored
// comes from the shared state.
TEST_F(EditorSetup, RestoresTheUnsavedStateOfTheSharedState) {
  launch();
  typeInDocument("two words");
  AppData& shared = AppData::shared();
  // Values that differ from a new editor's 14 and plain style, so a match below cannot come from
  // the defaults.
  shared.textsizeselected = 20;
  shared.RemoveStyleBTIsSelected = false;
  shared.BoldBTIsSelected = true;
  // Taken by value before the push, because loading the next editor appends to the shared history
  // and the test needs the length from before.
  const auto sharedHistory = shared.textHistory;
  // Holding the first editor keeps its undo button alive. If it were freed, a new button could be
  // given the same address and the pointer comparison at the end would prove nothing.
  const auto old = editor();

  const auto next = pushEditor();
  EXPECT_EQ(documentText(), "two words");
  EXPECT_TRUE(next->TextEditorPlaceHolder->isHidden());
  // A restored document opens ready to edit again: the edit button, which a new editor hides, is
  // visible here.
  EXPECT_FALSE(next->EditBt->isHidden());
  EXPECT_TRUE(next->SaveBt->isEnabled());
  EXPECT_TRUE(next->UndoBt->isEnabled());
  EXPECT_FLOAT_EQ(next->TextSizeSlider->value(), 20);
  EXPECT_EQ(labelText(IBOutlet<UILabel>(next->TextSizeSlider->thumbLabel)), "20");
  EXPECT_TRUE(next->BoldBt->isSelected());
  EXPECT_FALSE(next->RemoveFontStyleBt->isSelected());
  // The words are counted again from the restored text, while the date is the new editor's own
  // load time and not that of the editor which was left.
  EXPECT_EQ(labelText(next->FileDescriptionLbl), pw::toUTF8(next->DateTimeMonth) + " | 2 words");
  // The screen history is a copy of the shared one, with this load's entry.
  EXPECT_EQ(next->textHistory.size(), sharedHistory.size() + 1);
  // Both histories match after the load, so the load's extra entry went into the shared list as
  // well as into the screen's copy. The index and count have to follow, or undo would step to a
  // wrong entry.
  EXPECT_EQ(next->textHistory, shared.textHistory);
  EXPECT_EQ(next->currentIndex, shared.currentIndex);
  EXPECT_EQ(next->textHistorycount, shared.textHistorycount);
  // The value is 2 after a load that restores, against 1 in the next test, where the second load
  // restores nothing.
  EXPECT_EQ(shared.TextHistoryCountSubtract, 2);
  // The shared buttons now are the new editor's.
  EXPECT_EQ(shared.UndoBt, next->UndoBt.get());
  EXPECT_NE(shared.UndoBt, old->UndoBt.get());
}

// Shows that the text alone does not trigger a restore. The text is still in the shared state, and
// only the size is taken away, yet the editor opens empty.
TEST_F(EditorSetup, NoRestoreWithoutBothTheTextAndTheSize) {
  launch();
  typeInDocument("kept");
  // The size is an optional, so reset() makes it absent; setting it to zero would still count as a
  // value.
  AppData::shared().textsizeselected.reset();
  pushEditor();
  EXPECT_EQ(documentText(), "");
  EXPECT_FALSE(editor()->SaveBt->isEnabled());
  // The new editor does not take over the old history: it holds just the entry of its own load,
  // although "kept" was typed before.
  EXPECT_EQ(editor()->textHistory.size(), 1u);
  EXPECT_EQ(AppData::shared().TextHistoryCountSubtract, 1);
}

// ---- layout constants ------------------------------------------------------------------------

struct Layout {
  // The fields are filled by position, both in the expected values and in layoutOf, and all have
  // the same type. The compiler cannot notice two swapped values, so a new field has to be added
  // at the same place everywhere.
  CGFloat bars, colorView, textSizeView, fontStyleView, stackSpacing, syntaxView, colorCollection, colorPickerButton,
      searchBack, searchView, searchField, searchCorner;
  // Compares field by field and exactly. That works because the constants are whole numbers that a
  // constraint stores without rounding.
  friend bool operator==(const Layout&, const Layout&) = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print a mismatch. The
// values appear in field order, so the expected and actual lines can be compared column by column.
std::ostream& operator<<(std::ostream& os, const Layout& l) {
  return os << l.bars << " " << l.colorView << " " << l.textSizeView << " " << l.fontStyleView << " " << l.stackSpacing
            << " " << l.syntaxView << " " << l.colorCollection << " " << l.colorPickerButton << " " << l.searchBack
            << " " << l.searchView << " " << l.searchField << " " << l.searchCorner;
}

// Gathers the editor's live constants into one value. Bars that share a height are checked against
// the header here and stored once as bars. The checks are EXPECT because ASSERT returns without a
// value and would not compile in a function that returns a Layout.
Layout layoutOf(const TextEditViewController& e) {
  for (NSLayoutConstraint* bar :
       {e.FooterViewHeight.get().get(), e.FeatureHeaderViewHeight.get().get(), e.FeatureFooterViewHeight.get().get()}) {
    EXPECT_EQ(bar->constant(), e.HeaderViewHeight->constant());
  }
  // The field and the view behind it need the same rounding, or one would show past the other's
  // corners. One radius then stands for both in the result.
  EXPECT_EQ(e.SearchTextField->layer()->cornerRadius(), e.SearchTextFieldBack->layer()->cornerRadius());
  return {e.HeaderViewHeight->constant(),
          e.ColorViewHeight->constant(),
          e.TextSizeViewHeight->constant(),
          e.FontStyleViewHeight->constant(),
          e.FontStyleViewStackView->spacing(),
          e.SyntaxViewHeight->constant(),
          e.ColorCollectionViewHeight->constant(),
          e.ColorPickerButtonHeight->constant(),
          e.SearchViewBackHeight->constant(),
          e.SearchViewHeight->constant(),
          e.SearchTextFieldViewBackHeight->constant(),
          e.SearchTextFieldBack->layer()->cornerRadius()};
}

TEST_F(EditorSetup, LayoutConstantsFollowTheDeviceClass) {
  // Read by position, the small layout means bars of 45, three panels of 125, style buttons 6
  // apart, a syntax sheet of 400, and so on to a search corner of 15. In each layout that corner
  // is half the search field's height, for example 30 and 15, which gives rounded ends.
  const Layout small{45, 125, 125, 125, 6, 400, 55, 40, 90, 70, 30, 15};
  const Layout phone{50, 135, 135, 135, 15, 500, 65, 50, 110, 90, 50, 25};
  const Layout pad{55, 140, 140, 200, 70, 700, 65, 50, 110, 90, 50, 25};
  struct Case {
    const char* name;
    DeviceProfile profile;
    Layout expected;
  };
  // A pad with the small phone's screen size tells the two tests apart: it must get the small
  // layout, so the 320 x 568 size takes precedence over the device kind.
  DeviceProfile smallPad = DeviceProfile::pad();
  smallPad.screenSize = {320, 568};
  // A second large size shows that the phone layout is the general case for phones: 430 x 932 gets
  // the same constants as the standard phone and nothing is scaled by width.
  DeviceProfile bigPhone = DeviceProfile::phone();
  bigPhone.screenSize = {430, 932};
  const std::vector<Case> cases = {
      {"small phone", DeviceProfile::smallPhone(), small},
      {"phone", DeviceProfile::phone(), phone},
      {"another phone size", bigPhone, phone},
      {"pad", DeviceProfile::pad(), pad},
      {"pad with a 320 x 568 screen", smallPad, small},
      {"small phone on OS 12", DeviceProfile::smallPhone().withSystemVersion("12.4"), small},
  };
  // One launch serves every case. The profile is changed under the running app, and each new
  // editor reads it for itself.
  launch();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The screen size is taken when the editor is constructed.
    pw::setDeviceProfile(c.profile);
    pushEditor();
    EXPECT_EQ(layoutOf(*editor()), c.expected);
    // The width is stored as an integer, so the expected value gets the same cast, which would
    // drop any fraction.
    EXPECT_EQ(editor()->screenWidth, static_cast<NSInteger>(c.profile.screenSize.width));
  }
}

// Launches the whole app once per device and checks that each listed view has a real size and lies
// within the screen, including the ones that are hidden at the start. A missing or conflicting
// constraint shows up as an empty or misplaced frame.
TEST_F(EditorSetup, EverySheetPanelAndMenuHasAFrameOnScreenOnEachDevice) {
  for (const char* device : {"small", "phone", "pad"}) {
    SCOPED_TRACE(device);
    // Without this, the editor of the second device could restore text and history that the
    // previous round left in the shared state.
    resetSharedEditorState();
    launch({.device = device});
    auto& e = *editor();
    // Frames are only up to date after a layout pass, so this has to come before the first one is
    // read. Hidden views keep their constraints and are laid out too, which lets the test measure
    // them without opening anything.
    e.view()->layoutIfNeeded();
    const CGRect screen = e.view()->bounds();
    for (UIView* group : std::initializer_list<UIView*>{e.HeaderView.get().get(),
                                                        e.FileDeatailsView.get().get(),
                                                        e.FooterView.get().get(),
                                                        e.FeatureHeaderView.get().get(),
                                                        e.FeatureFooterView.get().get(),
                                                        e.TextEditorViewBack.get().get(),
                                                        e.FontView.get().get(),
                                                        e.ColorView.get().get(),
                                                        e.TextSizeView.get().get(),
                                                        e.FontStyleView.get().get(),
                                                        e.SearchViewBack.get().get(),
                                                        e.SearchView.get().get(),
                                                        e.SaveViewBack.get().get(),
                                                        e.SaveView.get().get(),
                                                        e.AlertViewBack.get().get(),
                                                        e.AlertView.get().get(),
                                                        e.GoToLineViewBack.get().get(),
                                                        e.GoToLineView.get().get(),
                                                        e.SyntaxViewBack.get().get(),
                                                        e.SyntaxView.get().get(),
                                                        e.FolderViewBack.get().get(),
                                                        e.FolderView.get().get(),
                                                        e.MoreViewBack.get().get(),
                                                        e.MoreView.get().get(),
                                                        e.StatisticsViewBack.get().get(),
                                                        e.StatisticsView.get().get(),
                                                        e.ReadModeViewBack.get().get(),
                                                        e.ReadModeView.get().get(),
                                                        e.ColorPickerViewBack.get().get(),
                                                        e.KeyBoardHideBt.get().get()}) {
      UIView& v = *group;
      // A frame is given in the superview's coordinates, and many of these views are nested.
      // Converting the bounds to the root view puts them all in the same space as the screen
      // rectangle.
      const CGRect f = v.convertRectToView(v.bounds(), e.view().get());
      EXPECT_GT(f.width(), 0) << v.className();
      EXPECT_GT(f.height(), 0) << v.className();
      // Half a point of slack allows for edges that are rounded to the pixel grid.
      EXPECT_GE(f.minX(), screen.minX() - 0.5);
      EXPECT_GE(f.minY(), screen.minY() - 0.5);
      EXPECT_LE(f.maxX(), screen.maxX() + 0.5);
      EXPECT_LE(f.maxY(), screen.maxY() + 0.5);
    }
    // The text area ends where the footer starts, and the panels sit inside it.
    const CGRect text = e.TextEditorViewBack->convertRectToView(e.TextEditorViewBack->bounds(), e.view().get());
    // The text area is converted to root coordinates, while the footer's frame is used directly,
    // which takes the footer to be a direct child of the root view.
    EXPECT_DOUBLE_EQ(text.maxY(), e.FooterView->frame().minY());
    // Confirms that the height constraint really decides the panel's height and that no other
    // constraint overrules it.
    EXPECT_DOUBLE_EQ(e.ColorView->frame().height(), e.ColorViewHeight->constant());
    // The five style buttons share the stack's width, the device's spacing apart.
    const auto& stack = *e.FontStyleViewStackView;
    const auto buttons = stack.arrangedSubviews();
    // Asserted first because front(), back() and index 1 below need the buttons to be there.
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_EQ(buttons.front(), e.RemoveFontStyleBt.get());
    EXPECT_EQ(buttons.back(), e.StrikeBT.get());
    EXPECT_DOUBLE_EQ(buttons.front()->frame().minX(), 0);
    // The first button starts at 0 and the last ends at the stack's full width, so the row has no
    // margins. The small tolerance covers the rounding when the width is divided among the
    // buttons.
    EXPECT_NEAR(buttons.back()->frame().maxX(), stack.bounds().width(), 0.01);
    EXPECT_NEAR(buttons[1]->frame().minX() - buttons[0]->frame().maxX(), stack.spacing(), 0.01);
    // Ends this app so that the next device starts from nothing. It has to be the last step, since
    // e refers to a controller of the app that ends here.
    h_.reset();
  }
}

// ---- storyboard --------------------------------------------------------------------------------

// The storyboard starts on the splash screen, which hands over to an editor
// made from the storyboard (tests/app/splash_test.cpp).
TEST(EditorStoryboard, IsCompleteAndStartsOnTheSplashThenTheEditor) {
  // This is a plain TEST without the fixture, so it clears the shared state itself.
  resetSharedEditorState();
  auto storyboard = UIStoryboard::storyboardWithName(u"Main");
  ASSERT_NE(storyboard, nullptr);
  const auto problems = storyboard->validate();
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  auto container =
      std::dynamic_pointer_cast<SideMainViewViewController>(storyboard->instantiateInitialViewController());
  ASSERT_NE(container, nullptr);
  // Follows the chain of containers: the side menu controller holds the navigation controller, and
  // that holds the splash screen as its single entry. Each step is asserted because the next one
  // dereferences it.
  auto root = std::dynamic_pointer_cast<RootNavigationViewController>(container->rootViewController());
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->viewControllers().size(), 1u);
  EXPECT_NE(std::dynamic_pointer_cast<SplashViewController>(root->topViewController()), nullptr);
  auto first = storyboard->instantiateViewControllerWithIdentifier<TextEditViewController>(u"TextEditViewController");
  ASSERT_NE(first, nullptr);
  // Instantiating must not load the view, or set-up would run before selectedFileName and the
  // other entry fields had been given their values.
  EXPECT_EQ(first->storyboardIdentifier(), u"TextEditViewController");
  // The view waits for the creator to set the entry fields.
  EXPECT_FALSE(first->isViewLoaded());
}

// Every action of the editor reaches it from its control, with its event.
TEST_F(EditorSetup, EveryActionIsWiredFromItsControl) {
  launch();
  const auto e = editor();
  // One row per action: the selector, the event that must send it and, where the editor has an
  // outlet for it, the control it must come from.
  struct Wire {
    const char* selector;
    UIControlEvents event;
    std::function<Ref<UIControl>(const TextEditViewController&)> control;  // null: a control without an outlet
  };
  // Turns a pointer to an outlet member into a function that reads that outlet. The outlets differ
  // in type, so the explicit return type converts them all to a UIControl reference, which lets
  // one std::function type hold every row.
  auto outlet = [](auto member) {
    return [member](const TextEditViewController& c) -> Ref<UIControl> { return (c.*member).get(); };
  };
  using T = TextEditViewController;
  // Selectors are spelled as the storyboard stores them, with the final colon that stands for the
  // sender argument. An action added to the storyboard needs a row here, or the count at the end
  // no longer matches.
  const std::vector<Wire> wires = {
      {"MenuBt:", UIControlEventTouchUpInside, nullptr},
      {"MoreBt:", UIControlEventTouchUpInside, nullptr},
      {"Folder:", UIControlEventTouchUpInside, nullptr},
      {"InputTitleTextField:", UIControlEventEditingChanged, outlet(&T::InputTitleTextField)},
      {"FileNameEditBt:", UIControlEventTouchUpInside, outlet(&T::FileNameEditBt)},
      {"UndoBt:", UIControlEventTouchUpInside, outlet(&T::UndoBt)},
      {"RedoBt:", UIControlEventTouchUpInside, outlet(&T::RedoBt)},
      {"SearchBt:", UIControlEventTouchUpInside, outlet(&T::SearchBt)},
      {"SearchViewSearchBt:", UIControlEventTouchUpInside, outlet(&T::SearchTextFeildBt)},
      {"SearchViewHideBt:", UIControlEventTouchUpInside, outlet(&T::SearchViewHideBt)},
      {"GoToLineViewGoBt:", UIControlEventTouchUpInside, outlet(&T::GoToLineViewGoBt)},
      {"GoToLineViewCrossBt:", UIControlEventTouchUpInside, outlet(&T::GoToLineViewCrossBt)},
      {"SaveBt:", UIControlEventTouchUpInside, outlet(&T::SaveBt)},
      {"SaveViewTextField:", UIControlEventEditingChanged, outlet(&T::SaveFileTextField)},
      {"SaveViewSaveBt:", UIControlEventTouchUpInside, outlet(&T::SaveViewSaveBt)},
      {"SaveViewCrossBt:", UIControlEventTouchUpInside, outlet(&T::SaveViewCrossBt)},
      {"KeyBoardHideBt:", UIControlEventTouchUpInside, outlet(&T::KeyBoardHideBt)},
      {"EditBt:", UIControlEventTouchUpInside, outlet(&T::EditBt)},
      {"CrossBt:", UIControlEventTouchUpInside, nullptr},
      {"DoneBt:", UIControlEventTouchUpInside, nullptr},
      {"FontBt:", UIControlEventTouchUpInside, outlet(&T::FontBt)},
      {"ColorBt:", UIControlEventTouchUpInside, outlet(&T::ColorBt)},
      {"TextSizeBt:", UIControlEventTouchUpInside, outlet(&T::TextSizeBt)},
      {"FontStyleBt:", UIControlEventTouchUpInside, outlet(&T::FontStyleBT)},
      {"TextSizeCrossBt:", UIControlEventTouchUpInside, nullptr},
      {"ColorCrossBt:", UIControlEventTouchUpInside, nullptr},
      {"FontCrossBt:", UIControlEventTouchUpInside, nullptr},
      {"StyleCrossBt:", UIControlEventTouchUpInside, nullptr},
      {"TextSizeSlider:", UIControlEventValueChanged, outlet(&T::TextSizeSlider)},
      {"RemoveFontStyleBt:", UIControlEventTouchUpInside, outlet(&T::RemoveFontStyleBt)},
      {"BoldBt:", UIControlEventTouchUpInside, outlet(&T::BoldBt)},
      {"ItalicBt:", UIControlEventTouchUpInside, outlet(&T::ItalicBt)},
      {"UnderLineBt:", UIControlEventTouchUpInside, outlet(&T::UnderlineBt)},
      {"StrikeBt:", UIControlEventTouchUpInside, outlet(&T::StrikeBT)},
      {"ColorPickerButoon:", UIControlEventTouchUpInside, outlet(&T::ColorPickerButton)},
      {"ColorPickerViewCrossBt:", UIControlEventTouchUpInside, outlet(&T::ColorPickerViewCrossBt)},
      {"ColorPickerViewAlphaSlider:", UIControlEventValueChanged, outlet(&T::ColorPickerViewAlphaSlider)},
      {"SyntaxViewCrossBt:", UIControlEventTouchUpInside, outlet(&T::SyntaxViewCrossBt)},
      {"ReadModeViewCrossBT:", UIControlEventTouchUpInside, outlet(&T::ReadModeViewCrossBT)},
      {"ReadModeViewListionBt:", UIControlEventTouchUpInside, outlet(&T::ReadModeViewListionBt)},
      {"StatisticsViewOkBt:", UIControlEventTouchUpInside, outlet(&T::StatisticsViewOkBt)},
      {"AlertViewCrossBt:", UIControlEventTouchUpInside, outlet(&T::AlertViewCrossBt)},
      {"AlertViewSaveBt:", UIControlEventTouchUpInside, outlet(&T::AlertViewSaveBt)},
      {"AlertViewDiscardBt:", UIControlEventTouchUpInside, outlet(&T::AlertViewDisscardBt)},
  };
  // Which controls of the view send which selector to the editor.
  std::multimap<std::string, std::pair<UIControl*, UIControlEvents>> sent;
  // A std::function and not an auto lambda, because the body calls itself by name and an auto
  // variable cannot be used inside its own initialiser.
  std::function<void(const Ref<UIView>&)> walk = [&](const Ref<UIView>& v) {
    if (auto control = std::dynamic_pointer_cast<UIControl>(v)) {
      // EditingDidEnd is searched although no row uses it: an action wired to that event would
      // still be collected and make the final count too high.
      for (UIControlEvents event : {UIControlEventTouchUpInside, UIControlEventValueChanged,
                                    UIControlEventEditingChanged, UIControlEventEditingDidEnd}) {
        // Asks only for actions whose target is this editor, so actions that a cell's button sends
        // to its own cell are left out.
        for (const auto& action : control->actionsForTarget(e, event))
          sent.emplace(action, std::pair{control.get(), event});
      }
    }
    // Runs for controls too, not only for plain views, so a control nested inside another one is
    // still found.
    for (const auto& s : v->subviews()) walk(s);
  };
  walk(e->view());
  for (const auto& wire : wires) {
    SCOPED_TRACE(wire.selector);
    // A storyboard stores only the selector's name. This check makes sure the editor has a handler
    // to match, which the wiring alone does not prove.
    EXPECT_TRUE(pw::respondsToSelector(*e, wire.selector));
    auto [from, to] = sent.equal_range(wire.selector);
    // Exactly one control and event may send each selector. Two buttons that both sent "SaveBt:"
    // would give 2 and fail, and with none there would be no entry to read below.
    ASSERT_EQ(std::distance(from, to), 1);
    EXPECT_EQ(from->second.second, wire.event);
    // An empty std::function tests as false, so rows without an outlet skip the identity check and
    // are covered by selector and event alone.
    if (wire.control) {
      EXPECT_EQ(from->second.first, wire.control(*e).get());
    }
  }
  // Each listed selector was found once, so equal sizes mean that the view sends the editor
  // nothing that is absent from the table.
  EXPECT_EQ(sent.size(), wires.size());
}

// ---- the handlers of the wiring ------------------------------------------------------------------

TEST_F(EditorSetup, AFormattingTabShowsItsOwnPanelAndLiftsTheText) {
  launch();
  auto e = editor();
  // A new editor starts with this footer hidden, so the test brings it up before it taps the tabs.
  e->FeatureFooterView->setHidden(false);
  struct Tab {
    // The outlet's name, used both to tap the button and to look up its selected state.
    const char* button;
    UIView* panel;
  };
  const std::vector<Tab> tabs = {{"FontBt", e->FontView.get().get()},
                                 {"ColorBt", e->ColorView.get().get()},
                                 {"TextSizeBt", e->TextSizeView.get().get()},
                                 {"FontStyleBT", e->FontStyleView.get().get()},
                                 {"FontStyleBT", e->FontStyleView.get().get()}};  // twice: stays shown
  for (const auto& tab : tabs) {
    SCOPED_TRACE(tab.button);
    ASSERT_TRUE(h().tap(tab.button));
    for (const auto& other : tabs) {
      // The comparison is by panel and not by row, because the last tab is listed twice. After
      // tapping it, both of its rows must count as the one that is shown.
      EXPECT_EQ(other.panel->isHidden(), other.panel != tab.panel);
      // The names are character pointers, so one side becomes a std::string to compare the letters
      // and not the addresses.
      EXPECT_EQ(h().outlet<UIButton>(other.button)->isSelected(), std::string(other.button) == tab.button);
    }
    // The text ends 15 points above the panel's top edge: a panel 135 high gives a constant of
    // 150. The height belongs to the tapped panel, so the value has to change with each tab.
    EXPECT_DOUBLE_EQ(e->TextEditorViewBottom->constant(), tab.panel->frame().height() + 15);
  }
}

TEST_F(EditorSetup, ADownwardSwipeClosesBothMenus) {
  launch();
  auto e = editor();
  // Sets the state directly, without going through the menu buttons, so that the test depends on
  // nothing but the swipe.
  auto openMenus = [&] {
    e->MoreViewBack->setHidden(false);
    e->FolderViewBack->setHidden(false);
  };
  for (SwipeDirection other : {SwipeDirection::up, SwipeDirection::left, SwipeDirection::right}) {
    openMenus();
    h().swipe("MoreView", other);  // no recognizer for these directions
    EXPECT_FALSE(e->MoreViewBack->isHidden());
  }
  openMenus();
  // The swipe is made on one menu, yet both must close, so the shared handler puts both away
  // without looking at which view it came from.
  ASSERT_TRUE(h().swipe("MoreView", SwipeDirection::down));
  EXPECT_TRUE(e->MoreViewBack->isHidden());
  EXPECT_TRUE(e->FolderViewBack->isHidden());

  // The handler itself ignores a recognizer for any other direction.
  openMenus();
  // This recognizer is not attached to any view, so the handler can only decide by the direction
  // it carries.
  auto left = std::make_shared<UISwipeGestureRecognizer>();
  left->setDirection(UISwipeGestureRecognizerDirectionLeft);
  e->handleSwipeWithSender_(left);
  EXPECT_FALSE(e->MoreViewBack->isHidden());
}

// Opens each sheet by hand, taps its close button and checks that the container is hidden. Where
// the sheet has a text field, it must also give up the focus, or the keyboard would stay up over
// the editor.
TEST_F(EditorSetup, CloseButtonsHideTheirSheetAndEndTheFieldsEditing) {
  launch();
  auto e = editor();
  struct Case {
    const char* button;
    UIView* container;
    UIView* inner;
    UITextField* field;
  };
  const std::vector<Case> cases = {
      {"GoToLineViewCrossBt", e->GoToLineViewBack.get().get(), e->GoToLineView.get().get(),
       e->GoToLineTextField.get().get()},
      {"SaveViewCrossBt", e->SaveViewBack.get().get(), e->SaveView.get().get(), e->SaveFileTextField.get().get()},
      {"StatisticsViewOkBt", e->StatisticsViewBack.get().get(), e->StatisticsView.get().get(), nullptr},
      {"AlertViewCrossBt", e->AlertViewBack.get().get(), e->AlertView.get().get(), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Container and sheet have separate hidden flags and a new editor may have either one set, so
    // both are cleared to show the sheet.
    c.container->setHidden(false);
    c.inner->setHidden(false);
    if (c.field) {
      // Asserted so that the later check means something: a field that had never gained the focus
      // would pass it without the button doing anything.
      ASSERT_TRUE(c.field->becomeFirstResponder());
    }
    ASSERT_TRUE(h().tap(c.button));
    EXPECT_TRUE(c.container->isHidden());
    if (c.field) {
      EXPECT_FALSE(c.field->isFirstResponder());
    }
  }
}

TEST_F(EditorSetup, TheMenuButtonOutsideASideMenuOnlyEndsEditing) {
  launch();
  // An editor in a plain navigation controller at the window's root.
  auto outside =
      UIStoryboard::storyboardWithName(u"Main")->instantiateViewControllerWithIdentifier<TextEditViewController>(
          u"TextEditViewController");
  ASSERT_NE(outside, nullptr);
  // Replacing the window's root takes the editor out of the side menu's hierarchy, so its menu
  // button has no side menu to open.
  UIWindow::keyWindow()->setRootViewController(UINavigationController::withRootViewController(outside));
  ASSERT_TRUE(h().wait(0));
  // Makes sure the helpers now find the new editor; otherwise the taps below would be checked
  // against the launched one.
  ASSERT_EQ(editor(), outside);
  ASSERT_TRUE(h().focus("TextEditorView"));
  // The menu button has no outlet, as its row in the wiring table shows, so it is found by its
  // title.
  ASSERT_TRUE(h().tap(Target::title("Menu")));
  EXPECT_FALSE(editor()->TextEditorView->isFirstResponder());
  // The same editor is still on top, so the tap neither navigated away nor failed for want of a
  // side menu.
  EXPECT_EQ(editor(), h().top<TextEditViewController>());
}

// The three interactions share one entry point, and its result says whether the link may be
// followed. Preview and the action menu must be refused, and only the default action, a tap, opens
// the address.
TEST_F(EditorSetup, ALinkInTheTextIsFollowedOnATapOnly) {
  launch();
  NSAttributes link;
  link.link = *NSURL::URLWithString(std::string_view("https://example.org/page"));
  // The link attribute covers the whole of "see this", so character index 1 used below lies inside
  // it.
  editor()->TextEditorView->setAttributedText(NSAttributedString(u"see this", link));
  EXPECT_FALSE(editor()->TextEditorView->userInteractWithLink(1, UITextItemInteraction::preview));
  EXPECT_FALSE(editor()->TextEditorView->userInteractWithLink(1, UITextItemInteraction::presentActions));
  // Checked between the refusals and the tap, so that the one opened address at the end can only
  // come from the tap.
  EXPECT_TRUE(UIApplication::sharedApplication()->openedURLs().empty());
  EXPECT_TRUE(editor()->TextEditorView->userInteractWithLink(1, UITextItemInteraction::invokeDefaultAction));
  ASSERT_EQ(UIApplication::sharedApplication()->openedURLs().size(), 1u);
}

TEST_F(EditorSetup, AScreenThatIsGoneIsNeverCalledBack) {
  launch();
  const auto first = editor();
  // A weak reference shows whether the editor was freed without keeping it alive itself.
  Weak<TextEditViewController> gone;
  {
    // second is a strong reference, so it lives in this inner scope; held any longer, it would
    // keep the editor alive and the check below would fail for the test's own reason.
    auto second = pushEditor();
    gone = second;
    // Typing makes the editor use its keyboard handling and write to the shared state, the places
    // most likely to keep hold of it.
    typeInDocument("x");
    // Drops the second editor from the stack. Without animation there is no transition that would
    // hold it for longer.
    first->navigationController()->setViewControllers({first}, false);
  }
  h().wait(0);
  // Nothing keeps the replaced editor: observers, gestures, delegates and
  // the shared state hold it weakly or not at all.
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(editor(), first);
  // Keyboard notifications reach the living editor only.
  typeInDocument("y");
  ASSERT_TRUE(h().keyboardHide());
  // Only the new letter is there: the "x" typed into the replaced editor did not find its way into
  // this one.
  EXPECT_EQ(documentText(), "y");
}

// ---- state, records and tables -----------------------------------------------------------------

TEST(EditorState, BothInitialisersGiveTheSameDefaults) {
  // Neither editor comes from a storyboard and neither view is loaded, so the test sees the plain
  // member defaults before set-up changes them.
  auto a = std::make_shared<TextEditViewController>();
  auto b = std::make_shared<TextEditViewController>(std::nullopt, &NSBundle::mainBundle());
  for (const auto* e : {a.get(), b.get()}) {
    EXPECT_FALSE(e->selectedFileName || e->selectedFileDateTime);
    EXPECT_EQ(e->textornot, 0);
    // Asserted because the next line dereferences the optional.
    ASSERT_TRUE(e->AllText.has_value());
    EXPECT_EQ(*e->AllText, NSAttributedString(u"Hello"));
    EXPECT_EQ(e->neededColour, UIColor::colorWithRed(0, 0, 1, 1));
    // The screen size is already taken at construction, whereas screenWidth and screenHeight are
    // still 0 here, as the list below shows; the layout test finds the width filled in after the
    // load.
    EXPECT_EQ(e->screenSize, UIScreen::mainScreen()->bounds().size);
    EXPECT_EQ(e->Fontarray, UIFont::familyNames());
    EXPECT_NE(e->speechSynthesizer, nullptr);
    EXPECT_FALSE(e->isViewLoaded());
  }
  // Each editor has its own synthesizer, so the delegate set by one screen does not replace that
  // of another.
  EXPECT_NE(a->speechSynthesizer, b->speechSynthesizer);
  // Collects the numeric members and the list sizes so that both editors can be compared in one
  // step. The casts are needed because a braced list does not accept narrowing from an unsigned
  // size.
  auto scalars = [](const TextEditViewController& e) {
    return std::vector<NSInteger>{e.screenWidth,
                                  e.screenHeight,
                                  e.currentIndex,
                                  e.textHistorycount,
                                  e.wordsCount,
                                  e.SyntaxOrVisualStyle,
                                  e.SyntaxnumberOfCells,
                                  e.VisualStylenumberOfCells,
                                  e.keybordheight,
                                  e.AlertCross,
                                  static_cast<NSInteger>(e.isSpeaking),
                                  static_cast<NSInteger>(e.textHistory.size()),
                                  static_cast<NSInteger>(e.SyntaxSelectedArray.size()),
                                  static_cast<NSInteger>(e.VisualStyleSelectedArray.size())};
  };
  EXPECT_EQ(scalars(*a), scalars(*b));
  // The 14 is the number of entries in the list above and has to change along with it.
  EXPECT_EQ(scalars(*a), std::vector<NSInteger>(14, 0));
  EXPECT_EQ(a->selectedRange.location, 0);
  EXPECT_EQ(a->selectedRange.length, 0);
  EXPECT_TRUE(a->fontname.empty() && a->DateTimeMonth.empty());
  EXPECT_FALSE(a->selectedColorIndexPath || a->selectedSyntaxIndexPath || a->selectedVisualStyleIndexPath);
  EXPECT_EQ(a->initialButtonY, 0);
  EXPECT_EQ(a->initialTextViewHeight, 0);
  EXPECT_EQ(a->interstitial, nullptr);
  EXPECT_EQ(a->ColorArray, b->ColorArray);
  EXPECT_EQ(a->SyntaxlanguagesArray, b->SyntaxlanguagesArray);
  EXPECT_EQ(a->VisualStyleArray, b->VisualStyleArray);
  EXPECT_EQ(a->MoreViewFeatureArray, b->MoreViewFeatureArray);
  EXPECT_EQ(a->FolderFeatureArray, b->FolderFeatureArray);
}

TEST(EditorState, TheFiveTablesKeepTheirRowsAndSpellings) {
  auto e = std::make_shared<TextEditViewController>();
  // The size is asserted before the rows are read; indexes 0, 12 and 25 then sample the start,
  // middle and end of the table.
  ASSERT_EQ(e->ColorArray.size(), 26u);
  EXPECT_EQ(e->ColorArray.front(), u"#272727");
  EXPECT_EQ(e->ColorArray[12], u"#A2BF00");
  EXPECT_EQ(e->ColorArray.back(), u"#643A6B");
  // Nine rows, in step with the nine syntax cells and selection flags in the first test. The order
  // matters, because row 0 is the one that starts out chosen.
  EXPECT_EQ(e->SyntaxlanguagesArray, (std::vector<NSString>{u"Plain text", u"Swift", u"Java", u"Python", u"Javascript",
                                                            u"Ruby", u"C", u"C++", u"C#"}));
  ASSERT_EQ(e->VisualStyleArray.size(), 15u);
  EXPECT_EQ(e->VisualStyleArray[0], (visualStyle{u"Default", u"#FFFFFF"}));
  // The comparison is exact, so the spelling and the mixed capitals of these names are part of
  // what is kept.
  EXPECT_EQ(e->VisualStyleArray[7], (visualStyle{u"Atelier Esturary", u"#FCF3FF"}));
  EXPECT_EQ(e->VisualStyleArray[10].StyleName, u"Atelier LakeSide");
  EXPECT_EQ(e->VisualStyleArray[13].StyleName, u"Atelier seaside");
  EXPECT_EQ(e->VisualStyleArray[14], (visualStyle{u"Atelier sulphurpool", u"#EEFFFD"}));
  // The two strings of a row are independent and may differ, as in "syntax" and "Syntax" or
  // "Reader Mode" and "Open(SAF)", so one cannot be derived from the other.
  EXPECT_EQ(e->MoreViewFeatureArray, (std::vector<MoreViewFeature>{{u"Go to line", u"Go to line"},
                                                                   {u"syntax", u"Syntax"},
                                                                   {u"Visual style", u"Visual style"},
                                                                   {u"Statistics", u"Statistics"},
                                                                   {u"Print", u"Print"},
                                                                   {u"Reader Mode", u"Open(SAF)"}}));
  EXPECT_EQ(e->FolderFeatureArray, (std::vector<MoreViewFeature>{{u"New", u"New"}, {u"Open File", u"OpenFiles"}}));
}

// ---- cells and the size slider --------------------------------------------------------------------

TEST_F(EditorSetup, TheListsHaveTheirCellPrototypes) {
  launch();
  const auto& e = *editor();
  // Section 0, row 0, the index path for which each list is asked to hand out a cell.
  const NSIndexPath first{0, 0};
  auto font = std::dynamic_pointer_cast<FontTableViewCell>(
      e.FontTableView->dequeueReusableCellWithIdentifier(u"FontTableViewCell", first));
  ASSERT_NE(font, nullptr);
  // The cast proves the prototype's class, and this line proves that its outlets were connected.
  // An identifier that matched but had a missing outlet would otherwise only fail later, when a
  // row is filled.
  EXPECT_TRUE(font->FontName && font->CellSelected);
  auto more = std::dynamic_pointer_cast<MoreTableViewCell>(
      e.MoreTableView->dequeueReusableCellWithIdentifier(u"MoreTableViewCell", first));
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(more->FeatureNamelbl && more->FeatureImage && more->FeatureImageHeight && more->FeatureImageWidth);
  auto folder = std::dynamic_pointer_cast<FolderViewTableViewCell>(
      e.FolderViewTableView->dequeueReusableCellWithIdentifier(u"FolderViewTableViewCell", first));
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->FolderFeatureNameLbl && folder->FolderFeatureImage && folder->FolderFeatureImageWidth &&
              folder->FolderFeatureImageHeight);
  auto colour = std::dynamic_pointer_cast<ColorCollectionViewCell>(
      e.ColorCollectionView->dequeueReusableCellWithReuseIdentifier(u"ColorCollectionViewCell", first));
  ASSERT_NE(colour, nullptr);
  EXPECT_TRUE(colour->ColorIndicator && colour->FontColorView && colour->FontColorViewHeight);
  // The tags that tell the four lists apart.
  EXPECT_EQ(e.MoreTableView->tag(), 0);
  EXPECT_EQ(e.SyntaxViewTableView->tag(), 1);
  EXPECT_EQ(e.FolderViewTableView->tag(), 2);
  EXPECT_EQ(e.FontTableView->tag(), 3);
}

// The cell knows nothing about rows. Its button runs whatever closure the cell was given, and
// without one the press must do nothing.
TEST_F(EditorSetup, TheRowButtonRunsTheInstalledClosureOnly) {
  launch();
  auto cell = std::dynamic_pointer_cast<SyntaxTableViewCell>(
      editor()->SyntaxViewTableView->dequeueReusableCellWithIdentifier(u"SyntaxTableViewCell", {0, 0}));
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(cell->LanguageNameLbl && cell->SyntaxSelectBtwidht && cell->SyntaxSelectBtHeight);
  // The storyboard sends the button's action to its cell.
  EXPECT_EQ(cell->SyntaxSelectBt->actionsForTarget(cell, UIControlEventTouchUpInside),
            std::vector<std::string>{"SyntaxSelectBt:"});
  // Events are sent straight to the button, so the dequeued cell does not have to be visible on
  // screen.
  cell->SyntaxSelectBt->sendActionsForControlEvents(UIControlEventTouchUpInside);  // no closure: nothing
  int runs = 0;
  cell->buttonAction = [&runs] { ++runs; };
  cell->SyntaxSelectBt->sendActionsForControlEvents(UIControlEventTouchUpInside);
  // One run for two presses: the press made before the closure was installed is not remembered and
  // replayed.
  EXPECT_EQ(runs, 1);
}

TEST_F(EditorSetup, TheSizeLabelShowsTheWholeValueOverTheThumb) {
  launch();
  auto slider = editor()->TextSizeSlider.get();
  auto& label = *slider->thumbLabel;
  // Being a subview of the slider puts the label in the slider's coordinates, so its position can
  // be compared with the thumb rectangle without any conversion.
  EXPECT_EQ(label.superview(), slider);
  EXPECT_EQ(label.frame().size, (CGSize{40, 30}));
  EXPECT_DOUBLE_EQ(label.layer()->cornerRadius(), 8);
  // A layer's rounded corners do not cut its contents by themselves; masking does that.
  EXPECT_TRUE(label.layer()->masksToBounds());
  EXPECT_EQ(label.textAlignment(), NSTextAlignment::center);
  struct Case {
    float value;
    const char* text;
  };
  // The value is cut and not rounded, so 14.9 still shows "14". The other two cases take the ends
  // of the range from the slider itself and pin them to 8 and 72.
  for (const auto& c :
       std::vector<Case>{{14, "14"}, {14.9f, "14"}, {slider->minimumValue(), "8"}, {slider->maximumValue(), "72"}}) {
    SCOPED_TRACE(c.value);
    // Setting the value in code must update the label at once, with no touch or event involved.
    slider->setValue(c.value);
    EXPECT_EQ(pw::toUTF8(label.text().value_or(u"")), c.text);
    // Works out the thumb's rectangle the way UIKit does, from the bounds, the track and the
    // current value, so the test has no positions written into it.
    const CGRect thumb =
        slider->thumbRectForBounds(slider->bounds(), slider->trackRectForBounds(slider->bounds()), slider->value());
    EXPECT_DOUBLE_EQ(label.center().x, thumb.minX() + thumb.width() / 2);
    // The label's bottom edge is 5 points above the thumb. With its height of 30, its top is 35
    // points above the thumb's top edge.
    EXPECT_DOUBLE_EQ(label.frame().maxY(), thumb.minY() - 5);
  }
  // The thumb runs along the track: its centre moves with the value.
  slider->setValue(slider->minimumValue());
  // Kept as a number, because the label moves when the next value is set.
  const double atMin = label.center().x;
  slider->setValue(slider->maximumValue());
  EXPECT_GT(label.center().x, atMin);
}

TEST(CustomSliderTest, ASliderMadeInCodeGetsItsLabelOnFirstUse) {
  auto slider = std::make_shared<CustomSlider>();
  // A slider's default range is 0 to 1, so without this the 42.5 below would be clamped to 1.
  slider->setMaximumValue(100);
  // The label object exists from the start but is not in a view yet, and changing the maximum does
  // not put it there.
  EXPECT_EQ(slider->thumbLabel->superview(), nullptr);
  slider->setValue(42.5f);
  EXPECT_EQ(slider->thumbLabel->superview(), slider);
  EXPECT_EQ(pw::toUTF8(slider->thumbLabel->text().value_or(u"")), "42");
  EXPECT_EQ(slider->subviews().size(), 1u);
  slider->setValue(1);
  // A second value must reuse the label. If each call added it again as a new view, the count
  // would grow to 2.
  EXPECT_EQ(slider->subviews().size(), 1u);
}

}  // namespace
}  // namespace pw::test
