#pragma once
// The library screen: every entry of the Documents directory that is not
// hidden, one row each with its name and creation date, in the directory
// listing's order. It hosts the search field, the sort and delete-all panel,
// the per-file menu, the rename sheet, the delete confirmation and the read
// view. Every visit builds a new screen from the storyboard ("Main",
// identifier "MyCreationViewController"), and each screen reads the
// directory once, when its view loads.
//
// Its two tables share one data source and delegate (the screen) and are told
// apart by their tag (LibraryTable): 0 is the document list, any other tag the
// per-file menu.
//
// The cells of both tables are declared in app/MyCreation/LibraryCells.h;
// the screen's code is spread over app/MyCreation/ by area.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/MyCreation/LibraryCells.h"
#include "platform/Foundation/NSDate.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Foundation/NSNotificationCenter.h"
#include "platform/Foundation/NSString.h"
#include "platform/Foundation/NSURL.h"
#include "platform/UIKit/NSLayoutConstraint.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UIGestureRecognizer.h"
#include "platform/UIKit/UIImageView.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UITableView.h"
#include "platform/UIKit/UITableViewCell.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UITextView.h"
#include "platform/UIKit/UIViewController.h"

// ---- records ---------------------------------------------------------------

// One listed entry of the Documents directory.
struct FileInfo {
  // The entry's last path component, extension included.
  NSString name;
  // Total size in bytes; 0 when the file system reports none (folders).
  std::uint64_t size = 0;
  // Creation date; the moment of listing when the file system reports none.
  NSDate date;

  friend bool operator==(const FileInfo&, const FileInfo&) = default;
};

// One row of the per-file menu: its title and the image asset beside it.
struct FileFeature {
  NSString name;
  NSString image;

  friend bool operator==(const FileFeature&, const FileFeature&) = default;
};

// Kept with the library; it has no members and nothing uses it.
class FileManagerDirectoryStorage {};

// ---- the screen ------------------------------------------------------------------

class MyCreationViewController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public UITextFieldDelegate {
 public:
  MyCreationViewController();

  // ---- state ----
  std::vector<FileInfo> fileList;
  // The search result, shown instead of fileList while the search field holds text.
  std::vector<FileInfo> filteredTableData;
  NSFileManager& fileManager;
  const std::vector<FileFeature> FileFeatureArray;
  const std::vector<FileFeature> ReadViewMoreArray;
  // Which rows the per-file menu shows: 0 FileFeatureArray, else ReadViewMoreArray.
  NSInteger filelistmore = 0;
  // The file (name with extension) and its date text that the menus, the
  // confirmation, the rename sheet and the editor hand-over act on.
  NSString FilenameLBL;
  NSString FileDateTime;
  NSInteger AlertDelete = 0;
  NSInteger keybordheight = 0;
  CGFloat initialButtonY = 0;
  // The main screen's size when the screen object was made; its whole parts
  // go to screenWidth and screenHeight when the view loads.
  CGSize screenSize;
  NSInteger screenWidth = 0;
  NSInteger screenHeight = 0;

  // ---- outlets ----
  IBOutlet<UIView> HeaderView;
  IBOutlet<UIView> MoreView;
  IBOutlet<UIView> MoreViewHideView;
  IBOutlet<UIView> MoreViewDismissViewFile;
  IBOutlet<UIView> FileSearchTfBack;
  IBOutlet<UITextField> FileSearchTf;
  IBOutlet<UIView> SearchCrossView;
  IBOutlet<UITableView> FileListTableView;
  IBOutlet<NSLayoutConstraint> FileListTableViewBottom;
  IBOutlet<UIView> FileFeatureView;
  IBOutlet<NSLayoutConstraint> FileFeatureViewHeight;
  IBOutlet<UIView> FileFeatureViewHideView;
  IBOutlet<UITableView> FileFeatureTableView;
  IBOutlet<UIView> FileFeatureViewDismissView;
  IBOutlet<UIView> RenameViewBack;
  IBOutlet<UIView> RenameView;
  IBOutlet<UITextField> RenameViewTextFeild;
  IBOutlet<UIButton> RenameViewCrossBt;
  IBOutlet<UIButton> RenameViewSaveBt;
  IBOutlet<UILabel> RenameViewOldFileName;
  IBOutlet<NSLayoutConstraint> RenameViewBottom;
  IBOutlet<UIView> AlertViewBack;
  IBOutlet<UIView> AlertView;
  IBOutlet<UIButton> AlertViewCrossBt;
  IBOutlet<UILabel> AlertViewMessagelbl;
  IBOutlet<UIButton> AlertViewDeleteBt;
  IBOutlet<UIButton> KeyBoardDismissBt;
  IBOutlet<NSLayoutConstraint> KeyBoardDismissBtBottom;
  IBOutlet<UIView> ReadViewBack;
  IBOutlet<UIView> ReadView;
  IBOutlet<UIButton> ReadViewCrossBt;
  IBOutlet<UIButton> ReadViewEditBt;
  IBOutlet<UIButton> ReadViewMoreBt;
  IBOutlet<UITextView> ReadViewTextView;
  IBOutlet<UIView> ReadViewFileDeatails;
  IBOutlet<UILabel> ReadViewFileName;
  IBOutlet<UILabel> ReadViewFileDateTime;

  // ---- set-up and the list ----
  void viewDidLoad() override;
  // The first Documents URL the file manager reports (an empty URL when it
  // reports none); logs "Path:-" and the whole list first.
  NSURL getDocumentsDirectory();
  // Reads the directory into fileList, reloads the list and returns fileList
  // (an empty list after a failure; what was read before it stays listed).
  std::vector<FileInfo> loadFileList();
  // The date text of a row from a date's standard text form, or nothing when
  // the text does not read as a date on this device.
  std::optional<NSString> formatFileDate(const NSString& dateDescription);
  // The message behind the list: none, "There is no file created yet." or
  // "No File Found.".
  void updateEmptyListMessage();

  // ---- both tables ----
  NSInteger tableView_numberOfRowsInSection_(UITableView* tableView, NSInteger section) override;
  Ref<UITableViewCell> tableView_cellForRowAtIndexPath_(UITableView* tableView, const NSIndexPath& indexPath) override;
  CGFloat tableView_heightForRowAtIndexPath_(UITableView* tableView, const NSIndexPath& indexPath) override;
  void tableView_didSelectRowAtIndexPath_(UITableView* tableView, const NSIndexPath& indexPath) override;

  // ---- search and sort ----
  void ShortAtoZBt_();
  void ShortZtoABt_();
  void ShortDateBt_();
  // Logs the text, sorts fileList stably by the ordering (a goes before b),
  // reloads the list and closes the sort panel.
  void sortFileList(const NSString& logText, const std::function<bool(const FileInfo&, const FileInfo&)>& ordering);
  // The entries whose lower-cased name contains the lower-cased search text,
  // in the list's order.
  std::vector<FileInfo> filesMatchingSearch(const std::vector<FileInfo>& list, const NSString& searchText);
  void SearchCrossBt_();

  // ---- file actions ----
  void btnmoreAct_();
  void ReadViewMoreBt_();
  void ReadViewEditBt_();
  void ReadViewCrossBt_();
  void RenameViewSaveBt_();
  void RenameViewCrossBt_();
  void AlertViewDeleteBt_();
  void AlertViewCrossBt_();
  void MoreBt_();
  void DeleteAllBt_();
  void MoreViewAndRenameViewTap_();
  void handleSwipeWithSender_(const Ref<UISwipeGestureRecognizer>& sender);
  void BackBt_();
  // Shows Documents/name in the read view's text; no name does nothing. A
  // file that is no document shows its bytes as plain text when they are
  // UTF-8, and any other failure an empty text.
  void loadAttributes(const std::optional<NSString>& name);
  // Removes Documents/name. A name that is no single entry of Documents
  // (empty, ".", "..", or holding "/") counts as a file that is not there.
  void deleteFile(const NSString& name);
  // Removes every entry of Documents that is not hidden, stopping at the
  // first failure; fileList empties when all went, and is read again from
  // Documents after a failure.
  void deleteAllFiles();
  void shareFile(const NSString& name);
  // Moves Documents/oldName to Documents/newName and reloads the list;
  // returns whether the file was moved. A new name that
  // pw::isValidDocumentFileName refuses (it would leave Documents, hide the
  // file or not fit the file system) moves nothing, nor does one that another
  // entry has in another canonically equivalent form.
  bool renameFile(const NSString& oldName, const NSString& newName);
  // The list with every entry named oldName replaced by a new entry named
  // newName (size 0, the current date), in the same order.
  std::vector<FileInfo> fileListWithRenamedEntry(const std::vector<FileInfo>& list, const NSString& oldName,
                                                 const NSString& newName);
  // The list without the entries named name, in the same order.
  std::vector<FileInfo> filesExcludingName(const std::vector<FileInfo>& list, const NSString& name);

  // ---- keyboard and text fields ----
  void SaveAndRenameTextField_();
  void KeyBoardDismissBt_();
  void textFieldDidBeginEditing_(UITextField* textField) override;
  void textFieldDidEndEditing_(UITextField* textField) override;
  void keyboardWillShowWithNotification_(const NSNotification& notification);
  void keyboardWillHideWithNotification_(const NSNotification& notification);
  void keyboardNotificationWithNotification_(const NSNotification& notification);

 private:
  // ---- typed values of the screen's numbers ----
  // The list a table shows: the documents for tag 0, the per-file menu for
  // any other tag.
  enum class LibraryTable : NSInteger { documents = 0, fileMenu = 1 };
  static LibraryTable tableOf(const UITableView& tableView);
  // Which rows the per-file menu shows, the values filelistmore holds: a
  // list row's menu (FileFeatureArray) or, for any value but 0, the read
  // view's (ReadViewMoreArray).
  enum class FileMenu : NSInteger { ofListRow = 0, ofReadView = 1 };
  FileMenu fileMenu() const;
  void setFileMenu(FileMenu menu);
  const std::vector<FileFeature>& fileMenuRows() const;
  // The actions of the per-file menu, by row of a list row's menu (the read
  // view's has no Edit row).
  enum class FileAction : NSInteger { edit, rename, share, remove };
  // What the delete confirmation deletes, the values AlertDelete holds: the
  // current file, or every file (only for 1).
  enum class DeleteAlert : NSInteger { currentFile = 0, allFiles = 1 };
  DeleteAlert deleteAlert() const;
  void setDeleteAlert(DeleteAlert purpose);
  // Each table's cells.
  Ref<UITableViewCell> documentCell(const NSIndexPath& indexPath);
  Ref<UITableViewCell> fileMenuCell(const NSIndexPath& indexPath);
  // The list's rows: the search result while the search field holds text.
  const std::vector<FileInfo>& shownFiles() const;
  bool searchTextIsEmpty() const;
  // After fileList changes, the shown search result is made again from it
  // with the search text as it is, so it never shows a file that is gone.
  void refilterSearchResult();
  // The row actions of both tables.
  void openReadView(std::size_t row);
  void runMenuRow(NSInteger row);
  void openRenameSheet();
  void shareCurrentFile();
  void askToDeleteCurrentFile();
  // Pushes an editor on the current file.
  void openCurrentFileInEditor();
};
