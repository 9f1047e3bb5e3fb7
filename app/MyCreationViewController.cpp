#include "app/MyCreationViewController.h"

#include <algorithm>

#include "app/ColorText.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSDateFormatter.h"
#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSStringExtras.h"
#include "platform/SideMenu/SideMenuController.h"
#include "platform/UIKit/CALayer.h"
#include "platform/UIKit/UIDevice.h"
#include "platform/UIKit/UIFont.h"
#include "platform/UIKit/UIImage.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UIScreen.h"

// ---- cells -------------------------------------------------------------------

void MycreationTableViewCell::MoreBt_() {
  // The labels are read at the moment of the tap, so a reused cell reports
  // the row it shows now.
  if (!FileName) return;
  const std::optional<NSString> name = FileName->text();
  if (!name) return;
  if (!FileDescriptionLbl) return;
  const std::optional<NSString> dateText = FileDescriptionLbl->text();
  if (!dateText) return;
  if (didSelectCellClosure) didSelectCellClosure(*name, *dateText);
}

PW_REGISTER_CLASS(MycreationTableViewCell, UITableViewCell, c) {
  c.outlet("FileName", &MycreationTableViewCell::FileName);
  c.outlet("FileDescriptionLbl", &MycreationTableViewCell::FileDescriptionLbl);
  c.outlet("MoreBt", &MycreationTableViewCell::MoreBt);
  c.action("MoreBt:", &MycreationTableViewCell::MoreBt_);
}

PW_REGISTER_CLASS(FileFeatureTableViewCell, UITableViewCell, c) {
  c.outlet("FileFeatureName", &FileFeatureTableViewCell::FileFeatureName);
  c.outlet("FileFeatureImage", &FileFeatureTableViewCell::FileFeatureImage);
  c.outlet("FileFeatureImageHeight", &FileFeatureTableViewCell::FileFeatureImageHeight);
  c.outlet("FileFeatureImageWidth", &FileFeatureTableViewCell::FileFeatureImageWidth);
}

// ---- the screen ------------------------------------------------------------------

namespace {

constexpr const char16_t* kListCellIdentifier = u"MycreationTableViewCell";
constexpr const char16_t* kMenuCellIdentifier = u"FileFeatureTableViewCell";

// The menu rows' font. The name ends in a blank, so no installed font has it
// and the label keeps its own font; the rows are sized all the same.
constexpr const char16_t* kMenuFontName = u"Helvetica Neue ";

// Reads a row's date back from its standard text form ("2024-03-05 09:07:30
// +0000") and writes it as the row's date line ("March 05, 10:07 Tue" in
// English one hour east of UTC). Both formatters take the device's locale,
// calendar and time zone, so the reading can fail on some devices.
constexpr const char16_t* kDateDescriptionPattern = u"yyyy-MM-dd HH:mm:ss Z";
constexpr const char16_t* kDateTextPattern = u"MMMM dd, HH:mm EEE";

}  // namespace

MyCreationViewController::MyCreationViewController()
    : fileManager(NSFileManager::defaultManager()),
      FileFeatureArray{{u"Edit", u"Edit Note"}, {u"Rename", u"Rename"}, {u"Share", u"Share"}, {u"Delete", u"Delete"}},
      ReadViewMoreArray{{u"Rename", u"Rename"}, {u"Share", u"Share"}, {u"Delete", u"Delete"}},
      screenSize(UIScreen::mainScreen()->bounds().size) {}

MyCreationViewController::DeviceClass MyCreationViewController::deviceClass() const {
  if (screenWidth == 320 && screenHeight == 568) return DeviceClass::smallPhone;
  if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::pad) return DeviceClass::pad;
  return DeviceClass::otherPhone;
}

bool MyCreationViewController::searchTextIsEmpty() const {
  const std::optional<NSString> text = FileSearchTf->text();
  return !text || text->empty();
}

const std::vector<FileInfo>& MyCreationViewController::shownFiles() const {
  return searchTextIsEmpty() ? fileList : filteredTableData;
}

void MyCreationViewController::viewDidLoad() {
  UIViewController::viewDidLoad();

  screenWidth = static_cast<NSInteger>(screenSize.width);
  screenHeight = static_cast<NSInteger>(screenSize.height);

  // Registered for the screen's whole life; the centre holds it weakly.
  auto self = ref<MyCreationViewController>();
  auto& centre = NSNotificationCenter::defaultCenter();
  centre.addObserver<MyCreationViewController>(
      self, UIKeyboardWillShowNotification, nullptr,
      [](MyCreationViewController& screen, const NSNotification& n) { screen.keyboardWillShowWithNotification_(n); });
  centre.addObserver<MyCreationViewController>(
      self, UIKeyboardWillHideNotification, nullptr,
      [](MyCreationViewController& screen, const NSNotification& n) { screen.keyboardWillHideWithNotification_(n); });
  centre.addObserver<MyCreationViewController>(
      self, UIKeyboardWillChangeFrameNotification, nullptr,
      [](MyCreationViewController& screen, const NSNotification& n) {
        screen.keyboardNotificationWithNotification_(n);
      });

  MoreView->setHidden(true);
  FileFeatureView->setHidden(true);
  RenameViewBack->setHidden(true);
  AlertViewBack->setHidden(true);
  SearchCrossView->setHidden(true);
  KeyBoardDismissBt->setHidden(true);
  ReadViewBack->setHidden(true);

  FileListTableView->setDelegate(self);
  FileListTableView->setDataSource(self);
  FileFeatureTableView->setDelegate(self);
  FileFeatureTableView->setDataSource(self);

  getDocumentsDirectory();
  loadFileList();
  updateEmptyListMessage();

  const Ref<CALayer>& header = HeaderView->layer();
  header->setShadowColor(UIColor::blackColor());
  header->setShadowOpacity(0.06f);
  header->setShadowOffset(CGSize{0, 4});
  header->setShadowRadius(5);

  CGFloat menuHeight = 260;
  CGFloat searchRadius = 20;
  switch (deviceClass()) {
    case DeviceClass::smallPhone:
      menuHeight = 190;
      break;
    case DeviceClass::pad:
      menuHeight = 385;
      searchRadius = 27.5;
      break;
    case DeviceClass::otherPhone:
      break;
  }
  FileFeatureViewHeight->setConstant(menuHeight);
  FileSearchTfBack->layer()->setCornerRadius(searchRadius);
  FileSearchTf->layer()->setCornerRadius(searchRadius);

  for (const Ref<UIView>& dimming :
       {FileFeatureViewDismissView.get(), MoreViewDismissViewFile.get(), MoreViewHideView.get(),
        FileFeatureViewHideView.get()}) {
    if (dimming) dimming->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(self, "MoreViewAndRenameViewTap:"));
  }
  for (const Ref<UIView>& panel : {MoreView.get(), FileFeatureView.get()}) {
    if (!panel) continue;
    auto swipe = std::make_shared<UISwipeGestureRecognizer>(self, "handleSwipeWithSender:");
    swipe->setDirection(UISwipeGestureRecognizerDirectionDown);
    panel->addGestureRecognizer(swipe);
    panel->setUserInteractionEnabled(true);
  }

  NSAttributes placeholder;
  placeholder.foregroundColor = fromHexText(u"#586877");
  placeholder.font = UIFont::systemFontOfSize(14);
  FileSearchTf->setAttributedPlaceholder(NSAttributedString(u"Search", placeholder));
  RenameViewTextFeild->setAttributedPlaceholder(NSAttributedString(u"Enter New File Name", placeholder));

  RenameView->setClipsToBounds(true);
  RenameView->layer()->setCornerRadius(30);
  RenameView->layer()->setMaskedCorners(kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner);
}

NSURL MyCreationViewController::getDocumentsDirectory() {
  const std::vector<NSURL> urls = fileManager.URLsForDirectory(NSDocumentDirectory, NSUserDomainMask);
  pw::print("Path:-" + pw::describe(urls));
  return urls.empty() ? NSURL() : urls.front();
}

std::vector<FileInfo> MyCreationViewController::loadFileList() {
  NSFileManager& files = NSFileManager::defaultManager();
  NSError error;
  const auto fail = [&]() {
    pw::print("Error while retrieving files: " + error.description());
    FileListTableView->reloadData();
    return std::vector<FileInfo>{};
  };

  const std::optional<NSURL> documents =
      files.URLForDirectory(NSDocumentDirectory, NSUserDomainMask, nullptr, false, &error);
  if (!documents) return fail();

  // No filter and no sort: every entry that is not hidden, folders included,
  // in the order the listing gives.
  const std::optional<std::vector<NSURL>> entries = files.contentsOfDirectoryAtURL(
      *documents, {NSURLNameKey, NSURLTotalFileSizeKey, NSURLCreationDateKey},
      NSDirectoryEnumerationSkipsHiddenFiles, &error);
  if (!entries) return fail();

  for (const NSURL& entry : *entries) {
    const std::optional<NSURLResourceValues> sizeValues =
        files.resourceValuesForURL(entry, {NSURLTotalFileSizeKey}, &error);
    if (!sizeValues) return fail();
    const std::optional<NSURLResourceValues> dateValues =
        files.resourceValuesForURL(entry, {NSURLCreationDateKey}, &error);
    if (!dateValues) return fail();
    fileList.push_back(FileInfo{pw::fromUTF8(entry.lastPathComponent()), sizeValues->totalFileSize.value_or(0),
                                dateValues->creationDate.value_or(NSDate::now())});
  }
  pw::print(*entries);

  FileListTableView->reloadData();
  return fileList;
}

std::optional<NSString> MyCreationViewController::formatFileDate(const NSString& dateDescription) {
  NSDateFormatter reader;
  reader.setDateFormat(kDateDescriptionPattern);
  const std::optional<NSDate> date = reader.dateFromString(dateDescription);
  if (!date) return std::nullopt;
  NSDateFormatter writer;
  writer.setDateFormat(kDateTextPattern);
  return writer.stringFromDate(*date);
}

void MyCreationViewController::updateEmptyListMessage() {
  const CGRect bounds = view()->bounds();
  auto message = std::make_shared<UILabel>(CGRect{{0, 0}, bounds.size});
  message->setTextColor(UIColor::grayColor());
  message->setNumberOfLines(0);
  message->setTextAlignment(NSTextAlignment::center);
  message->setFont(UIFont::systemFontOfSize(16));

  const bool searching = !searchTextIsEmpty();
  if (!searching && fileList.empty()) {
    message->setText(u"There is no file created yet.");
  } else if (searching && filteredTableData.empty()) {
    message->setText(u"No File Found.");
  }

  FileListTableView->setBackgroundView(message);
  FileListTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::none);
}

// ---- both tables ---------------------------------------------------------------

NSInteger MyCreationViewController::tableView_numberOfRowsInSection_(UITableView* tableView, NSInteger /*section*/) {
  if (tableView->tag() == 0) return static_cast<NSInteger>(shownFiles().size());
  return static_cast<NSInteger>(filelistmore != 0 ? ReadViewMoreArray.size() : FileFeatureArray.size());
}

Ref<UITableViewCell> MyCreationViewController::tableView_cellForRowAtIndexPath_(UITableView* tableView,
                                                                               const NSIndexPath& indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);

  if (tableView->tag() == 0) {
    Ref<UITableViewCell> dequeued = FileListTableView->dequeueReusableCellWithIdentifier(kListCellIdentifier, indexPath);
    auto cell = std::dynamic_pointer_cast<MycreationTableViewCell>(dequeued);
    const std::vector<FileInfo>& files = shownFiles();
    if (!cell || row >= files.size()) return dequeued ? dequeued : std::make_shared<UITableViewCell>();
    const FileInfo& file = files[row];

    cell->FileName->setText(file.name);
    if (std::optional<NSString> dateText = formatFileDate(file.date.description())) {
      cell->FileDescriptionLbl->setText(std::move(*dateText));
    } else {
      pw::print("Failed to parse the date.");
    }
    cell->MoreBt->addTarget(ref(), "btnmoreAct:", UIControlEventTouchUpInside);
    // The cell lives in this screen's table, so it holds the screen weakly.
    Weak<MyCreationViewController> weakSelf = ref<MyCreationViewController>();
    cell->didSelectCellClosure = [weakSelf](const NSString& name, const NSString& dateText) {
      if (auto screen = weakSelf.lock()) {
        screen->FilenameLBL = name;
        screen->FileDateTime = dateText;
      }
    };
    auto noHighlight = std::make_shared<UIView>();
    noHighlight->setBackgroundColor(UIColor::clearColor());
    cell->setSelectedBackgroundView(noHighlight);
    return cell;
  }

  Ref<UITableViewCell> dequeued = FileFeatureTableView->dequeueReusableCellWithIdentifier(kMenuCellIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<FileFeatureTableViewCell>(dequeued);
  const std::vector<FileFeature>& rows = filelistmore != 0 ? ReadViewMoreArray : FileFeatureArray;
  if (!cell || row >= rows.size()) return dequeued ? dequeued : std::make_shared<UITableViewCell>();
  const FileFeature& feature = rows[row];

  cell->FileFeatureImage->setImage(UIImage::imageNamed(feature.image));
  cell->FileFeatureName->setText(feature.name);

  CGFloat fontSize = 17;
  CGFloat iconSize = 20;
  switch (deviceClass()) {
    case DeviceClass::smallPhone:
      fontSize = 14;
      iconSize = 15;
      break;
    case DeviceClass::pad:
      fontSize = 25;
      iconSize = 25;
      break;
    case DeviceClass::otherPhone:
      break;
  }
  if (std::optional<UIFont> font = UIFont::fontWithName(kMenuFontName, fontSize)) {
    cell->FileFeatureName->setFont(*font);
  }
  cell->FileFeatureImageWidth->setConstant(iconSize);
  cell->FileFeatureImageHeight->setConstant(iconSize);
  return cell;
}

CGFloat MyCreationViewController::tableView_heightForRowAtIndexPath_(UITableView* tableView,
                                                                     const NSIndexPath& /*indexPath*/) {
  const bool list = tableView->tag() == 0;
  switch (deviceClass()) {
    case DeviceClass::smallPhone:
      return list ? 70 : 40;
    case DeviceClass::pad:
      return 85;
    case DeviceClass::otherPhone:
      break;
  }
  return list ? 70 : 60;
}

void MyCreationViewController::tableView_didSelectRowAtIndexPath_(UITableView* /*tableView*/,
                                                                 const NSIndexPath& /*indexPath*/) {
  // A row of the list will open the read view on that file; a row of the
  // per-file menu will run its action (Edit, Rename, Share, Delete).
}

// ---- search and sort -------------------------------------------------------------

void MyCreationViewController::ShortAtoZBt_() {
  sortFileList(u"ShortAToZ IS CALL", [](const FileInfo& a, const FileInfo& b) {
    return pw::compareByCodePoint(a.name, b.name) < 0;
  });
}

void MyCreationViewController::ShortZtoABt_() {
  sortFileList(u"ShortZToA IS CALL", [](const FileInfo& a, const FileInfo& b) {
    return pw::compareByCodePoint(b.name, a.name) < 0;
  });
}

void MyCreationViewController::ShortDateBt_() {
  sortFileList(u"ShortDate IS CALL", [](const FileInfo& a, const FileInfo& b) { return a.date < b.date; });
}

void MyCreationViewController::sortFileList(const NSString& logText,
                                            const std::function<bool(const FileInfo&, const FileInfo&)>& ordering) {
  pw::print(logText);
  // Stable, so entries the ordering does not separate keep their order (also
  // when sorting descending). The search result keeps its own order until
  // the search text changes.
  std::stable_sort(fileList.begin(), fileList.end(), ordering);
  FileListTableView->reloadData();
  MoreView->setHidden(true);
}

std::vector<FileInfo> MyCreationViewController::filesMatchingSearch(const std::vector<FileInfo>& list,
                                                                    const NSString& searchText) {
  const NSString needle = pw::lowercased(searchText);
  std::vector<FileInfo> matches;
  for (const FileInfo& file : list) {
    if (pw::canonicallyContains(pw::lowercased(file.name), needle)) matches.push_back(file);
  }
  return matches;
}

void MyCreationViewController::SearchCrossBt_() {
  FileSearchTf->setText(NSString());
  FileSearchTf->resignFirstResponder();
  FileListTableView->reloadData();
  SearchCrossView->setHidden(true);
  updateEmptyListMessage();
}

// ---- file actions ----------------------------------------------------------------

void MyCreationViewController::btnmoreAct_() {
  // Will open the per-file menu on FileFeatureArray for the row whose More
  // button was tapped (its cell has already made it the current file).
}

void MyCreationViewController::ReadViewMoreBt_() {
  // Will open the per-file menu on ReadViewMoreArray for the file in the read view.
}

void MyCreationViewController::ReadViewEditBt_() {
  // Will push an editor on the current file (its name, date text and the
  // flag that a file is opened).
}

void MyCreationViewController::ReadViewCrossBt_() {
  // Will close the read view.
}

void MyCreationViewController::RenameViewSaveBt_() {
  // Will rename the current file to the rename field's text with ".txt".
}

void MyCreationViewController::RenameViewCrossBt_() {
  // Will close the rename sheet and clear its field.
}

void MyCreationViewController::AlertViewDeleteBt_() {
  // Will delete the current file, or every file when the confirmation was
  // opened by delete all.
}

void MyCreationViewController::AlertViewCrossBt_() {
  // Will close the confirmation and the per-file menu.
}

void MyCreationViewController::MoreBt_() {
  // Will open the sort panel after emptying the search field and showing
  // the whole list again.
}

void MyCreationViewController::DeleteAllBt_() {
  // Will ask to confirm deleting every file.
}

void MyCreationViewController::MoreViewAndRenameViewTap_() {
  // Will close the panel whose dimming view was tapped.
}

void MyCreationViewController::handleSwipeWithSender_(const Ref<UISwipeGestureRecognizer>& /*sender*/) {
  // Will close the sort panel or the per-file menu on a downward swipe.
}

void MyCreationViewController::BackBt_() {
  // The menu button opens the side menu of the side-menu container that
  // holds the screen; outside a container it does nothing.
  if (auto container = SideMenuController::enclosing(*this)) container->showLeftView(true);
}

void MyCreationViewController::loadAttributes(const std::optional<NSString>& /*name*/) {
  // Will read the document file into the read view's text.
}

void MyCreationViewController::deleteFile(const NSString& /*name*/) {
  // Will remove one document file.
}

void MyCreationViewController::deleteAllFiles() {
  // Will remove every entry of the Documents directory.
}

void MyCreationViewController::shareFile(const NSString& /*name*/) {
  // Will present the share sheet for one document file.
}

void MyCreationViewController::renameFile(const NSString& /*oldName*/, const NSString& /*newName*/) {
  // Will move a document file to its new name.
}

// ---- keyboard and text fields ------------------------------------------------------

void MyCreationViewController::SaveAndRenameTextField_() {
  // Will refilter the list, show or hide the search's clear button, enable
  // the rename sheet's Save and refresh the empty-list message.
}

void MyCreationViewController::KeyBoardDismissBt_() {
  // Will hide the dismiss button and end editing in the search field.
}

void MyCreationViewController::textFieldDidBeginEditing_(UITextField* /*textField*/) {
  // Will show the keyboard-dismiss button.
}

void MyCreationViewController::textFieldDidEndEditing_(UITextField* /*textField*/) {
  // Will hide the keyboard-dismiss button.
}

void MyCreationViewController::keyboardWillShowWithNotification_(const NSNotification& /*notification*/) {
  // Will move the dismiss button over the keyboard and the list's bottom
  // edge above it.
}

void MyCreationViewController::keyboardWillHideWithNotification_(const NSNotification& /*notification*/) {
  // Will put the dismiss button and the list's bottom edge back.
}

void MyCreationViewController::keyboardNotificationWithNotification_(const NSNotification& /*notification*/) {
  // Will follow the keyboard's frame with the list, the rename sheet and the
  // dismiss button.
}

PW_REGISTER_CLASS(MyCreationViewController, UIViewController, c) {
  c.outlet("HeaderView", &MyCreationViewController::HeaderView);
  c.outlet("MoreView", &MyCreationViewController::MoreView);
  c.outlet("MoreViewHideView", &MyCreationViewController::MoreViewHideView);
  c.outlet("MoreViewDismissViewFile", &MyCreationViewController::MoreViewDismissViewFile);
  c.outlet("FileSearchTfBack", &MyCreationViewController::FileSearchTfBack);
  c.outlet("FileSearchTf", &MyCreationViewController::FileSearchTf);
  c.outlet("SearchCrossView", &MyCreationViewController::SearchCrossView);
  c.outlet("FileListTableView", &MyCreationViewController::FileListTableView);
  c.outlet("FileListTableViewBottom", &MyCreationViewController::FileListTableViewBottom);
  c.outlet("FileFeatureView", &MyCreationViewController::FileFeatureView);
  c.outlet("FileFeatureViewHeight", &MyCreationViewController::FileFeatureViewHeight);
  c.outlet("FileFeatureViewHideView", &MyCreationViewController::FileFeatureViewHideView);
  c.outlet("FileFeatureTableView", &MyCreationViewController::FileFeatureTableView);
  c.outlet("FileFeatureViewDismissView", &MyCreationViewController::FileFeatureViewDismissView);
  c.outlet("RenameViewBack", &MyCreationViewController::RenameViewBack);
  c.outlet("RenameView", &MyCreationViewController::RenameView);
  c.outlet("RenameViewTextFeild", &MyCreationViewController::RenameViewTextFeild);
  c.outlet("RenameViewCrossBt", &MyCreationViewController::RenameViewCrossBt);
  c.outlet("RenameViewSaveBt", &MyCreationViewController::RenameViewSaveBt);
  c.outlet("RenameViewOldFileName", &MyCreationViewController::RenameViewOldFileName);
  c.outlet("RenameViewBottom", &MyCreationViewController::RenameViewBottom);
  c.outlet("AlertViewBack", &MyCreationViewController::AlertViewBack);
  c.outlet("AlertView", &MyCreationViewController::AlertView);
  c.outlet("AlertViewCrossBt", &MyCreationViewController::AlertViewCrossBt);
  c.outlet("AlertViewMessagelbl", &MyCreationViewController::AlertViewMessagelbl);
  c.outlet("AlertViewDeleteBt", &MyCreationViewController::AlertViewDeleteBt);
  c.outlet("KeyBoardDismissBt", &MyCreationViewController::KeyBoardDismissBt);
  c.outlet("KeyBoardDismissBtBottom", &MyCreationViewController::KeyBoardDismissBtBottom);
  c.outlet("ReadViewBack", &MyCreationViewController::ReadViewBack);
  c.outlet("ReadView", &MyCreationViewController::ReadView);
  c.outlet("ReadViewCrossBt", &MyCreationViewController::ReadViewCrossBt);
  c.outlet("ReadViewEditBt", &MyCreationViewController::ReadViewEditBt);
  c.outlet("ReadViewMoreBt", &MyCreationViewController::ReadViewMoreBt);
  c.outlet("ReadViewTextView", &MyCreationViewController::ReadViewTextView);
  c.outlet("ReadViewFileDeatails", &MyCreationViewController::ReadViewFileDeatails);
  c.outlet("ReadViewFileName", &MyCreationViewController::ReadViewFileName);
  c.outlet("ReadViewFileDateTime", &MyCreationViewController::ReadViewFileDateTime);

  c.action("ShortAtoZBt:", &MyCreationViewController::ShortAtoZBt_);
  c.action("ShortZtoABt:", &MyCreationViewController::ShortZtoABt_);
  c.action("ShortDateBt:", &MyCreationViewController::ShortDateBt_);
  c.action("SearchCrossBt:", &MyCreationViewController::SearchCrossBt_);
  c.action("btnmoreAct:", &MyCreationViewController::btnmoreAct_);
  c.action("ReadViewMoreBt:", &MyCreationViewController::ReadViewMoreBt_);
  c.action("ReadViewEditBt:", &MyCreationViewController::ReadViewEditBt_);
  c.action("ReadViewCrossBt:", &MyCreationViewController::ReadViewCrossBt_);
  c.action("RenameViewSaveBt:", &MyCreationViewController::RenameViewSaveBt_);
  c.action("RenameViewCrossBt:", &MyCreationViewController::RenameViewCrossBt_);
  c.action("AlertViewDeleteBt:", &MyCreationViewController::AlertViewDeleteBt_);
  c.action("AlertViewCrossBt:", &MyCreationViewController::AlertViewCrossBt_);
  c.action("MoreBt:", &MyCreationViewController::MoreBt_);
  c.action("DeleteAllBt:", &MyCreationViewController::DeleteAllBt_);
  c.action("MoreViewAndRenameViewTap:", &MyCreationViewController::MoreViewAndRenameViewTap_);
  c.action("handleSwipeWithSender:", &MyCreationViewController::handleSwipeWithSender_);
  c.action("BackBt:", &MyCreationViewController::BackBt_);
  c.action("SaveAndRenameTextField:", &MyCreationViewController::SaveAndRenameTextField_);
  c.action("KeyBoardDismissBt:", &MyCreationViewController::KeyBoardDismissBt_);

  c.method("tableView:numberOfRowsInSection:", &MyCreationViewController::tableView_numberOfRowsInSection_);
  c.method("tableView:cellForRowAtIndexPath:", &MyCreationViewController::tableView_cellForRowAtIndexPath_);
  c.method("tableView:heightForRowAtIndexPath:", &MyCreationViewController::tableView_heightForRowAtIndexPath_);
  c.method("tableView:didSelectRowAtIndexPath:", &MyCreationViewController::tableView_didSelectRowAtIndexPath_);
}
