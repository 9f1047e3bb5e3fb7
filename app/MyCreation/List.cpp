// The library screen's construction and set-up, the list of Documents with
// its dates and empty-list message, both tables' data source and delegate, and
// the one registration of the class's names.
#include "app/MyCreationViewController.h"

#include "app/AppConstants.h"
#include "app/ColorText.h"
#include "app/DeviceClass.h"
#include "app/MyCreation/LibraryAreas.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSCalendar.h"
#include "platform/Foundation/NSDateFormatter.h"
#include "platform/Foundation/NSError.h"
#include "platform/SideMenu/SideMenuController.h"
#include "platform/UIKit/CALayer.h"
#include "platform/UIKit/UIFont.h"
#include "platform/UIKit/UIImage.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UIScreen.h"

// ---- construction and set-up --------------------------------------------------------------------

namespace {

// These must equal the reuse identifiers the two tables know their cells by, because documentCell
// and fileMenuCell cast the dequeued cell to the matching class and fall back to an unfilled cell
// when the cast fails.
constexpr const char16_t* kListCellIdentifier = u"MycreationTableViewCell";
constexpr const char16_t* kMenuCellIdentifier = u"FileFeatureTableViewCell";

// Reads a row's date back from its standard text form ("2024-03-05 09:07:30
// +0000") and writes it as the row's date line ("March 05, 10:07 Tue" in
// English one hour east of UTC). The standard form is always a Gregorian
// date, so it is read in the Gregorian calendar whatever the device's (a
// Buddhist or Persian reading would give another day); otherwise both
// formatters take the device's locale and time zone, so the reading can still
// fail on some devices, and the line is written in the device's calendar.
constexpr const char16_t* kDateDescriptionPattern = u"yyyy-MM-dd HH:mm:ss Z";

}  // namespace

// The order of the menu entries is part of their meaning: runMenuRow acts on a row's position, not
// on its title. The second list is the first without its Edit entry, so position 0 there is
// Rename, which is position 1 in the first. The screen's size is read once, here, and the sizes
// chosen by device class follow from it for as long as the screen lives.
MyCreationViewController::MyCreationViewController()
    : fileManager(NSFileManager::defaultManager()),
      FileFeatureArray{{u"Edit", u"Edit Note"}, {u"Rename", u"Rename"}, {u"Share", u"Share"}, {u"Delete", u"Delete"}},
      ReadViewMoreArray{{u"Rename", u"Rename"}, {u"Share", u"Share"}, {u"Delete", u"Delete"}},
      screenSize(UIScreen::mainScreen()->bounds().size) {}

void MyCreationViewController::viewDidLoad() {
  UIViewController::viewDidLoad();

  // Set before the tables get their data source, since the row heights, the menu's fonts and icons
  // and the corner radii below are chosen from these two numbers. The cast drops any fraction, so
  // 413.9 becomes 413.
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
  centre.addObserver<MyCreationViewController>(self, UIKeyboardWillChangeFrameNotification, nullptr,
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

  // Called for the log line it writes; the returned URL is not used. loadFileList then fills
  // fileList, and the message comes last because it depends on whether that list is empty.
  getDocumentsDirectory();
  loadFileList();
  updateEmptyListMessage();

  pw::applyHeaderShadow(*HeaderView);

  const pw::DeviceClass deviceClass = pw::deviceClassOf(screenWidth, screenHeight);
  FileFeatureViewHeight->setConstant(library::listMenuHeight(deviceClass));
  const CGFloat searchRadius = pw::byDeviceClass<CGFloat>(deviceClass, 20, 20, 27.5);
  FileSearchTfBack->layer()->setCornerRadius(searchRadius);
  FileSearchTf->layer()->setCornerRadius(searchRadius);

  // These outlets may be unconnected, so a null one is skipped. Each view gets a recognizer of its
  // own, because a UIKit gesture recognizer belongs to one view at a time and adding it to a
  // second takes it from the first. The text names the action registered in registerList and must
  // match it, colon included.
  for (const Ref<UIView>& dimming : {FileFeatureViewDismissView.get(), MoreViewDismissViewFile.get(),
                                     MoreViewHideView.get(), FileFeatureViewHideView.get()}) {
    if (dimming)
      dimming->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(self, "MoreViewAndRenameViewTap:"));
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

  // The mask rounds just the two top corners, since y grows downwards in UIKit, and leaves the
  // bottom edge square. Clipping keeps the sheet's contents inside the rounded shape.
  RenameView->setClipsToBounds(true);
  RenameView->layer()->setCornerRadius(30);
  RenameView->layer()->setMaskedCorners(kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner);
}

void MyCreationViewController::BackBt_() {
  // The menu button opens the side menu of the side-menu container that
  // holds the screen; outside a container it does nothing.
  if (auto container = SideMenuController::enclosing(*this)) container->showLeftView(true);
}

// ---- the list and its dates ---------------------------------------------------------------------

NSURL MyCreationViewController::getDocumentsDirectory() {
  // The lookup may give several folders; the first is used. With none the result is an empty NSURL
  // rather than an error, so a caller that must tell the cases apart has to do its own lookup.
  const std::vector<NSURL> urls = fileManager.URLsForDirectory(NSDocumentDirectory, NSUserDomainMask);
  pw::print("Path:-" + pw::describe(urls));
  return urls.empty() ? NSURL() : urls.front();
}

// Appends to fileList and does not empty it first, so a caller that loads a second time has to
// clear the list before the call; otherwise entries already listed appear twice. The returned
// vector is a copy of fileList, or empty after a failure, while the table reads fileList itself.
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
  const std::optional<std::vector<NSURL>> entries =
      files.contentsOfDirectoryAtURL(*documents, {NSURLNameKey, NSURLTotalFileSizeKey, NSURLCreationDateKey},
                                     NSDirectoryEnumerationSkipsHiddenFiles, &error);
  if (!entries) return fail();

  for (const NSURL& entry : *entries) {
    const std::optional<NSURLResourceValues> sizeValues =
        files.resourceValuesForURL(entry, {NSURLTotalFileSizeKey}, &error);
    if (!sizeValues) return fail();
    const std::optional<NSURLResourceValues> dateValues =
        files.resourceValuesForURL(entry, {NSURLCreationDateKey}, &error);
    if (!dateValues) return fail();
    // A missing size counts as 0 and a missing creation date as the present moment, so an entry
    // without them is still listed. The name keeps its extension, and renaming and deleting later
    // find the entry by this exact text.
    fileList.push_back(FileInfo{pw::fromUTF8(entry.lastPathComponent()), sizeValues->totalFileSize.value_or(0),
                                dateValues->creationDate.value_or(NSDate::now())});
  }
  pw::print(*entries);

  FileListTableView->reloadData();
  return fileList;
}

// Gives no value when the text does not match the pattern, and leaves it to the caller to deal
// with that. The text is parsed to a date and formatted anew, rather than cut up, so that the time
// moves to the device's zone and the month gets its name.
std::optional<NSString> MyCreationViewController::formatFileDate(const NSString& dateDescription) {
  NSDateFormatter reader;
  reader.setDateFormat(kDateDescriptionPattern);
  if (std::optional<NSCalendar> gregorian = NSCalendar::calendarWithIdentifier(NSCalendarIdentifierGregorian)) {
    reader.setCalendar(std::move(*gregorian));
  }
  const std::optional<NSDate> date = reader.dateFromString(dateDescription);
  if (!date) return std::nullopt;
  NSDateFormatter writer;
  writer.setDateFormat(pw::kDateTextPattern);
  return writer.stringFromDate(*date);
}

// Has to run after a change to the search text, fileList or filteredTableData, because it works
// out the message from all three. With 3 files and a search that matches none it says "No File
// Found."; with no files and no search, that nothing was created yet; otherwise the label has no
// text, so nothing shows behind the rows. A new label replaces the old background view on each
// call.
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

// ---- both tables --------------------------------------------------------------------------------

// The two tables are told apart by the list each shows (LibraryTable, from
// the table's tag); each has its own cell function.

MyCreationViewController::LibraryTable MyCreationViewController::tableOf(const UITableView& tableView) {
  // Any tag other than the documents one counts as the menu, so a table that lacks the right tag
  // in the storyboard would be filled with menu rows.
  return tableView.tag() == static_cast<NSInteger>(LibraryTable::documents) ? LibraryTable::documents
                                                                            : LibraryTable::fileMenu;
}

MyCreationViewController::FileMenu MyCreationViewController::fileMenu() const {
  return filelistmore != static_cast<NSInteger>(FileMenu::ofListRow) ? FileMenu::ofReadView : FileMenu::ofListRow;
}

void MyCreationViewController::setFileMenu(FileMenu menu) { filelistmore = static_cast<NSInteger>(menu); }

// The row count and the cells of the menu both come through here, so they agree as long as the
// table is reloaded after filelistmore changes.
const std::vector<FileFeature>& MyCreationViewController::fileMenuRows() const {
  return fileMenu() == FileMenu::ofReadView ? ReadViewMoreArray : FileFeatureArray;
}

NSInteger MyCreationViewController::tableView_numberOfRowsInSection_(UITableView* tableView, NSInteger /*section*/) {
  if (tableOf(*tableView) == LibraryTable::documents) return static_cast<NSInteger>(shownFiles().size());
  return static_cast<NSInteger>(fileMenuRows().size());
}

Ref<UITableViewCell> MyCreationViewController::tableView_cellForRowAtIndexPath_(UITableView* tableView,
                                                                                const NSIndexPath& indexPath) {
  if (tableOf(*tableView) == LibraryTable::documents) return documentCell(indexPath);
  return fileMenuCell(indexPath);
}

Ref<UITableViewCell> MyCreationViewController::documentCell(const NSIndexPath& indexPath) {
  // A negative row becomes a huge unsigned number in this cast, so the single comparison with the
  // size below rejects it along with rows past the end.
  const auto row = static_cast<std::size_t>(indexPath.row);
  Ref<UITableViewCell> dequeued = FileListTableView->dequeueReusableCellWithIdentifier(kListCellIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<MycreationTableViewCell>(dequeued);
  const std::vector<FileInfo>& files = shownFiles();
  // A table view needs a cell for a row it asks about, so this path returns the unfilled cell, or
  // a plain new one, and not null.
  if (!cell || row >= files.size()) return dequeued ? dequeued : std::make_shared<UITableViewCell>();
  const FileInfo& file = files[row];

  cell->FileName->setText(file.name);
  if (std::optional<NSString> dateText = formatFileDate(file.date.description())) {
    cell->FileDescriptionLbl->setText(std::move(*dateText));
  } else {
    pw::print("Failed to parse the date.");
  }
  // A tap on More has two effects that work together. The cell's own action passes its texts to
  // the closure below, which records the file's name and date; btnmoreAct: opens the menu. The
  // menu's rows act on the recorded name when they are tapped, which is later than both, so the
  // order of the two does not matter.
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

Ref<UITableViewCell> MyCreationViewController::fileMenuCell(const NSIndexPath& indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  Ref<UITableViewCell> dequeued =
      FileFeatureTableView->dequeueReusableCellWithIdentifier(kMenuCellIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<FileFeatureTableViewCell>(dequeued);
  const std::vector<FileFeature>& rows = fileMenuRows();
  if (!cell || row >= rows.size()) return dequeued ? dequeued : std::make_shared<UITableViewCell>();
  const FileFeature& feature = rows[row];

  cell->FileFeatureImage->setImage(UIImage::imageNamed(feature.image));
  cell->FileFeatureName->setText(feature.name);

  const pw::DeviceClass deviceClass = pw::deviceClassOf(screenWidth, screenHeight);
  const CGFloat fontSize = pw::byDeviceClass<CGFloat>(deviceClass, 14, 17, 25);
  const CGFloat iconSize = pw::byDeviceClass<CGFloat>(deviceClass, 15, 20, 25);
  // Normally no font has the menu font's name: the label keeps its own font,
  // and only the icon follows the device class.
  if (std::optional<UIFont> font = UIFont::fontWithName(pw::kMenuFontName, fontSize)) {
    cell->FileFeatureName->setFont(*font);
  }
  cell->FileFeatureImageWidth->setConstant(iconSize);
  cell->FileFeatureImageHeight->setConstant(iconSize);
  return cell;
}

CGFloat MyCreationViewController::tableView_heightForRowAtIndexPath_(UITableView* tableView,
                                                                     const NSIndexPath& /*indexPath*/) {
  // listMenuHeight depends on these menu row heights: four rows of 40, 60 or 85 points take 160,
  // 240 or 340, and the menu's 190, 260 or 385 leave 30, 20 or 45 for the rest of the panel. If
  // one changes, the other has to follow.
  const bool list = tableOf(*tableView) == LibraryTable::documents;
  const pw::DeviceClass deviceClass = pw::deviceClassOf(screenWidth, screenHeight);
  return list ? pw::byDeviceClass<CGFloat>(deviceClass, 70, 70, 85)
              : pw::byDeviceClass<CGFloat>(deviceClass, 40, 60, 85);
}

void MyCreationViewController::tableView_didSelectRowAtIndexPath_(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) {
  if (tableOf(*tableView) == LibraryTable::documents) {
    // Checked before the cast, as openReadView takes an unsigned row and compares it with the
    // shown list's size there. Menu rows need no check here, since runMenuRow ignores negative
    // ones.
    if (indexPath.row >= 0) openReadView(static_cast<std::size_t>(indexPath.row));
    return;
  }
  runMenuRow(indexPath.row);
}

// ---- the panels ---------------------------------------------------------------------------------

void MyCreationViewController::MoreViewAndRenameViewTap_() {
  // Despite the name, the rename sheet is not touched: the tap closes the sort panel and the
  // per-file menu, whichever is open.
  MoreView->setHidden(true);
  FileFeatureView->setHidden(true);
}

void MyCreationViewController::handleSwipeWithSender_(const Ref<UISwipeGestureRecognizer>& sender) {
  if (!sender || sender->direction() != UISwipeGestureRecognizerDirectionDown) return;
  MoreView->setHidden(true);
  FileFeatureView->setHidden(true);
}

// ---- names for the storyboard -------------------------------------------------------------------
// Each area registers the outlets, actions and methods it uses, beside its
// code.

void library::registerList(Names& c) {
  c.outlet("HeaderView", &MyCreationViewController::HeaderView);
  c.outlet("MoreView", &MyCreationViewController::MoreView);
  c.outlet("MoreViewHideView", &MyCreationViewController::MoreViewHideView);
  c.outlet("MoreViewDismissViewFile", &MyCreationViewController::MoreViewDismissViewFile);
  c.outlet("FileListTableView", &MyCreationViewController::FileListTableView);
  c.outlet("FileFeatureView", &MyCreationViewController::FileFeatureView);
  c.outlet("FileFeatureViewHeight", &MyCreationViewController::FileFeatureViewHeight);
  c.outlet("FileFeatureViewHideView", &MyCreationViewController::FileFeatureViewHideView);
  c.outlet("FileFeatureTableView", &MyCreationViewController::FileFeatureTableView);
  c.outlet("FileFeatureViewDismissView", &MyCreationViewController::FileFeatureViewDismissView);
  // The two names below are the ones viewDidLoad passes to its recognizers as text, so renaming
  // them here without changing them there would leave the gestures without a handler.
  c.action("MoreViewAndRenameViewTap:", &MyCreationViewController::MoreViewAndRenameViewTap_);
  c.action("handleSwipeWithSender:", &MyCreationViewController::handleSwipeWithSender_);
  c.action("BackBt:", &MyCreationViewController::BackBt_);
  c.method("tableView:numberOfRowsInSection:", &MyCreationViewController::tableView_numberOfRowsInSection_);
  c.method("tableView:cellForRowAtIndexPath:", &MyCreationViewController::tableView_cellForRowAtIndexPath_);
  c.method("tableView:heightForRowAtIndexPath:", &MyCreationViewController::tableView_heightForRowAtIndexPath_);
  c.method("tableView:didSelectRowAtIndexPath:", &MyCreationViewController::tableView_didSelectRowAtIndexPath_);
}

// An area whose call is missing here would leave its outlets unbound and its actions unknown to
// the storyboard, so a new area needs both a function in LibraryAreas.h and a line here.
PW_REGISTER_CLASS(MyCreationViewController, UIViewController, c) {
  library::registerList(c);
  library::registerSearchAndSort(c);
  library::registerFileActions(c);
  library::registerKeyboard(c);
}
