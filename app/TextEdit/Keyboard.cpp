// The editor's title field and the following of the keyboard.
#include "app/TextEditViewController.h"

#include "app/AppConstants.h"
#include "app/TextEdit/EditorAreas.h"
#include "platform/Foundation/Console.h"
#include "platform/UIKit/UIDevice.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UIScreen.h"

// ---- the title field ----------------------------------------------------------------------------

void TextEditViewController::InputTitleTextField_(const Ref<UITextField>& /*sender*/) {
  FileNameLbl->setText(InputTitleTextField->text());
}

// Title editing takes over the keyboard: the search field and the text give up focus before the
// title field asks for it.
void TextEditViewController::FileNameEditBt_(const Ref<UIButton>& /*sender*/) {
  InputTitleTextField->setHidden(false);
  SearchTextField->resignFirstResponder();
  TextEditorView->resignFirstResponder();
  InputTitleTextField->becomeFirstResponder();
}

// ---- keyboard following -------------------------------------------------------------------------

void TextEditViewController::KeyBoardHideBt_(const Ref<UIButton>& /*sender*/) {
  // A title of blanks is not empty and stays.
  if (const auto title = InputTitleTextField->text(); title && title->empty()) {
    // With no selected file name the title falls back to the untitled name; a null text, unlike an
    // empty one, is left as it is.
    InputTitleTextField->setText(selectedFileName.value_or(pw::kUntitledDocumentTitle));
  }
  // Copied after the fallback above, so the label shows the replaced title and not the empty one.
  FileNameLbl->setText(InputTitleTextField->text());
  SearchTextField->setText(u"");
  SearchViewBack->setHidden(true);
  SearchView->setHidden(true);
  SearchTextField->resignFirstResponder();
  TextEditorView->resignFirstResponder();
  InputTitleTextField->resignFirstResponder();
  GoToLineTextField->resignFirstResponder();
  // Takes back the bottom inset that the keyboard notification gives the text while the search bar
  // is in use.
  setNormalTextInset();
  // Has to follow the resigns: a text field that ends editing shows this button again through
  // textFieldDidEndEditing_.
  KeyBoardHideBt->setHidden(true);
}

void TextEditViewController::textFieldDidBeginEditing_(UITextField* /*textField*/) { KeyBoardHideBt->setHidden(false); }

void TextEditViewController::textFieldDidEndEditing_(UITextField* /*textField*/) { KeyBoardHideBt->setHidden(false); }

void TextEditViewController::keyboardNotificationWithNotification_(const NSNotification& notification) {
  const NSNotificationUserInfo& info = notification.userInfo;
  if (info.empty()) return;
  const CGRect* end = info.get<CGRect>(UIKeyboardFrameEndUserInfoKey);
  // Without an end frame both top and height count as 0, so the constraints below are set as for
  // no keyboard.
  const CGFloat top = end ? end->minY() : 0;
  const CGFloat height = end ? end->height() : 0;
  const double duration = info.number(UIKeyboardAnimationDurationUserInfoKey).value_or(0);
  const NSInteger* curve = info.get<NSInteger>(UIKeyboardAnimationCurveUserInfoKey);

  // A keyboard that ends below the screen leaves the button at the bottom.
  KeyBoardHideButtonBottom->setConstant(UIScreen::mainScreen()->bounds().height() <= top ? 0 : height);
  // This value is replaced by the full height further down when the search field is being edited:
  // for a height of 300, first 275, then 300.
  SearchViewBackBottom->setConstant(height - 25);
  // Kept in whole points for keyboardWillShowWithNotification_, which places the save sheet with
  // it.
  keybordheight = pw::truncatedPoints(height);
  // Both sizes are stored before the call to keyboardScreenAdjustment() below, which reads them.
  screenWidth = pw::truncatedPoints(screenSize.width);
  screenHeight = pw::truncatedPoints(screenSize.height);
  // Builds on the button constant set above. On a 390 x 844 phone with a keyboard of 336 and a
  // button 40 high this gives 336 - 34 - 40 = 262.
  TextEditorViewBottom->setConstant(KeyBoardHideButtonBottom->constant() + keyboardScreenAdjustment() -
                                    KeyBoardHideBt->frame().height());
  GoToLineViewBottom->setConstant(height);
  AlertView->setHidden(true);
  StatisticsView->setHidden(true);
  if (SaveViewBack->isHidden()) {
    if (!SearchView->isHidden() && SearchTextField->isEditing()) {
      KeyBoardHideBt->setHidden(true);
      SearchViewBackBottom->setConstant(height);
      // The bottom inset equals the search bar's height, so the last lines can scroll clear of the
      // bar.
      TextEditorView->setTextContainerInset(UIEdgeInsetsMake(0, 0, SearchViewBack->frame().height(), 0));
    } else if (!GoToLineViewBack->isHidden() && GoToLineTextField->isEditing()) {
      KeyBoardHideBt->setHidden(true);
    } else {
      KeyBoardHideBt->setHidden(false);
      setNormalTextInset();
    }
  } else {
    // The open save sheet rides on the keyboard.
    TextEditorViewBottom->setConstant(0);
    SaveViewBack->setHidden(false);
    KeyBoardHideBt->setHidden(true);
    SaveViewBottom->setConstant(height);
  }
  // The curve number goes in as the options value, unchanged.
  const auto options = static_cast<UIViewAnimationOptions>(curve ? *curve : 0);
  // The new constants move nothing until layout runs; running it inside the animation makes the
  // views travel with the keyboard. The closure holds the root view itself, not this controller.
  UIView::animate(duration, 0, options, [root = view()] { root->layoutIfNeeded(); });
}

// Acts only when the notification has both an end frame and a duration, and the keyboard covers
// part of the text view.
void TextEditViewController::keyboardWillShowWithNotification_(const NSNotification& notification) {
  const CGRect* end = notification.userInfo.get<CGRect>(UIKeyboardFrameEndUserInfoKey);
  const auto duration = notification.userInfo.number(UIKeyboardAnimationDurationUserInfoKey);
  if (!end || !duration) return;
  // A null source view means window coordinates, so the frame is converted before it is compared
  // with the text view's.
  const CGRect keyboard = view()->convertRectFromView(*end, nullptr);
  const CGRect textFrame = TextEditorView->frame();
  const std::optional<CGRect> overlap = pw::rectOverlap(textFrame, keyboard);
  if (!overlap) return;
  // The closure refers to locals of this method, so it must have run by the time the method
  // returns.
  UIView::animate(*duration, [&] {
    CGRect button = KeyBoardHideBt->frame();
    // Puts the button's lower edge on the keyboard's top: in a view 844 high, with a keyboard of
    // 336 and a button of 40, y is 468 and the edge 508.
    const CGFloat buttonY = view()->frame().height() - end->height() - button.height();
    button.origin.y = buttonY;
    KeyBoardHideBt->setFrame(button);
    // Lasts only while the save sheet is open; otherwise the branch below overwrites it with the
    // hide button's constant.
    SearchViewBackBottom->setConstant(overlap->height() + 100 + button.height());
    AlertView->setHidden(true);
    StatisticsView->setHidden(true);
    if (SaveViewBack->isHidden()) {
      SearchViewBackBottom->setConstant(KeyBoardHideButtonBottom->constant());
    } else {
      TextEditorViewBottom->setConstant(0);
      SaveViewBack->setHidden(false);
      KeyBoardHideBt->setHidden(true);
      // Uses the height last stored by keyboardNotificationWithNotification_, not the one in this
      // notification.
      SaveViewBottom->setConstant(static_cast<CGFloat>(keybordheight));
    }
    pw::consoleWrite("Keyboard Height:-" + pw::describeDouble(buttonY));
  });
}

// Puts the button and the text view back to their initial position and height; a notification
// without a duration changes nothing.
void TextEditViewController::keyboardWillHideWithNotification_(const NSNotification& notification) {
  const auto duration = notification.userInfo.number(UIKeyboardAnimationDurationUserInfoKey);
  if (!duration) return;
  UIView::animate(*duration, [this] {
    KeyBoardHideBt->setHidden(true);
    CGRect button = KeyBoardHideBt->frame();
    button.origin.y = initialButtonY;
    KeyBoardHideBt->setFrame(button);
    CGRect text = TextEditorView->frame();
    text.size.height = initialTextViewHeight;
    TextEditorView->setFrame(text);
    TextEditorViewBottom->setConstant(0);
  });
  KeyBoardHideBt->setHidden(true);
}

// Correction in points for the text's bottom constraint, chosen by the stored screen size. The
// tests run in order: 375 x 667 gives 0, 390 x 844 gives -34 on a phone, 1024 x 768 gives -20 on a
// pad because its height is under 1024, 768 x 1024 gives 0 and 1024 x 1366 gives -10.
CGFloat TextEditViewController::keyboardScreenAdjustment() const {
  const NSInteger w = screenWidth;
  const NSInteger h = screenHeight;
  if (w <= 414 && h <= 736) return 0;
  if (w < 768 || h < 1024) {
    return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::pad ? -20 : -34;
  }
  if (w == 768 && h == 1024) return 0;
  return -10;
}

// The resting inset, restored whenever neither the search bar nor the go-to-line field needs the
// space.
void TextEditViewController::setNormalTextInset() {
  TextEditorView->setTextContainerInset(UIEdgeInsetsMake(6, 0, 6, 0));
}

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerKeyboard(Names& c) {
  c.outlet("FileNameLbl", &TextEditViewController::FileNameLbl);
  c.outlet("InputTitleTextField", &TextEditViewController::InputTitleTextField);
  c.outlet("FileNameEditBt", &TextEditViewController::FileNameEditBt);
  c.outlet("KeyBoardHideBt", &TextEditViewController::KeyBoardHideBt);
  c.outlet("KeyBoardHideButtonBottom", &TextEditViewController::KeyBoardHideButtonBottom);
  // Actions differ from outlets of the same name only by the trailing colon, which is part of the
  // selector the storyboard looks up.
  c.action("InputTitleTextField:", &TextEditViewController::InputTitleTextField_);
  c.action("FileNameEditBt:", &TextEditViewController::FileNameEditBt_);
  c.action("KeyBoardHideBt:", &TextEditViewController::KeyBoardHideBt_);
}
