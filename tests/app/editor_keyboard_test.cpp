// The editor following the keyboard: the constraints each notification sets
// per screen size and device class, the keyboard-dismiss button, the title
// field and the save sheet's opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/UIKeyboard.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

class EditorKeyboard : public EditorTest {
 protected:
  // Between the cases of a table: the device goes, the shared state starts
  // afresh, and the next case launches its own.
  void restart() {
    h_.reset();
    resetSharedEditorState();
  }
  // A frame-change (or other keyboard) notification as the platform posts it.
  static void post(const NSNotificationName& name, NSNotificationUserInfo info) {
    NSNotificationCenter::defaultCenter().postNotificationName(name, nullptr, std::move(info));
  }
  static NSNotificationUserInfo keyboardAt(CGRect end) {
    return {{UIKeyboardFrameEndUserInfoKey, end},
            {UIKeyboardAnimationDurationUserInfoKey, 0.25},
            {UIKeyboardAnimationCurveUserInfoKey, NSInteger{7}}};
  }
  static CGFloat constant(const IBOutlet<NSLayoutConstraint>& c) { return c->constant(); }

  void retitle(const std::string& title) {
    ASSERT_TRUE(h().tap("FileNameEditBt"));
    auto field = editor()->InputTitleTextField;
    ASSERT_TRUE(field->isFirstResponder());
    if (const auto n = field->text().value_or(u"").size()) {
      ASSERT_TRUE(h().deleteBackward(static_cast<int>(n)));
    }
    if (!title.empty()) {
      ASSERT_TRUE(h().type(title));
    }
  }
};

// The keyboard of each device class comes up over the document: the text's
// bottom follows it, less the button's height, with the screen's adjustment.
TEST_F(EditorKeyboard, TypingLiftsTheTextOnEachDeviceClass) {
  struct Case {
    const char* device;
    CGFloat keyboard;
    CGFloat adjustment;
  };
  for (const Case& c : {Case{"small", 253, 0}, Case{"phone", 336, -34}, Case{"pad", 320, -10}}) {
    SCOPED_TRACE(c.device);
    launch({.device = c.device});
    typeInDocument("a");
    const auto e = editor();
    EXPECT_EQ(constant(e->KeyBoardHideButtonBottom), c.keyboard);
    EXPECT_EQ(constant(e->TextEditorViewBottom), c.keyboard + c.adjustment - 40);
    EXPECT_EQ(constant(e->GoToLineViewBottom), c.keyboard);
    EXPECT_EQ(e->keybordheight, static_cast<NSInteger>(c.keyboard));
    EXPECT_FALSE(e->KeyBoardHideBt->isHidden());
    EXPECT_EQ(e->TextEditorView->textContainerInset(), UIEdgeInsetsMake(6, 0, 6, 0));
    restart();
  }
}

TEST_F(EditorKeyboard, TheScreenAdjustmentBySizeAndIdiom) {
  struct Case {
    CGSize size;
    UIUserInterfaceIdiom idiom;
    CGFloat adjustment;
  };
  const Case cases[] = {
      {{375, 667}, UIUserInterfaceIdiom::phone, 0},    {{414, 736}, UIUserInterfaceIdiom::pad, 0},
      {{390, 844}, UIUserInterfaceIdiom::phone, -34},  {{744, 1133}, UIUserInterfaceIdiom::pad, -20},
      {{744, 1133}, UIUserInterfaceIdiom::phone, -34}, {{768, 1024}, UIUserInterfaceIdiom::pad, 0},
      {{820, 1180}, UIUserInterfaceIdiom::pad, -10},   {{768.9, 1024.5}, UIUserInterfaceIdiom::pad, 0},
  };
  launch();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height));
    DeviceProfile profile = DeviceProfile::phone();
    profile.idiom = c.idiom;
    profile.screenSize = c.size;
    setDeviceProfile(profile);
    editor()->screenSize = c.size;
    post(UIKeyboardWillChangeFrameNotification, keyboardAt(CGRectMake(0, c.size.height - 300, c.size.width, 300)));
    EXPECT_EQ(editor()->screenWidth, static_cast<NSInteger>(c.size.width));
    EXPECT_EQ(constant(editor()->TextEditorViewBottom), 300 + c.adjustment - 40);
  }
}

TEST_F(EditorKeyboard, AFrameChangeWithMissingOrOffScreenValues) {
  launch();
  const auto e = editor();
  e->AlertView->setHidden(false);
  e->StatisticsView->setHidden(false);
  clearAnimationRecords();

  // Ending below the screen: the button goes to the bottom, the rest follow
  // the keyboard's height.
  post(UIKeyboardWillChangeFrameNotification, keyboardAt(CGRectMake(0, 844, 390, 336)));
  EXPECT_EQ(constant(e->KeyBoardHideButtonBottom), 0);
  EXPECT_EQ(constant(e->SearchViewBackBottom), 311);
  EXPECT_EQ(e->keybordheight, 336);
  EXPECT_EQ(constant(e->TextEditorViewBottom), 0 - 34 - 40);
  EXPECT_TRUE(e->AlertView->isHidden());
  EXPECT_TRUE(e->StatisticsView->isHidden());
  ASSERT_EQ(animationRecords().size(), 1u);
  EXPECT_EQ(animationRecords()[0].duration, 0.25);
  EXPECT_EQ(animationRecords()[0].options, 7u);  // the curve number itself
  EXPECT_FALSE(animationRecords()[0].hasCompletion);

  // No frame: zero height.
  post(UIKeyboardWillChangeFrameNotification, {{UIKeyboardAnimationCurveUserInfoKey, NSInteger{7}}});
  EXPECT_EQ(constant(e->SearchViewBackBottom), -25);
  EXPECT_EQ(e->keybordheight, 0);
  EXPECT_EQ(animationRecords().back().duration, 0);

  // No user information at all: nothing.
  e->SearchViewBackBottom->setConstant(99);
  post(UIKeyboardWillChangeFrameNotification, {});
  EXPECT_EQ(constant(e->SearchViewBackBottom), 99);
}

TEST_F(EditorKeyboard, ASheetFieldBeingEditedKeepsTheButtonHidden) {
  launch();
  const auto e = editor();
  e->SearchViewBack->setHidden(false);
  e->SearchView->setHidden(false);
  ASSERT_TRUE(h().focus("SearchTextField"));
  post(UIKeyboardWillChangeFrameNotification, keyboardAt(CGRectMake(0, 508, 390, 336)));
  EXPECT_TRUE(e->KeyBoardHideBt->isHidden());
  EXPECT_EQ(constant(e->SearchViewBackBottom), 336);
  EXPECT_EQ(e->TextEditorView->textContainerInset(), UIEdgeInsetsMake(0, 0, e->SearchViewBack->frame().height(), 0));

  e->SearchView->setHidden(true);
  e->GoToLineViewBack->setHidden(false);
  ASSERT_TRUE(h().focus("GoToLineTextField"));
  post(UIKeyboardWillChangeFrameNotification, keyboardAt(CGRectMake(0, 508, 390, 336)));
  EXPECT_TRUE(e->KeyBoardHideBt->isHidden());
  EXPECT_EQ(e->TextEditorView->textContainerInset(), UIEdgeInsetsMake(0, 0, e->SearchViewBack->frame().height(), 0));
}

TEST_F(EditorKeyboard, WillShowPlacesTheButtonOverAKeyboardThatCoversTheText) {
  launch();
  const auto e = editor();
  e->KeyBoardHideButtonBottom->setConstant(12);
  h().clearConsole();
  // The text view, not yet lifted, reaches under this keyboard.
  post(UIKeyboardWillShowNotification, keyboardAt(CGRectMake(0, 508, 390, 336)));
  EXPECT_EQ(e->KeyBoardHideBt->frame().origin.y, 844 - 336 - 40);
  EXPECT_EQ(h().console(), std::vector<std::string>{"Keyboard Height:-468.0"});
  // With the sheet closed the search bar takes the button's bottom.
  EXPECT_EQ(constant(e->SearchViewBackBottom), 12);

  e->SaveViewBack->setHidden(false);
  e->keybordheight = 300;
  post(UIKeyboardWillShowNotification, keyboardAt(CGRectMake(0, 508, 390, 336)));
  // The text reaches 98 points under the keyboard: without network the
  // banner area under the footer has collapsed to height 0.
  EXPECT_EQ(constant(e->SearchViewBackBottom), 100 + 98 + 40);
  EXPECT_EQ(constant(e->SaveViewBottom), 300);
  EXPECT_TRUE(e->KeyBoardHideBt->isHidden());

  // A keyboard clear of the text, or without a duration: nothing happens.
  h().clearConsole();
  post(UIKeyboardWillShowNotification, keyboardAt(CGRectMake(0, 2000, 390, 336)));
  post(UIKeyboardWillShowNotification, {{UIKeyboardFrameEndUserInfoKey, CGRectMake(0, 508, 390, 336)}});
  EXPECT_EQ(h().console(), std::vector<std::string>{});
}

TEST_F(EditorKeyboard, WillHidePutsTheButtonAndTheTextBack) {
  launch();
  const auto e = editor();
  typeInDocument("a");
  e->TextEditorViewBottom->setConstant(50);
  post(UIKeyboardWillHideNotification, {{UIKeyboardAnimationDurationUserInfoKey, 0.25}});
  EXPECT_TRUE(e->KeyBoardHideBt->isHidden());
  EXPECT_EQ(e->KeyBoardHideBt->frame().origin.y, e->initialButtonY);
  EXPECT_EQ(e->TextEditorView->frame().height(), e->initialTextViewHeight);
  EXPECT_EQ(constant(e->TextEditorViewBottom), 0);

  // Without a duration it does nothing.
  e->KeyBoardHideBt->setHidden(false);
  post(UIKeyboardWillHideNotification, {{UIKeyboardAnimationDurationUserInfoKey, NSString(u"soon")}});
  EXPECT_FALSE(e->KeyBoardHideBt->isHidden());
}

// The title field follows its typing into the header; the dismiss button
// ends all typing and refills an emptied title.
TEST_F(EditorKeyboard, TheDismissButtonEndsTypingAndRefillsAnEmptyTitle) {
  struct Case {
    const char* opened;
    std::string typed;
    std::u16string title;
  };
  for (const Case& c : {Case{"notes.txt", "", u"notes.txt"}, Case{nullptr, "", u"Input Title"},
                        Case{nullptr, "   ", u"   "}, Case{nullptr, "Plans", u"Plans"}}) {
    SCOPED_TRACE(c.typed);
    launch();
    if (c.opened) {
      pushEditor([&](TextEditViewController& e) { e.selectedFileName = pw::fromUTF8(c.opened); });
    }
    const auto e = editor();
    retitle(c.typed);
    EXPECT_FALSE(e->InputTitleTextField->isHidden());
    EXPECT_EQ(e->FileNameLbl->text(), pw::fromUTF8(c.typed));
    EXPECT_FALSE(e->KeyBoardHideBt->isHidden());
    e->SearchTextField->setText(u"find me");
    e->SearchView->setHidden(false);
    ASSERT_TRUE(h().tap("KeyBoardHideBt"));
    EXPECT_EQ(e->InputTitleTextField->text(), c.title);
    EXPECT_EQ(e->FileNameLbl->text(), c.title);
    EXPECT_EQ(UIResponder::currentFirstResponder(), nullptr);
    EXPECT_EQ(e->SearchTextField->text(), NSString(u""));
    EXPECT_TRUE(e->SearchView->isHidden());
    EXPECT_TRUE(e->KeyBoardHideBt->isHidden());
    EXPECT_EQ(e->TextEditorView->textContainerInset(), UIEdgeInsetsMake(6, 0, 6, 0));
    restart();
  }
}

TEST_F(EditorKeyboard, TheSaveSheetOpensOverTheKeyboardAndStaysWithIt) {
  launch();
  typeInDocument("text");
  retitle("notes");
  clearAnimationRecords();
  ASSERT_TRUE(h().tap("SaveBt"));
  const auto e = editor();
  EXPECT_FALSE(e->SaveViewBack->isHidden());
  EXPECT_FALSE(e->SaveView->isHidden());
  EXPECT_EQ(e->SaveFileTextField->text(), NSString(u"notes"));
  EXPECT_TRUE(e->SaveFileTextField->isFirstResponder());
  EXPECT_TRUE(Keyboard::isVisible());
  EXPECT_TRUE(e->KeyBoardHideBt->isHidden());
  EXPECT_EQ(constant(e->SaveViewBottom), 336);
  EXPECT_EQ(constant(e->TextEditorViewBottom), 0);
  EXPECT_TRUE(e->TextEditorView->isScrollEnabled());

  // Every keyboard change keeps the open sheet on the keyboard.
  post(UIKeyboardWillChangeFrameNotification, keyboardAt(CGRectMake(0, 644, 390, 200)));
  EXPECT_FALSE(e->SaveViewBack->isHidden());
  EXPECT_TRUE(e->KeyBoardHideBt->isHidden());
  EXPECT_EQ(constant(e->SaveViewBottom), 200);
  EXPECT_EQ(constant(e->TextEditorViewBottom), 0);
  post(UIKeyboardWillShowNotification, keyboardAt(CGRectMake(0, 644, 390, 200)));
  EXPECT_EQ(constant(e->SaveViewBottom), 200);

  ASSERT_TRUE(h().tap("SaveViewCrossBt"));
  EXPECT_TRUE(e->SaveViewBack->isHidden());
  EXPECT_FALSE(e->SaveFileTextField->isFirstResponder());
}

}  // namespace
}  // namespace pw::test
