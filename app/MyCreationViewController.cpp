/*
 * Runs the document library: it lists the entries of Documents, searches and sorts them, and
 * opens, renames, shares or deletes one. fileList holds the loaded entries and filteredTableData
 * the search matches; shownFiles picks between them by the search field's text, so a change to the
 * text or a list needs a reload and updateEmptyListMessage. Tapping a row or its More button
 * records the file in FilenameLBL and FileDateTime, and later steps act on that record. The two
 * per-file menus share one table, switched by filelistmore. Keyboard notifications move the list,
 * the dismiss button and the rename sheet.
 */
#include "app/MyCreationViewController.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <variant>

#include "app/ColorText.h"
#include "app/DeviceClass.h"
#include "app/TextEditViewController.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSCalendar.h"
#include "platform/Foundation/NSCharacterSet.h"
#include "platform/Foundation/NSData.h"
#include "platform/Foundation/NSDateFormatter.h"
#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSKeyedUnarchiver.h"
#include "platform/Foundation/NSStringExtras.h"
#include "platform/SideMenu/SideMenuController.h"
#include "platform/UIKit/CALayer.h"
#include "platform/UIKit/UIActivityViewController.h"
#include "platform/UIKit/UIDevice.h"
#include "platform/UIKit/UIFont.h"
#include "platform/UIKit/UIImage.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UIScreen.h"
#include "platform/UIKit/UINavigationController.h"
#include "platform/UIKit/UIStoryboard.h"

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
// English one hour east of UTC). The standard form is always a Gregorian
// date, so it is read in the Gregorian calendar whatever the device's (a
// Buddhist or Persian reading would give another day); otherwise both
// formatters take the device's locale and time zone, so the reading can still
// fail on some devices, and the line is written in the device's calendar.
constexpr const char16_t* kDateDescriptionPattern = u"yyyy-MM-dd HH:mm:ss Z";
// There is no year in this line: the same minute of March 05 in 2023 and in 2024 differs only in
// the weekday, Sun and Tue.
constexpr const char16_t* kDateTextPattern = u"MMMM dd, HH:mm EEE";

// The per-file menu's height when a list row's More button opens it (the
// read view's menu, one row shorter, is lower).
CGFloat listMenuHeight(pw::DeviceClass deviceClass) { return pw::byDeviceClass<CGFloat>(deviceClass, 190, 260, 385); }

}  // namespace

MyCreationViewController::MyCreationViewController()
    : fileManager(NSFileManager::defaultManager()),
      FileFeatureArray{{u"Edit", u"Edit Note"}, {u"Rename", u"Rename"}, {u"Share", u"Share"}, {u"Delete", u"Delete"}},
      ReadViewMoreArray{{u"Rename", u"Rename"}, {u"Share", u"Share"}, {u"Delete", u"Delete"}},
      screenSize(UIScreen::mainScreen()->bounds().size) {}

bool MyCreationViewController::searchTextIsEmpty() const {
  const std::optional<NSString> text = FileSearchTf->text();
  return !text || text->empty();
}

// Row numbers from the table mean positions in the list returned here. With a.txt, b.txt and
// ab.txt loaded and "b" searched, row 1 is ab.txt, not b.txt. The reference is into a member, so
// it must not be kept past a change to that list.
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
  // This handler stores the height in keybordheight, which the show and hide handlers above read;
  // it also covers a keyboard that changes size while it is up.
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

  const pw::DeviceClass deviceClass = pw::deviceClassOf(screenWidth, screenHeight);
  FileFeatureViewHeight->setConstant(listMenuHeight(deviceClass));
  const CGFloat searchRadius = pw::byDeviceClass<CGFloat>(deviceClass, 20, 20, 27.5);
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

// Adds the entries of Documents to the end of fileList. viewDidLoad calls it on an empty list and
// deleteAllFiles clears the list first; a call without that would show entries twice. A missing
// size becomes 0 and a missing date the present time, so such an entry still gets a row.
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

// Turns a date's standard text into the row's line in two steps, parsing and then formatting, with
// a formatter for each because only the reader is tied to the Gregorian calendar. An unreadable
// text gives no value, and the callers then log it.
std::optional<NSString> MyCreationViewController::formatFileDate(const NSString& dateDescription) {
  NSDateFormatter reader;
  reader.setDateFormat(kDateDescriptionPattern);
  if (std::optional<NSCalendar> gregorian = NSCalendar::calendarWithIdentifier(NSCalendarIdentifierGregorian)) {
    reader.setCalendar(std::move(*gregorian));
  }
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
  // Tag 0 marks the documents table; a table with another tag gets menu rows. The count must come
  // from the same list the cell function below reads, or rows and cells would not match.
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
    // The button now has two actions: the cell's own MoreBt:, which hands the labels' texts to the
    // closure below, and btnmoreAct:, which opens the menu. The menu uses the stored name only
    // when one of its rows is tapped, after both have run.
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

  const pw::DeviceClass deviceClass = pw::deviceClassOf(screenWidth, screenHeight);
  const CGFloat fontSize = pw::byDeviceClass<CGFloat>(deviceClass, 14, 17, 25);
  const CGFloat iconSize = pw::byDeviceClass<CGFloat>(deviceClass, 15, 20, 25);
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
  const pw::DeviceClass deviceClass = pw::deviceClassOf(screenWidth, screenHeight);
  // The menu panel's height is tied to these numbers. In the three device classes the list menu's
  // 190, 260 and 385 points exceed the read view's 150, 200 and 300 by 40, 60 and 85, exactly the
  // one row that the read view's menu lacks.
  return list ? pw::byDeviceClass<CGFloat>(deviceClass, 70, 70, 85)
              : pw::byDeviceClass<CGFloat>(deviceClass, 40, 60, 85);
}

void MyCreationViewController::tableView_didSelectRowAtIndexPath_(UITableView* tableView,
                                                                 const NSIndexPath& indexPath) {
  if (tableView->tag() == 0) {
    if (indexPath.row >= 0) openReadView(static_cast<std::size_t>(indexPath.row));
    return;
  }
  runMenuRow(indexPath.row);
}

// ---- search and sort -------------------------------------------------------------

void MyCreationViewController::ShortAtoZBt_() {
  sortFileList(u"ShortAToZ IS CALL", [](const FileInfo& a, const FileInfo& b) {
    return pw::compareByCodePoint(a.name, b.name) < 0;
  });
}

void MyCreationViewController::ShortZtoABt_() {
  // With the arguments exchanged, equal names still compare false, which std::stable_sort demands;
  // negating the A to Z test would give true for them and break that rule.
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
  // Lowercasing both sides makes the search ignore case, and canonical matching lets an "é" typed
  // as one character find one stored as "e" plus an accent. The file name is searched with its
  // extension, so "txt" finds "notes.txt".
  const NSString needle = pw::lowercased(searchText);
  std::vector<FileInfo> matches;
  for (const FileInfo& file : list) {
    if (pw::canonicallyContains(pw::lowercased(file.name), needle)) matches.push_back(file);
  }
  return matches;
}

void MyCreationViewController::refilterSearchResult() {
  if (!searchTextIsEmpty()) filteredTableData = filesMatchingSearch(fileList, *FileSearchTf->text());
}

void MyCreationViewController::SearchCrossBt_() {
  FileSearchTf->setText(NSString());
  FileSearchTf->resignFirstResponder();
  FileListTableView->reloadData();
  SearchCrossView->setHidden(true);
  updateEmptyListMessage();
}

// ---- file actions ----------------------------------------------------------------

namespace {

// A name that names one entry directly inside Documents: not empty, no "/"
// or NUL, and neither "." nor "..". Anything else would reach the folder
// itself, its parent or a subfolder.
bool namesOneEntry(const NSString& name) {
  // "notes.txt" and "..." pass; "a/b", ".." and an empty name do not. This is a test of the path
  // only: whether a new name is fit for a document is asked of isValidDocumentFileName in
  // renameFile.
  return !name.empty() && name != u"." && name != u".." && name.find(u'/') == NSString::npos &&
         name.find(u'\0') == NSString::npos;
}

// Whether an entry of the folder other than `except` has a name that is
// canonically equivalent to `name` but spelled with other code points ("é" as
// one character or as "e" and an accent). The file system tells such names
// apart; the user can't, so the name counts as taken, as in the save rules.
// An entry spelled exactly `name` is left to the move, which refuses it.
bool otherFormOfNameExists(NSFileManager& files, const NSURL& folder, const NSString& name, const NSString& except) {
  // No entry is skipped here, hidden ones included, unlike in loadFileList: a hidden entry takes
  // up its name too.
  const std::optional<std::vector<NSURL>> entries =
      files.contentsOfDirectoryAtURL(folder, {}, NSDirectoryEnumerationNone);
  if (!entries) return false;
  for (const NSURL& entry : *entries) {
    const NSString entryName = pw::fromUTF8(entry.lastPathComponent());
    // Renaming to "é.txt" with a single-character é is stopped by an entry that spells it "e" plus
    // accent. The exception for the old name lets that very file go from one spelling to the
    // other, and the first comparison leaves an identical name to the move.
    if (entryName != name && entryName != except && pw::canonicallyEqual(entryName, name)) return true;
  }
  return false;
}

}  // namespace

// row is a position in the list the table shows now, so it is looked up through shownFiles.
// Besides filling the read view this makes the file the current one, which Edit, Rename, Share and
// Delete in that view rely on.
void MyCreationViewController::openReadView(std::size_t row) {
  ReadViewBack->setHidden(false);
  view()->endEditing(true);
  ReadViewTextView->setEditable(false);
  ReadViewTextView->resignFirstResponder();
  FileSearchTf->resignFirstResponder();

  const std::vector<FileInfo>& files = shownFiles();
  if (row >= files.size()) return;
  // A copy: loading below must not depend on the list staying as it is.
  const FileInfo file = files[row];

  if (std::optional<NSString> dateText = formatFileDate(file.date.description())) {
    // The label gets a copy first because the text is then moved into FileDateTime.
    ReadViewFileDateTime->setText(*dateText);
    FileDateTime = std::move(*dateText);
  } else {
    pw::print("Failed to parse the date.");
  }
  FilenameLBL = file.name;
  ReadViewFileName->setText(file.name);
  loadAttributes(file.name);
}

// Fills the read view from the file's bytes in one of three ways: an archived attributed string
// keeps its formatting, other text is shown plain, and what can't be read or decoded leaves the
// view empty. Without a name nothing changes.
void MyCreationViewController::loadAttributes(const std::optional<NSString>& name) {
  if (!name) return;
  const NSURL url = getDocumentsDirectory().URLByAppendingPathComponent(*name);
  NSError error;
  // The read view shows this file's text or none: never what it showed of
  // the file read before. Only a regular file of a bounded size is read: an
  // entry of Documents may be a pipe, a link to a device or anything else.
  const std::optional<NSData> data = pw::dataWithContentsOfURL(url, pw::kMaxDocumentFileBytes, &error);
  if (!data) {
    pw::print("Error loading attributes: " + error.description());
    ReadViewTextView->setText(NSString());
    return;
  }
  // The result is a variant. A text file such as "hello" is no archive, so it arrives as an
  // NSError, which is the normal way to the plain-text branch and not a reason to give up.
  const auto decoded = NSKeyedUnarchiver::unarchivedObjectOfClasses(pw::attributedStringArchiveClasses(), *data);
  if (const auto* failure = std::get_if<NSError>(&decoded)) {
    pw::print("Error loading attributes: " + failure->description());
    // A file that holds text rather than an archive shows that text, as the
    // editor shows it.
    ReadViewTextView->setText(pw::decodeText(data->bytes(), NSUTF8StringEncoding).value_or(NSString()));
  } else if (const auto* text = std::get_if<NSAttributedString>(&decoded)) {
    ReadViewTextView->setAttributedText(*text);
    pw::print("Attributes loaded successfully.");
  } else {
    // Another kind of root, or none: no text, and no line.
    ReadViewTextView->setText(NSString());
  }
}

// Opens the menu for a list row. filelistmore has to be 0 before the reload, as the row count and
// the titles depend on it, and the height is set again because the read view's menu leaves the
// panel lower.
void MyCreationViewController::btnmoreAct_() {
  FileFeatureView->setHidden(false);
  MoreView->setHidden(true);
  FileSearchTf->resignFirstResponder();
  filelistmore = 0;
  FileFeatureTableView->reloadData();
  FileFeatureViewHeight->setConstant(listMenuHeight(pw::deviceClassOf(screenWidth, screenHeight)));
}

void MyCreationViewController::ReadViewMoreBt_() {
  // Opens the same panel for the file being read, with three rows instead of four and so a lower
  // height. No name is recorded here: openReadView has already made this file the current one.
  const pw::DeviceClass deviceClass = pw::deviceClassOf(screenWidth, screenHeight);
  FileFeatureViewHeight->setConstant(pw::byDeviceClass<CGFloat>(deviceClass, 150, 200, 300));
  filelistmore = 1;
  FileFeatureView->setHidden(false);
  FileFeatureTableView->reloadData();
}

void MyCreationViewController::runMenuRow(NSInteger row) {
  // The read view's menu has no Edit row: its rows are those of the list's
  // menu shifted by one.
  const NSInteger action = filelistmore == 0 ? row : row + 1;
  // The test is on row, not on action: in the read view's menu a row of -1 would give action 0 and
  // open the editor.
  if (row < 0) return;
  // Row 2 shows how the shift works: in the list's menu it is action 2, Share, and in the read
  // view's menu action 3, Delete. A row past the end matches no case and does nothing.
  switch (action) {
    case 0:
      // The menu stays open beneath the editor.
      openCurrentFileInEditor();
      break;
    case 1:
      openRenameSheet();
      break;
    case 2:
      shareCurrentFile();
      break;
    case 3:
      askToDeleteCurrentFile();
      break;
    default:
      break;
  }
}

// The list is held still while the sheet is up: no scrolling and no gap at its bottom.
// RenameViewSaveBt_ and RenameViewCrossBt_ both turn scrolling on again when they close the sheet;
// another way of closing it would have to do so too.
void MyCreationViewController::openRenameSheet() {
  FileFeatureView->setHidden(true);
  KeyBoardDismissBt->setHidden(true);
  RenameViewOldFileName->setText(FilenameLBL);
  RenameViewBack->setHidden(false);
  filelistmore = 0;
  // Focus comes after the sheet is made visible, since the keyboard handlers look at whether
  // RenameViewBack is hidden to choose between moving the sheet and moving the list.
  RenameViewTextFeild->becomeFirstResponder();
  FileListTableViewBottom->setConstant(0);
  FileListTableView->setScrollEnabled(false);
  FileListTableView->reloadData();
  const std::optional<NSString> text = RenameViewTextFeild->text();
  // The sheet's two buttons empty the field as they close it, so Save normally starts out
  // disabled; SaveAndRenameTextField_ judges it again as the text changes.
  RenameViewSaveBt->setEnabled(text && !text->empty() && pw::isValidDocumentName(*text));
}

void MyCreationViewController::shareCurrentFile() {
  pw::print("FileName:-:" + pw::toUTF8(FilenameLBL));
  shareFile(FilenameLBL);
  FileFeatureView->setHidden(true);
}

void MyCreationViewController::askToDeleteCurrentFile() {
  AlertViewMessagelbl->setText(u"Do you want to Delete this File " + FilenameLBL);
  // Tells AlertViewDeleteBt_ to delete just the current file. It is set on each opening because a
  // question about all files leaves it at 1, and the two questions share one alert.
  AlertDelete = 0;
  AlertViewBack->setHidden(false);
  FileFeatureView->setHidden(true);
}

// Hands over the current file by name and date text; the editor's fields are set before the push
// so that they are there when its view loads. Without the storyboard, the editor or a navigation
// controller nothing opens.
void MyCreationViewController::openCurrentFileInEditor() {
  const Ref<UIStoryboard> storyboard = UIStoryboard::storyboardWithName(u"Main");
  if (!storyboard) return;
  const auto editor = storyboard->instantiateViewControllerWithIdentifier<TextEditViewController>(u"TextEditViewController");
  if (!editor) return;
  editor->selectedFileName = FilenameLBL;
  editor->selectedFileDateTime = FileDateTime;
  editor->textornot = 1;
  if (const Ref<UINavigationController> navigation = navigationController()) {
    navigation->pushViewController(editor, true);
  }
}

void MyCreationViewController::ReadViewEditBt_() { openCurrentFileInEditor(); }

void MyCreationViewController::ReadViewCrossBt_() {
  ReadViewBack->setHidden(true);
  ReadViewTextView->setText(NSString());
}

void MyCreationViewController::RenameViewSaveBt_() {
  // A copy, because FilenameLBL is overwritten below and the old name is still needed afterwards
  // to see whether the read view shows this file.
  const NSString oldName = FilenameLBL;
  const NSString typed = RenameViewTextFeild->text().value_or(NSString());
  const NSString newName = typed + u".txt";
  pw::print("FilenameLBL:-:" + pw::toUTF8(FilenameLBL));
  pw::print("OLDNAME:-:" + pw::toUTF8(oldName));
  pw::print("NEW NAME:-:" + pw::toUTF8(newName));
  // The list and the current file take the new name only once the file has
  // it, so a failed move does not show a rename that did not happen.
  if (renameFile(oldName, newName)) {
    fileList = fileListWithRenamedEntry(fileList, oldName, newName);
    refilterSearchResult();
    // The menus, the editor hand-over and the read view now name the file
    // by the name it has.
    FilenameLBL = newName;
    if (ReadViewFileName->text() == oldName) ReadViewFileName->setText(newName);
  }

  // From here on success and failure are treated alike: the sheet closes, and the field is emptied
  // so that the next rename starts afresh. The table reload comes after the list has its new name.
  RenameViewBack->setHidden(true);
  RenameViewTextFeild->resignFirstResponder();
  FileListTableView->setScrollEnabled(true);
  FileListTableView->reloadData();
  RenameViewTextFeild->setText(NSString());
  updateEmptyListMessage();
}

void MyCreationViewController::RenameViewCrossBt_() {
  RenameViewBack->setHidden(true);
  FileListTableView->setScrollEnabled(true);
  RenameViewTextFeild->resignFirstResponder();
  RenameViewTextFeild->setText(NSString());
}

// Builds a new list of the same length and order, so the renamed file keeps its row until the next
// sort. Names are compared exactly, extension included.
std::vector<FileInfo> MyCreationViewController::fileListWithRenamedEntry(const std::vector<FileInfo>& list,
                                                                         const NSString& oldName,
                                                                         const NSString& newName) {
  std::vector<FileInfo> renamed;
  renamed.reserve(list.size());
  for (const FileInfo& file : list) {
    renamed.push_back(file.name == oldName ? FileInfo{newName, 0, NSDate::now()} : file);
  }
  return renamed;
}

// Returns true only after the move has succeeded, and the caller changes its lists on that alone.
// A missing folder, an unfit name and a name already taken in another spelling are turned into
// errors of the kind the file system would give, so these failures reach the same log line as a
// failed move.
bool MyCreationViewController::renameFile(const NSString& oldName, const NSString& newName) {
  const std::vector<NSURL> folders = fileManager.URLsForDirectory(NSDocumentDirectory, NSUserDomainMask);
  NSError error;
  bool moved = false;
  // The new name comes from typing: one that would reach outside Documents
  // or make a hidden file is refused like an invalid file name.
  const bool refused = !namesOneEntry(oldName) || !pw::isValidDocumentFileName(newName);
  // The missing folder is tested first because the branches after it call folders.front(), which
  // has no defined result on an empty vector.
  if (folders.empty()) {
    error = NSError(NSCocoaErrorDomain, NSFileNoSuchFileError);
  } else if (refused) {
    error = NSError(NSCocoaErrorDomain, NSFileWriteInvalidFileNameError,
                    {{NSFilePathErrorKey, folders.front().URLByAppendingPathComponent(newName).path()}});
  } else {
    const NSURL source = folders.front().URLByAppendingPathComponent(oldName);
    const NSURL target = folders.front().URLByAppendingPathComponent(newName);
    // Asked before the move, because the file system takes the two spellings for different names
    // and would accept the second.
    if (otherFormOfNameExists(fileManager, folders.front(), newName, oldName)) {
      // The error the move gives for a target that exists.
      error = NSError(NSCocoaErrorDomain, NSFileWriteFileExistsError,
                      {{NSSourceFilePathErrorKey, source.path()},
                       {NSUserStringVariantErrorKey, std::vector<std::string>{"Move"}},
                       {NSDestinationFilePathErrorKey, target.path()},
                       {NSFilePathErrorKey, source.path()},
                       {NSURLErrorKey, source},
                       {NSUnderlyingErrorKey, std::make_shared<const NSError>(NSError::posix(EEXIST))}});
    } else {
      moved = fileManager.moveItemAtURL(source, target, &error);
    }
  }
  pw::print(moved ? std::string("File renamed successfully.") : "Error renaming file: " + error.description());
  FileListTableView->reloadData();
  return moved;
}

// Carries out what the alert asked: AlertDelete 1 means all files, any other value the current
// one. For one file the order matters: refilterSearchResult builds the matches from fileList, so
// the entry has to leave fileList first. The read view closes in both cases, since the document it
// shows may be gone.
void MyCreationViewController::AlertViewDeleteBt_() {
  if (AlertDelete == 1) {
    deleteAllFiles();
    FileListTableView->reloadData();
  } else {
    fileList = filesExcludingName(fileList, FilenameLBL);
    refilterSearchResult();
    deleteFile(FilenameLBL);
    pw::print("FileName:-:" + pw::toUTF8(FilenameLBL));
    FileListTableView->reloadData();
  }
  AlertViewBack->setHidden(true);
  ReadViewBack->setHidden(true);
  updateEmptyListMessage();
}

// AlertDelete may keep its value here, because both questions set it anew.
void MyCreationViewController::AlertViewCrossBt_() {
  AlertViewBack->setHidden(true);
  FileFeatureView->setHidden(true);
}

std::vector<FileInfo> MyCreationViewController::filesExcludingName(const std::vector<FileInfo>& list,
                                                                   const NSString& name) {
  std::vector<FileInfo> kept;
  for (const FileInfo& file : list) {
    if (file.name != name) kept.push_back(file);
  }
  return kept;
}

// Removes the entry on disk only; taking it out of fileList is the caller's part. A name that is
// missing, empty or not a direct child of Documents ends in the same log line, with no removal
// tried.
void MyCreationViewController::deleteFile(const NSString& name) {
  const std::vector<NSURL> folders = fileManager.URLsForDirectory(NSDocumentDirectory, NSUserDomainMask);
  const NSURL url = folders.empty() ? NSURL() : folders.front().URLByAppendingPathComponent(name);
  // An empty name would name Documents itself and ".." its parent: neither
  // is a document, so neither is removed.
  if (folders.empty() || !namesOneEntry(name) || !fileManager.fileExistsAtPath(url.path())) {
    pw::print("File not found at path: " + url.path());
  } else {
    NSError error;
    if (fileManager.removeItemAtURL(url, &error)) {
      pw::print("File deleted successfully.");
    } else {
      pw::print("Error deleting file: " + error.description());
    }
  }
  FileListTableView->reloadData();
}

// Removes what loadFileList would list: both skip hidden entries, so those survive. It stops at
// the first failure. If the third of five entries can't be removed, the first two are gone, and
// the fresh load shows the other three.
void MyCreationViewController::deleteAllFiles() {
  NSError error;
  const auto fail = [&] { pw::print("Error while deleting files: " + error.description()); };
  const std::optional<NSURL> documents =
      fileManager.URLForDirectory(NSDocumentDirectory, NSUserDomainMask, nullptr, false, &error);
  if (!documents) return fail();
  const std::optional<std::vector<NSURL>> entries =
      fileManager.contentsOfDirectoryAtURL(*documents, {}, NSDirectoryEnumerationSkipsHiddenFiles, &error);
  if (!entries) return fail();
  for (const NSURL& entry : *entries) {
    if (!fileManager.removeItemAtURL(entry, &error)) {
      fail();
      // The entries before this one are gone: the list is read again, so it
      // shows what is still there.
      fileList.clear();
      loadFileList();
      refilterSearchResult();
      return;
    }
  }
  fileList.clear();
  FileListTableView->reloadData();
}

void MyCreationViewController::shareFile(const NSString& name) {
  dismissViewController(true);
  const NSURL url = getDocumentsDirectory().URLByAppendingPathComponent(name);
  auto sheet = std::make_shared<UIActivityViewController>(std::vector<UIActivityItem>{url},
                                                          std::vector<Ref<UIActivity>>{});
  sheet->excludedActivityTypes = {UIActivityTypeAddToReadingList, UIActivityTypeAirDrop,    UIActivityTypeMail,
                                  UIActivityTypeMessage,          UIActivityTypePostToFacebook,
                                  UIActivityTypePostToTwitter,    UIActivityTypePrint,      UIActivityTypeOpenInIBooks};
  // On an iPad the sheet appears as a popover, and UIKit raises an exception when a popover has
  // nothing to point from. Elsewhere no source view is needed.
  if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::pad) {
    if (const Ref<UIPopoverPresentationController> popover = sheet->popoverPresentationController()) {
      popover->setSourceView(view());
    }
  }
  presentViewController(sheet, true);
}

// Opens the sort panel and ends a running search. Clearing the field comes before the reload, so
// the table goes back to fileList, the list that the sort buttons reorder, and the empty-list
// message is worked out for that list.
void MyCreationViewController::MoreBt_() {
  MoreView->setHidden(false);
  FileFeatureView->setHidden(true);
  FileSearchTf->resignFirstResponder();
  FileSearchTf->setText(NSString());
  FileListTableView->reloadData();
  SearchCrossView->setHidden(true);
  updateEmptyListMessage();
}

// Only asks: nothing is removed until AlertViewDeleteBt_ runs and finds AlertDelete at 1.
void MyCreationViewController::DeleteAllBt_() {
  pw::print("Delete All IS CALL");
  AlertViewBack->setHidden(false);
  AlertDelete = 1;
  AlertViewMessagelbl->setText(u"Do you want to Delete All Files ");
  MoreView->setHidden(true);
}

void MyCreationViewController::MoreViewAndRenameViewTap_() {
  MoreView->setHidden(true);
  FileFeatureView->setHidden(true);
}

void MyCreationViewController::handleSwipeWithSender_(const Ref<UISwipeGestureRecognizer>& sender) {
  if (!sender || sender->direction() != UISwipeGestureRecognizerDirectionDown) return;
  MoreView->setHidden(true);
  FileFeatureView->setHidden(true);
}

void MyCreationViewController::BackBt_() {
  // The menu button opens the side menu of the side-menu container that
  // holds the screen; outside a container it does nothing.
  if (auto container = SideMenuController::enclosing(*this)) container->showLeftView(true);
}

// ---- keyboard and text fields ------------------------------------------------------

void MyCreationViewController::SaveAndRenameTextField_() {
  // Handles edits in the search field and in the rename field with one action. It does not ask
  // which of them changed, and works out both results from their present texts, so an edit in one
  // leaves the other's result as it was.
  KeyBoardDismissBt->setHidden(false);

  const NSString search = FileSearchTf->text().value_or(NSString());
  filteredTableData = search.empty() ? std::vector<FileInfo>{} : filesMatchingSearch(fileList, search);
  FileListTableView->reloadData();
  SearchCrossView->setHidden(search.empty());

  // Blanks alone name nothing; a name that would leave Documents or hide
  // the file is refused as well.
  const NSString rename = RenameViewTextFeild->text().value_or(NSString());
  // A name of blanks, such as three spaces, turns Save off; a blank inside, as in "my notes",
  // passes this first test.
  RenameViewSaveBt->setEnabled(!pw::trimming(rename, NSCharacterSet::whitespaceCharacterSet()).empty() &&
                               pw::isValidDocumentName(rename));

  updateEmptyListMessage();
}

void MyCreationViewController::KeyBoardDismissBt_() {
  KeyBoardDismissBt->setHidden(true);
  FileSearchTf->resignFirstResponder();
}

void MyCreationViewController::textFieldDidBeginEditing_(UITextField* /*textField*/) {
  KeyBoardDismissBt->setHidden(false);
}

void MyCreationViewController::textFieldDidEndEditing_(UITextField* /*textField*/) {
  KeyBoardDismissBt->setHidden(true);
}

// Makes room for the keyboard, but only when it would cover the search field; without an end frame
// or a duration, or with no overlap, the layout stays as it is.
void MyCreationViewController::keyboardWillShowWithNotification_(const NSNotification& notification) {
  const CGRect* end = notification.userInfo.get<CGRect>(UIKeyboardFrameEndUserInfoKey);
  const std::optional<double> duration = notification.userInfo.number(UIKeyboardAnimationDurationUserInfoKey);
  if (!end || !duration) return;
  // The keyboard's frame does not come in this view's coordinates. A null source view means the
  // window's, so the frame is brought over before it is compared.
  const CGRect keyboard = view()->convertRectFromView(*end, nullptr);
  // The field's frame as it reports it, in its container's coordinates.
  if (!pw::rectOverlap(FileSearchTf->frame(), keyboard)) return;

  // Only the height is captured, by value: end points into the notification and is not to be used
  // once this handler has returned.
  UIView::animate(*duration, [this, height = end->height()] {
    CGRect button = KeyBoardDismissBt->frame();
    // Puts the button directly on top of the keyboard: in a view 812 high, with a keyboard of 336
    // and a button of 40, its y is 812 - 336 - 40 = 436.
    const CGFloat buttonY = view()->frame().height() - height - button.height();
    button.origin.y = buttonY;
    KeyBoardDismissBt->setFrame(button);
    KeyBoardDismissBt->setHidden(false);
    // Three cases: with the sheet hidden the list's bottom constant comes from the stored keyboard
    // height, or from the button's constraint if the rename field is being edited; with the sheet
    // up the list goes to 0 and the button is hidden. A stored height of 336 gives 302.
    const bool renameSheetUp = !RenameViewBack->isHidden();
    if (!renameSheetUp && !RenameViewTextFeild->isEditing()) {
      FileListTableViewBottom->setConstant(static_cast<CGFloat>(keybordheight) - 34);
    } else if (!renameSheetUp) {
      FileListTableViewBottom->setConstant(KeyBoardDismissBtBottom->constant() - 34);
      KeyBoardDismissBt->setHidden(false);
    } else {
      FileListTableViewBottom->setConstant(0);
      KeyBoardDismissBt->setHidden(true);
    }
    pw::print("Keyboard Height:-" + pw::describeDouble(buttonY));
  });
}

void MyCreationViewController::keyboardWillHideWithNotification_(const NSNotification& notification) {
  const std::optional<double> duration = notification.userInfo.number(UIKeyboardAnimationDurationUserInfoKey);
  if (!duration) return;
  // Runs with the keyboard's own timing, so the button disappears and the list reaches the bottom
  // again as the keyboard slides out.
  UIView::animate(*duration, [this] {
    KeyBoardDismissBt->setHidden(true);
    KeyBoardDismissBtBottom->setConstant(static_cast<CGFloat>(keybordheight));
    CGRect button = KeyBoardDismissBt->frame();
    button.origin.y = initialButtonY;
    KeyBoardDismissBt->setFrame(button);
    FileListTableViewBottom->setConstant(0);
  });
}

// Follows the keyboard's frame as it opens, closes or changes size. It first sets the constraint
// constants and then lays the view out inside one animation. An empty user info changes nothing; a
// missing duration counts as 0.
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
    // The keyboard is leaving when its top edge is at or below the screen's bottom. On a screen
    // 812 high a top edge of 812 gives the button's constraint 0, and one of 476 with a height of
    // 336 gives it 336.
    const bool leaving = !end || end->minY() >= UIScreen::mainScreen()->bounds().height();
    bottom->setConstant(leaving ? 0 : height);
  }
  // Either the list or the rename sheet makes way, not both. With a height of 336 and no sheet the
  // list's constant becomes 302; with the sheet up the list's is 0 and the sheet's becomes 336.
  if (RenameViewBack->isHidden()) {
    FileListTableViewBottom->setConstant(height - 34);
    KeyBoardDismissBt->setHidden(false);
  } else {
    FileListTableViewBottom->setConstant(0);
    KeyBoardDismissBt->setHidden(true);
    RenameViewBottom->setConstant(height);
  }
  // Kept for the show and hide handlers, which take their constants from it.
  keybordheight = pw::truncatedPoints(height);

  // The curve number goes in as the options value itself.
  const auto options = static_cast<UIViewAnimationOptions>(curve ? static_cast<std::uint64_t>(*curve) : 0);
  // Changed constants take effect at the next layout, so forcing that layout inside the animation
  // is what makes the views glide instead of jump. The lambda holds its own reference to the view.
  UIView::animate(duration, 0, options, [root = view()] { root->layoutIfNeeded(); });
}

// Links the names in the storyboard to members. An outlet has the plain name and an action ends in
// a colon, so KeyBoardDismissBt is the button and KeyBoardDismissBt: the tap on it, handled by
// KeyBoardDismissBt_. The texts must match the storyboard letter for letter, odd spellings
// included.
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
  // This name and the next are given as text to the recognizers made in viewDidLoad; a change here
  // has to be made there as well.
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
