// The library's text fields and keyboard following: the editing action both
// fields share, the rename sheet's Save rule, the keyboard-dismiss button and
// the three keyboard handlers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UIView.h"
#include "tests/app/LibraryOnDevice.h"

namespace pw::test {
namespace {

using Names = std::vector<NSString>;

class LibraryKeyboard : public LibraryOnDeviceTest {
 protected:
  Ref<MyCreationViewController> openWith(const std::vector<std::string>& files) {
    launch();
    for (const auto& f : files) archive(f, f);
    return openLibrary();
  }
  static UILabel* message(const Ref<MyCreationViewController>& library) {
    return dynamic_cast<UILabel*>(library->FileListTableView->backgroundView().get());
  }
  // A keyboard notification handed to the library's handler for it alone
  // (the editor beneath observes the same names).
  void post(const NSNotificationName& name, NSNotificationUserInfo info) {
    auto library = h().top<MyCreationViewController>();
    const NSNotification n{name, nullptr, std::move(info)};
    if (name == UIKeyboardWillShowNotification) library->keyboardWillShowWithNotification_(n);
    if (name == UIKeyboardWillHideNotification) library->keyboardWillHideWithNotification_(n);
    if (name == UIKeyboardWillChangeFrameNotification) library->keyboardNotificationWithNotification_(n);
  }
};

TEST_F(LibraryKeyboard, TypingASearchFiltersTheListAndShowsTheClearAndDismissButtons) {
  auto library = openWith({"alpha.txt", "beta.txt", "a b.txt"});
  ASSERT_TRUE(h().focus("FileSearchTf"));
  EXPECT_FALSE(library->KeyBoardDismissBt->isHidden());

  ASSERT_TRUE(h().type("ALP"));
  EXPECT_EQ(namesOf(library->filteredTableData), Names{u"alpha.txt"});
  EXPECT_EQ(library->FileListTableView->numberOfRowsInSection(0), 1);
  EXPECT_FALSE(library->SearchCrossView->isHidden());

  // Deleting the whole text by typing lists every file again.
  ASSERT_TRUE(h().deleteBackward(3));
  EXPECT_TRUE(library->filteredTableData.empty());
  EXPECT_EQ(library->FileListTableView->numberOfRowsInSection(0), 3);
  EXPECT_TRUE(library->SearchCrossView->isHidden());
  ASSERT_NE(message(library), nullptr);
  EXPECT_EQ(message(library)->text().value_or(u""), u"");

  // Blanks are a search text like any other.
  ASSERT_TRUE(h().type(" "));
  EXPECT_EQ(namesOf(library->filteredTableData), Names{u"a b.txt"});
  EXPECT_FALSE(library->SearchCrossView->isHidden());
  ASSERT_TRUE(h().type("zz"));
  EXPECT_EQ(message(library)->text(), NSString(u"No File Found."));
}

struct SaveRuleCase {
  NSString typed;
  bool enabled;
};

class LibraryRenameSaveRule : public LibraryKeyboard, public ::testing::WithParamInterface<SaveRuleCase> {};

TEST_P(LibraryRenameSaveRule, SaveNeedsAVisibleCharacterAndAPlainName) {
  auto library = openWith({"a.txt"});
  ASSERT_TRUE(h().button("FileListTableView", 0));
  ASSERT_TRUE(h().tap("\"Rename\""));
  ASSERT_TRUE(library->RenameViewTextFeild->isFirstResponder());
  ASSERT_TRUE(h().type(pw::toUTF8(GetParam().typed)));
  EXPECT_EQ(library->RenameViewSaveBt->isEnabled(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Texts, LibraryRenameSaveRule,
                         ::testing::Values(SaveRuleCase{u"   ", false}, SaveRuleCase{u"\t \t", false},
                                           // Space separators of any kind are blanks; a line break is not.
                                           SaveRuleCase{u"\u3000\u00A0", false}, SaveRuleCase{u"\n", true},
                                           SaveRuleCase{u" x ", true}, SaveRuleCase{u"x", true},
                                           // Names that would leave Documents or hide the file.
                                           SaveRuleCase{u"../x", false}, SaveRuleCase{u"a/b", false},
                                           SaveRuleCase{u".x", false}));

TEST_F(LibraryKeyboard, TypingANewNameAlsoRefiltersByTheUnchangedSearchText) {
  auto library = openWith({"alpha.txt", "beta.txt"});
  ASSERT_TRUE(h().focus("FileSearchTf"));
  ASSERT_TRUE(h().type("a"));
  const Names shown = namesOf(library->filteredTableData);
  ASSERT_EQ(shown.size(), 2u);
  // A sort into the other order keeps the shown result as it was...
  if (shown.front() == u"alpha.txt") {
    library->ShortZtoABt_();
  } else {
    library->ShortAtoZBt_();
  }
  ASSERT_EQ(namesOf(library->filteredTableData), shown);

  // ...until either field changes.
  ASSERT_TRUE(h().button("FileListTableView", 0));
  ASSERT_TRUE(h().tap("\"Rename\""));
  ASSERT_TRUE(h().type("n"));
  EXPECT_EQ(namesOf(library->filteredTableData), (Names{shown[1], shown[0]}));
  // Every keystroke shows the dismiss button, also while the sheet is up.
  EXPECT_FALSE(library->KeyBoardDismissBt->isHidden());
}

struct FrameCase {
  const char* name;
  bool renameSheetUp;
  std::optional<CGRect> end;
  CGFloat listBottom;
  bool dismissShown;
  CGFloat dismissBottom;
  CGFloat renameBottom;  // unchanged (-1) without the sheet
  NSInteger keyboardHeight;
};

class LibraryFrameChange : public LibraryKeyboard, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(LibraryFrameChange, TheListTheSheetAndTheDismissButtonFollowTheKeyboard) {
  const FrameCase& c = GetParam();
  auto library = openWith({"a.txt"});
  library->RenameViewBack->setHidden(!c.renameSheetUp);
  library->RenameViewBottom->setConstant(-1);
  pw::clearAnimationRecords();

  NSNotificationUserInfo info{{UIKeyboardAnimationDurationUserInfoKey, 0.25},
                              {UIKeyboardAnimationCurveUserInfoKey, NSInteger{7}}};
  if (c.end) info.set(UIKeyboardFrameEndUserInfoKey, *c.end);
  post(UIKeyboardWillChangeFrameNotification, info);

  EXPECT_EQ(library->FileListTableViewBottom->constant(), c.listBottom);
  EXPECT_EQ(library->KeyBoardDismissBt->isHidden(), !c.dismissShown);
  EXPECT_EQ(library->KeyBoardDismissBtBottom->constant(), c.dismissBottom);
  EXPECT_EQ(library->RenameViewBottom->constant(), c.renameBottom);
  EXPECT_EQ(library->keybordheight, c.keyboardHeight);
  // The curve number itself is the options value.
  bool animated = false;
  for (const auto& r : pw::animationRecords()) {
    if (r.duration == 0.25 && r.delay == 0 && r.options == 7 && r.hasAnimations && !r.hasCompletion) animated = true;
  }
  EXPECT_TRUE(animated);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LibraryFrameChange,
    ::testing::Values(FrameCase{"shown", false, CGRectMake(0, 508, 390, 336), 302, true, 336, -1, 336},
                      // A keyboard leaving the screen still lends its height to the list.
                      FrameCase{"leaving", false, CGRectMake(0, 844, 390, 336), 302, true, 0, -1, 336},
                      FrameCase{"sheetShown", true, CGRectMake(0, 508, 390, 336), 0, false, 336, 336, 336},
                      FrameCase{"sheetNoFrame", true, std::nullopt, 0, false, 0, 0, 0},
                      // No end frame is height 0, so the list ends 34 below the screen's edge.
                      FrameCase{"noFrame", false, std::nullopt, -34, true, 0, -1, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LibraryKeyboard, NotificationsWithoutTheirValuesChangeNothing) {
  auto library = openWith({"a.txt"});
  library->FileListTableViewBottom->setConstant(11);
  h().clearConsole();
  post(UIKeyboardWillChangeFrameNotification, {});
  post(UIKeyboardWillShowNotification, {{UIKeyboardFrameEndUserInfoKey, CGRectMake(0, 0, 390, 300)}});
  post(UIKeyboardWillHideNotification, {{UIKeyboardFrameEndUserInfoKey, CGRectMake(0, 0, 390, 300)}});
  EXPECT_EQ(library->FileListTableViewBottom->constant(), 11);
  EXPECT_TRUE(library->KeyBoardDismissBt->isHidden());
  EXPECT_EQ(h().console(), std::vector<std::string>{});
}

TEST_F(LibraryKeyboard, WillShowActsOnlyOnAKeyboardThatReachesTheSearchFieldsFrame) {
  auto library = openWith({"a.txt"});
  library->keybordheight = 336;
  library->FileListTableViewBottom->setConstant(11);
  const CGRect button = library->KeyBoardDismissBt->frame();
  h().clearConsole();

  // The field reports its frame in its container: a keyboard low on the screen misses it.
  post(UIKeyboardWillShowNotification,
       {{UIKeyboardFrameEndUserInfoKey, CGRectMake(0, 508, 390, 336)}, {UIKeyboardAnimationDurationUserInfoKey, 0.25}});
  EXPECT_EQ(library->FileListTableViewBottom->constant(), 11);
  EXPECT_EQ(library->KeyBoardDismissBt->frame(), button);
  EXPECT_EQ(h().console(), std::vector<std::string>{});

  post(UIKeyboardWillShowNotification,
       {{UIKeyboardFrameEndUserInfoKey, CGRectMake(0, 0, 390, 300)}, {UIKeyboardAnimationDurationUserInfoKey, 0.25}});
  const CGFloat y = library->view()->frame().height() - 300 - button.height();
  EXPECT_EQ(library->KeyBoardDismissBt->frame().origin.y, y);
  EXPECT_EQ(library->KeyBoardDismissBt->frame().origin.x, button.origin.x);
  EXPECT_FALSE(library->KeyBoardDismissBt->isHidden());
  EXPECT_EQ(library->FileListTableViewBottom->constant(), 302);
  EXPECT_EQ(h().console(), std::vector<std::string>{"Keyboard Height:-" + pw::describeDouble(y)});

  library->RenameViewBack->setHidden(false);
  post(UIKeyboardWillShowNotification,
       {{UIKeyboardFrameEndUserInfoKey, CGRectMake(0, 0, 390, 300)}, {UIKeyboardAnimationDurationUserInfoKey, 0.25}});
  EXPECT_EQ(library->FileListTableViewBottom->constant(), 0);
  EXPECT_TRUE(library->KeyBoardDismissBt->isHidden());

  // Will hide puts the button at the top of its frame under the last keyboard height.
  post(UIKeyboardWillHideNotification, {{UIKeyboardAnimationDurationUserInfoKey, 0.25}});
  EXPECT_TRUE(library->KeyBoardDismissBt->isHidden());
  EXPECT_EQ(library->KeyBoardDismissBtBottom->constant(), 336);
  EXPECT_EQ(library->KeyBoardDismissBt->frame().origin.y, 0);
  EXPECT_EQ(library->FileListTableViewBottom->constant(), 0);
}

TEST_F(LibraryKeyboard, TheDismissButtonEndsOnlyTheSearchFieldsEditing) {
  auto library = openWith({"a.txt"});
  const CGFloat keyboard = pw::Keyboard::shownFrame().height();

  ASSERT_TRUE(h().focus("FileSearchTf"));
  EXPECT_EQ(library->FileListTableViewBottom->constant(), keyboard - 34);
  EXPECT_EQ(library->KeyBoardDismissBtBottom->constant(), keyboard);
  ASSERT_TRUE(h().tap("KeyBoardDismissBt"));
  EXPECT_TRUE(library->KeyBoardDismissBt->isHidden());
  EXPECT_FALSE(library->FileSearchTf->isFirstResponder());
  EXPECT_FALSE(pw::Keyboard::isVisible());
  EXPECT_EQ(library->FileListTableViewBottom->constant(), 0);

  // With the rename sheet up the sheet rides on the keyboard.
  ASSERT_TRUE(h().button("FileListTableView", 0));
  ASSERT_TRUE(h().tap("\"Rename\""));
  EXPECT_EQ(library->RenameViewBottom->constant(), keyboard);
  EXPECT_EQ(library->FileListTableViewBottom->constant(), 0);
  ASSERT_TRUE(h().type("n"));
  EXPECT_FALSE(library->KeyBoardDismissBt->isHidden());
  // The button lies over the sheet; tapping it leaves the rename field editing.
  ASSERT_TRUE(h().tap("KeyBoardDismissBt"));
  EXPECT_TRUE(library->KeyBoardDismissBt->isHidden());
  EXPECT_TRUE(library->RenameViewTextFeild->isFirstResponder());
  EXPECT_TRUE(pw::Keyboard::isVisible());
}

}  // namespace
}  // namespace pw::test
