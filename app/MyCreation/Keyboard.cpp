// The library's text fields and the following of the keyboard.
#include "app/MyCreationViewController.h"

#include <cstdint>

#include "app/MyCreation/LibraryAreas.h"
#include "app/TextEdit/TextHelpers.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSCharacterSet.h"
#include "platform/Foundation/NSStringExtras.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UIScreen.h"

// ---- text fields --------------------------------------------------------------------------------

void MyCreationViewController::SaveAndRenameTextField_() {
  // Both the search text and the rename text are worked out again on each call, so the result does
  // not depend on which field changed.
  KeyBoardDismissBt->setHidden(false);

  const NSString search = FileSearchTf->text().value_or(NSString());
  // An empty search leaves no matches rather than all files. The matches are set before the
  // reload, so the table does not draw rows from the previous search.
  filteredTableData = search.empty() ? std::vector<FileInfo>{} : filesMatchingSearch(fileList, search);
  FileListTableView->reloadData();
  SearchCrossView->setHidden(search.empty());

  // Blanks alone name nothing; a name that would leave Documents or hide
  // the file is refused as well.
  const NSString rename = RenameViewTextFeild->text().value_or(NSString());
  // The trimming serves this test only: RenameViewSaveBt_ takes the text as typed, outer blanks
  // included, and appends the extension.
  RenameViewSaveBt->setEnabled(!pw::trimming(rename, NSCharacterSet::whitespaceCharacterSet()).empty() &&
                               pw::isValidDocumentName(rename));

  updateEmptyListMessage();
}

void MyCreationViewController::KeyBoardDismissBt_() {
  KeyBoardDismissBt->setHidden(true);
  // Only the search field gives up the keyboard here; the rename field does so in the rename
  // sheet's save and cross actions.
  FileSearchTf->resignFirstResponder();
}

void MyCreationViewController::textFieldDidBeginEditing_(UITextField* /*textField*/) {
  KeyBoardDismissBt->setHidden(false);
}

void MyCreationViewController::textFieldDidEndEditing_(UITextField* /*textField*/) {
  KeyBoardDismissBt->setHidden(true);
}

// ---- keyboard following -------------------------------------------------------------------------

void MyCreationViewController::keyboardWillShowWithNotification_(const NSNotification& notification) {
  const CGRect* end = notification.userInfo.get<CGRect>(UIKeyboardFrameEndUserInfoKey);
  const std::optional<double> duration = notification.userInfo.number(UIKeyboardAnimationDurationUserInfoKey);
  if (!end || !duration) return;
  // A null source view means that the rectangle is in window coordinates, so it is converted
  // before it is compared with anything in this view.
  const CGRect keyboard = view()->convertRectFromView(*end, nullptr);
  // The field's frame as it reports it, in its container's coordinates.
  if (!pw::rectOverlap(FileSearchTf->frame(), keyboard)) return;

  // The height is copied into the block because end points into the notification, which the block
  // must not rely on.
  UIView::animate(*duration, [this, height = end->height()] {
    CGRect button = KeyBoardDismissBt->frame();
    // Puts the button's lower edge on the keyboard's top: in a view 800 high, with a keyboard of
    // 300 and a button of 40, y is 460 and the button ends at 500.
    const CGFloat buttonY = view()->frame().height() - height - button.height();
    button.origin.y = buttonY;
    KeyBoardDismissBt->setFrame(button);
    KeyBoardDismissBt->setHidden(false);
    const bool renameSheetUp = !RenameViewBack->isHidden();
    if (!renameSheetUp && !RenameViewTextFeild->isEditing()) {
      // keybordheight is the height last stored by keyboardNotificationWithNotification_, not the
      // one captured here; a stored 300 gives 266.
      FileListTableViewBottom->setConstant(static_cast<CGFloat>(keybordheight) - 34);
    } else if (!renameSheetUp) {
      FileListTableViewBottom->setConstant(KeyBoardDismissBtBottom->constant() - 34);
      KeyBoardDismissBt->setHidden(false);
    } else {
      // With the rename sheet up the list keeps its full height, and the button shown a few lines
      // above is hidden again.
      FileListTableViewBottom->setConstant(0);
      KeyBoardDismissBt->setHidden(true);
    }
    pw::print("Keyboard Height:-" + pw::describeDouble(buttonY));
  });
}

void MyCreationViewController::keyboardWillHideWithNotification_(const NSNotification& notification) {
  const std::optional<double> duration = notification.userInfo.number(UIKeyboardAnimationDurationUserInfoKey);
  if (!duration) return;
  UIView::animate(*duration, [this] {
    KeyBoardDismissBt->setHidden(true);
    KeyBoardDismissBtBottom->setConstant(static_cast<CGFloat>(keybordheight));
    CGRect button = KeyBoardDismissBt->frame();
    // The show handler moved the button by setting its frame, so its y is put back the same way.
    button.origin.y = initialButtonY;
    KeyBoardDismissBt->setFrame(button);
    FileListTableViewBottom->setConstant(0);
  });
}

void MyCreationViewController::keyboardNotificationWithNotification_(const NSNotification& notification) {
  const NSNotificationUserInfo& info = notification.userInfo;
  if (info.empty()) return;
  const CGRect* end = info.get<CGRect>(UIKeyboardFrameEndUserInfoKey);
  const double duration = info.number(UIKeyboardAnimationDurationUserInfoKey).value_or(0);
  const NSInteger* curve = info.get<NSInteger>(UIKeyboardAnimationCurveUserInfoKey);
  // Without an end frame the keyboard counts as gone: height 0 (and the
  // list then ends 34 points below the bottom, as with any height).
  const CGFloat height = end ? end->height() : 0;

  if (const Ref<NSLayoutConstraint> bottom = KeyBoardDismissBtBottom.get()) {
    // A keyboard on its way out still reports a height, so its position decides: on a screen 800
    // high, a top edge at 800 gives 0, while one at 500 gives the height.
    const bool leaving = !end || end->minY() >= UIScreen::mainScreen()->bounds().height();
    bottom->setConstant(leaving ? 0 : height);
  }
  if (RenameViewBack->isHidden()) {
    FileListTableViewBottom->setConstant(height - 34);
    KeyBoardDismissBt->setHidden(false);
  } else {
    FileListTableViewBottom->setConstant(0);
    KeyBoardDismissBt->setHidden(true);
    // With the rename sheet open, the sheet's own constraint takes the keyboard's height and the
    // list's stays at 0.
    RenameViewBottom->setConstant(height);
  }
  // Kept for the show and hide handlers, which use it as a constraint constant.
  keybordheight = pw::truncatedPoints(height);

  // The curve number goes in as the options value itself.
  const auto options = static_cast<UIViewAnimationOptions>(curve ? static_cast<std::uint64_t>(*curve) : 0);
  // The constants are already set by now; laying out inside the block is what makes the change
  // animate. A missing duration counts as 0, so the layout then changes at once.
  UIView::animate(duration, 0, options, [root = view()] { root->layoutIfNeeded(); });
}

// ---- names for the storyboard -------------------------------------------------------------------

void library::registerKeyboard(Names& c) {
  c.outlet("FileListTableViewBottom", &MyCreationViewController::FileListTableViewBottom);
  c.outlet("RenameViewBottom", &MyCreationViewController::RenameViewBottom);
  c.outlet("KeyBoardDismissBt", &MyCreationViewController::KeyBoardDismissBt);
  c.outlet("KeyBoardDismissBtBottom", &MyCreationViewController::KeyBoardDismissBtBottom);
  // Action names keep the selector's final colon, where the member's name ends in an underscore.
  c.action("SaveAndRenameTextField:", &MyCreationViewController::SaveAndRenameTextField_);
  c.action("KeyBoardDismissBt:", &MyCreationViewController::KeyBoardDismissBt_);
}
