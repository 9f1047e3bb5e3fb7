// The library's file actions: the read view, the per-file menu, the hand-over
// to an editor, rename, share and delete.
#include "app/MyCreationViewController.h"

#include <cerrno>
#include <variant>

#include "app/AppConstants.h"
#include "app/DeviceClass.h"
#include "app/MyCreation/LibraryAreas.h"
#include "app/TextEdit/TextHelpers.h"
#include "app/TextEditViewController.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSData.h"
#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSKeyedUnarchiver.h"
#include "platform/Foundation/NSStringExtras.h"
#include "platform/UIKit/UIActivityViewController.h"
#include "platform/UIKit/UIDevice.h"
#include "platform/UIKit/UINavigationController.h"
#include "platform/UIKit/UIStoryboard.h"

// ---- the read view ------------------------------------------------------------------------------

namespace {

// A name that names one entry directly inside Documents: not empty, no "/"
// or NUL, and neither "." nor "..". Anything else would reach the folder
// itself, its parent or a subfolder.
bool namesOneEntry(const NSString& name) {
  return !name.empty() && name != u"." && name != u".." && name.find(u'/') == NSString::npos &&
         name.find(u'\0') == NSString::npos;
}

// Whether an entry of the folder other than `except` has a name that is
// canonically equivalent to `name` but spelled with other code points ("é" as
// one character or as "e" and an accent). The file system tells such names
// apart; the user can't, so the name counts as taken, as in the save rules.
// An entry spelled exactly `name` is left to the move, which refuses it.
bool otherFormOfNameExists(NSFileManager& files, const NSURL& folder, const NSString& name, const NSString& except) {
  const std::optional<std::vector<NSURL>> entries =
      files.contentsOfDirectoryAtURL(folder, {}, NSDirectoryEnumerationNone);
  if (!entries) return false;
  for (const NSURL& entry : *entries) {
    const NSString entryName = pw::fromUTF8(entry.lastPathComponent());
    if (entryName != name && entryName != except && pw::canonicallyEqual(entryName, name)) return true;
  }
  return false;
}

}  // namespace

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
    ReadViewFileDateTime->setText(*dateText);
    FileDateTime = std::move(*dateText);
  } else {
    pw::print("Failed to parse the date.");
  }
  FilenameLBL = file.name;
  ReadViewFileName->setText(file.name);
  loadAttributes(file.name);
}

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

void MyCreationViewController::ReadViewEditBt_() { openCurrentFileInEditor(); }

void MyCreationViewController::ReadViewCrossBt_() {
  ReadViewBack->setHidden(true);
  ReadViewTextView->setText(NSString());
}

// ---- the per-file menu --------------------------------------------------------------------------

void MyCreationViewController::btnmoreAct_() {
  FileFeatureView->setHidden(false);
  MoreView->setHidden(true);
  FileSearchTf->resignFirstResponder();
  setFileMenu(FileMenu::ofListRow);
  FileFeatureTableView->reloadData();
  FileFeatureViewHeight->setConstant(library::listMenuHeight(pw::deviceClassOf(screenWidth, screenHeight)));
}

void MyCreationViewController::ReadViewMoreBt_() {
  const pw::DeviceClass deviceClass = pw::deviceClassOf(screenWidth, screenHeight);
  FileFeatureViewHeight->setConstant(pw::byDeviceClass<CGFloat>(deviceClass, 150, 200, 300));
  setFileMenu(FileMenu::ofReadView);
  FileFeatureView->setHidden(false);
  FileFeatureTableView->reloadData();
}

void MyCreationViewController::runMenuRow(NSInteger row) {
  // The read view's menu has no Edit row: its rows are those of the list's
  // menu shifted by one.
  const NSInteger action = fileMenu() == FileMenu::ofListRow ? row : row + 1;
  if (row < 0) return;
  switch (static_cast<FileAction>(action)) {
    case FileAction::edit:
      // The menu stays open beneath the editor.
      openCurrentFileInEditor();
      break;
    case FileAction::rename: openRenameSheet(); break;
    case FileAction::share: shareCurrentFile(); break;
    case FileAction::remove: askToDeleteCurrentFile(); break;
    default: break;
  }
}

void MyCreationViewController::openCurrentFileInEditor() {
  const auto editor = pw::screenFromMainStoryboard<TextEditViewController>(pw::kEditorScreenIdentifier);
  if (!editor) return;
  editor->selectedFileName = FilenameLBL;
  editor->selectedFileDateTime = FileDateTime;
  editor->textornot = 1;
  if (const Ref<UINavigationController> navigation = navigationController()) {
    navigation->pushViewController(editor, true);
  }
}

void MyCreationViewController::shareCurrentFile() {
  pw::print("FileName:-:" + pw::toUTF8(FilenameLBL));
  shareFile(FilenameLBL);
  FileFeatureView->setHidden(true);
}

void MyCreationViewController::shareFile(const NSString& name) {
  dismissViewController(true);
  const NSURL url = getDocumentsDirectory().URLByAppendingPathComponent(name);
  auto sheet =
      std::make_shared<UIActivityViewController>(std::vector<UIActivityItem>{url}, std::vector<Ref<UIActivity>>{});
  sheet->excludedActivityTypes = {
      UIActivityTypeAddToReadingList, UIActivityTypeAirDrop,       UIActivityTypeMail,  UIActivityTypeMessage,
      UIActivityTypePostToFacebook,   UIActivityTypePostToTwitter, UIActivityTypePrint, UIActivityTypeOpenInIBooks};
  if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::pad) {
    if (const Ref<UIPopoverPresentationController> popover = sheet->popoverPresentationController()) {
      popover->setSourceView(view());
    }
  }
  presentViewController(sheet, true);
}

// ---- rename -------------------------------------------------------------------------------------

void MyCreationViewController::openRenameSheet() {
  FileFeatureView->setHidden(true);
  KeyBoardDismissBt->setHidden(true);
  RenameViewOldFileName->setText(FilenameLBL);
  RenameViewBack->setHidden(false);
  setFileMenu(FileMenu::ofListRow);
  RenameViewTextFeild->becomeFirstResponder();
  FileListTableViewBottom->setConstant(0);
  FileListTableView->setScrollEnabled(false);
  FileListTableView->reloadData();
  const std::optional<NSString> text = RenameViewTextFeild->text();
  RenameViewSaveBt->setEnabled(text && !text->empty() && pw::isValidDocumentName(*text));
}

void MyCreationViewController::RenameViewSaveBt_() {
  const NSString oldName = FilenameLBL;
  const NSString typed = RenameViewTextFeild->text().value_or(NSString());
  const NSString newName = typed + pw::kDocumentExtension;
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

bool MyCreationViewController::renameFile(const NSString& oldName, const NSString& newName) {
  const std::vector<NSURL> folders = fileManager.URLsForDirectory(NSDocumentDirectory, NSUserDomainMask);
  NSError error;
  bool moved = false;
  // The new name comes from typing: one that would reach outside Documents
  // or make a hidden file is refused like an invalid file name.
  const bool refused = !namesOneEntry(oldName) || !pw::isValidDocumentFileName(newName);
  if (folders.empty()) {
    error = NSError(NSCocoaErrorDomain, NSFileNoSuchFileError);
  } else if (refused) {
    error = NSError(NSCocoaErrorDomain, NSFileWriteInvalidFileNameError,
                    {{NSFilePathErrorKey, folders.front().URLByAppendingPathComponent(newName).path()}});
  } else {
    const NSURL source = folders.front().URLByAppendingPathComponent(oldName);
    const NSURL target = folders.front().URLByAppendingPathComponent(newName);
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

// ---- delete -------------------------------------------------------------------------------------

MyCreationViewController::DeleteAlert MyCreationViewController::deleteAlert() const {
  const bool all = AlertDelete == static_cast<NSInteger>(DeleteAlert::allFiles);
  return all ? DeleteAlert::allFiles : DeleteAlert::currentFile;
}

void MyCreationViewController::setDeleteAlert(DeleteAlert purpose) { AlertDelete = static_cast<NSInteger>(purpose); }

void MyCreationViewController::askToDeleteCurrentFile() {
  AlertViewMessagelbl->setText(u"Do you want to Delete this File " + FilenameLBL);
  setDeleteAlert(DeleteAlert::currentFile);
  AlertViewBack->setHidden(false);
  FileFeatureView->setHidden(true);
}

void MyCreationViewController::DeleteAllBt_() {
  pw::print("Delete All IS CALL");
  AlertViewBack->setHidden(false);
  setDeleteAlert(DeleteAlert::allFiles);
  AlertViewMessagelbl->setText(u"Do you want to Delete All Files ");
  MoreView->setHidden(true);
}

void MyCreationViewController::AlertViewDeleteBt_() {
  if (deleteAlert() == DeleteAlert::allFiles) {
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

// ---- names for the storyboard -------------------------------------------------------------------

void library::registerFileActions(Names& c) {
  c.outlet("RenameViewBack", &MyCreationViewController::RenameViewBack);
  c.outlet("RenameView", &MyCreationViewController::RenameView);
  c.outlet("RenameViewTextFeild", &MyCreationViewController::RenameViewTextFeild);
  c.outlet("RenameViewCrossBt", &MyCreationViewController::RenameViewCrossBt);
  c.outlet("RenameViewSaveBt", &MyCreationViewController::RenameViewSaveBt);
  c.outlet("RenameViewOldFileName", &MyCreationViewController::RenameViewOldFileName);
  c.outlet("AlertViewBack", &MyCreationViewController::AlertViewBack);
  c.outlet("AlertView", &MyCreationViewController::AlertView);
  c.outlet("AlertViewCrossBt", &MyCreationViewController::AlertViewCrossBt);
  c.outlet("AlertViewMessagelbl", &MyCreationViewController::AlertViewMessagelbl);
  c.outlet("AlertViewDeleteBt", &MyCreationViewController::AlertViewDeleteBt);
  c.outlet("ReadViewBack", &MyCreationViewController::ReadViewBack);
  c.outlet("ReadView", &MyCreationViewController::ReadView);
  c.outlet("ReadViewCrossBt", &MyCreationViewController::ReadViewCrossBt);
  c.outlet("ReadViewEditBt", &MyCreationViewController::ReadViewEditBt);
  c.outlet("ReadViewMoreBt", &MyCreationViewController::ReadViewMoreBt);
  c.outlet("ReadViewTextView", &MyCreationViewController::ReadViewTextView);
  c.outlet("ReadViewFileDeatails", &MyCreationViewController::ReadViewFileDeatails);
  c.outlet("ReadViewFileName", &MyCreationViewController::ReadViewFileName);
  c.outlet("ReadViewFileDateTime", &MyCreationViewController::ReadViewFileDateTime);
  c.action("btnmoreAct:", &MyCreationViewController::btnmoreAct_);
  c.action("ReadViewMoreBt:", &MyCreationViewController::ReadViewMoreBt_);
  c.action("ReadViewEditBt:", &MyCreationViewController::ReadViewEditBt_);
  c.action("ReadViewCrossBt:", &MyCreationViewController::ReadViewCrossBt_);
  c.action("RenameViewSaveBt:", &MyCreationViewController::RenameViewSaveBt_);
  c.action("RenameViewCrossBt:", &MyCreationViewController::RenameViewCrossBt_);
  c.action("AlertViewDeleteBt:", &MyCreationViewController::AlertViewDeleteBt_);
  c.action("AlertViewCrossBt:", &MyCreationViewController::AlertViewCrossBt_);
  c.action("DeleteAllBt:", &MyCreationViewController::DeleteAllBt_);
}
