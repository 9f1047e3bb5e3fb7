// The library's file actions on the device: the read view, the per-file
// menu, the editor hand-over, rename, delete, delete all, share, and the
// ways panels close.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/MyCreationViewController.h"
#include "platform/UIKit/UIActivityViewController.h"
#include "platform/UIKit/UIWindow.h"
#include "tests/app/LibraryOnDevice.h"

namespace pw::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<NSString>;

// Base of the plain tests and of the three parameterized fixtures below. A failed ASSERT in a
// helper leaves the helper but not the test, so callers wrap the helpers in
// ASSERT_NO_FATAL_FAILURE to stop there too.
class LibraryActions : public LibraryOnDeviceTest {
 protected:
  // Opens the per-file menu of a row and picks a menu row by its title.
  void menu(const char16_t* file, const std::string& title) {
    // The row is looked up at the time of the call, so a file is still found after an earlier
    // rename or delete has changed the list.
    auto library = h().top<MyCreationViewController>();
    ASSERT_TRUE(h().button("FileListTableView", rowOf(library, file)));
    ASSERT_TRUE(h().tap("\"" + title + "\""));
  }

  // Renames a file through its menu row and the rename sheet, as the user does.
  void renameThroughSheet(const char16_t* file, const std::string& typed) {
    // The typed text goes in without an extension, since saving appends ".txt": typing "b" asks
    // for b.txt.
    ASSERT_NO_FATAL_FAILURE(menu(file, "Rename"));
    ASSERT_TRUE(h().type(typed));
    ASSERT_TRUE(h().tap("RenameViewSaveBt"));
  }
};

TEST_F(LibraryActions, ARowOpensTheReadViewWhichShowsTheDocumentAndCloses) {
  launch();
  archive("note.txt", "hello there");
  put("plain.txt", "not an archive");
  auto library = openLibrary();

  ASSERT_TRUE(h().row("FileListTableView", rowOf(library, u"note.txt")));
  EXPECT_FALSE(library->ReadViewBack->isHidden());
  EXPECT_EQ(labelText(library->ReadViewFileName), "note.txt");
  // The expected date comes from the list entry through the library's own formatter, so the test
  // depends on neither the clock nor the time zone.
  const auto date = library->formatFileDate(library->fileList[rowOf(library, u"note.txt")].date.description());
  ASSERT_TRUE(date);
  EXPECT_EQ(library->ReadViewFileDateTime->text(), date);
  EXPECT_EQ(library->ReadViewTextView->text(), u"hello there");
  EXPECT_FALSE(library->ReadViewTextView->isEditable());
  EXPECT_EQ(library->FilenameLBL, u"note.txt");
  EXPECT_EQ(library->FileDateTime, *date);
  EXPECT_TRUE(logged("Attributes loaded successfully."));

  ASSERT_TRUE(h().tap("ReadViewCrossBt"));
  EXPECT_TRUE(library->ReadViewBack->isHidden());
  // Closing empties the text view as well as hiding it, so the next file doesn't start from this
  // text.
  EXPECT_EQ(library->ReadViewTextView->text(), u"");

  // A file that is no keyed archive but holds text: its name and date, an
  // error line, and its text as it is.
  h().clearConsole();
  ASSERT_TRUE(h().row("FileListTableView", rowOf(library, u"plain.txt")));
  EXPECT_EQ(labelText(library->ReadViewFileName), "plain.txt");
  EXPECT_TRUE(logged("Error loading attributes: ")) << h().consoleText();
  EXPECT_EQ(library->ReadViewTextView->text(), u"not an archive");
}

// The read view never shows one file's text under another's name: a read
// that fails leaves the text empty, or the file's own text when it is UTF-8.
TEST_F(LibraryActions, AReadThatFailsNeverShowsTheTextOfTheFileReadBefore) {
  launch();
  archive("a.txt", "archived words");
  put("p.txt", "plain words");
  // The length is given because the third byte is zero; without it the string would end after two
  // bytes. 0xFF can't occur in UTF-8, so reading the file as plain text has to fail too.
  put("bytes.txt", std::string("\xFF\xFE\x00\x01", 4));
  archive("gone.txt", "soon gone");
  auto library = openLibrary();

  // a.txt in the read view, deleted from its menu.
  ASSERT_TRUE(h().row("FileListTableView", rowOf(library, u"a.txt")));
  EXPECT_EQ(library->ReadViewTextView->text(), u"archived words");
  ASSERT_TRUE(h().tap("ReadViewMoreBt"));
  ASSERT_TRUE(h().row("FileFeatureTableView", 2));  // Delete
  ASSERT_TRUE(h().tap("AlertViewDeleteBt"));
  EXPECT_TRUE(library->ReadViewBack->isHidden());

  ASSERT_TRUE(h().row("FileListTableView", rowOf(library, u"p.txt")));
  EXPECT_EQ(labelText(library->ReadViewFileName), "p.txt");
  EXPECT_EQ(library->ReadViewTextView->text(), u"plain words");

  // Bytes that are not UTF-8, opened right after another file's text.
  ASSERT_TRUE(h().tap("ReadViewCrossBt"));
  ASSERT_TRUE(h().row("FileListTableView", rowOf(library, u"gone.txt")));
  ASSERT_EQ(library->ReadViewTextView->text(), u"soon gone");
  // Hidden directly instead of through the cross, which would empty the text view. "soon gone" is
  // still in it when bytes.txt opens, so the empty text checked below must come from the failed
  // read itself.
  library->ReadViewBack->setHidden(true);
  h().clearConsole();
  ASSERT_TRUE(h().row("FileListTableView", rowOf(library, u"bytes.txt")));
  EXPECT_EQ(labelText(library->ReadViewFileName), "bytes.txt");
  EXPECT_TRUE(logged("Error loading attributes: ")) << h().consoleText();
  EXPECT_EQ(library->ReadViewTextView->text(), u"");

  // A file that is gone from Documents since the list was read.
  library->ReadViewBack->setHidden(true);
  ASSERT_TRUE(h().row("FileListTableView", rowOf(library, u"p.txt")));
  ASSERT_EQ(library->ReadViewTextView->text(), u"plain words");
  library->ReadViewBack->setHidden(true);
  // Removed behind the library's back: the list still has the row, and the read finds no file
  // under that name.
  fs::remove(path("gone.txt"));
  h().clearConsole();
  ASSERT_TRUE(h().row("FileListTableView", rowOf(library, u"gone.txt")));
  EXPECT_EQ(labelText(library->ReadViewFileName), "gone.txt");
  EXPECT_TRUE(logged("Error loading attributes: ")) << h().consoleText();
  EXPECT_EQ(library->ReadViewTextView->text(), u"");
}

TEST_F(LibraryActions, EditFromTheReadViewOrTheMenuHandsTheFileAndItsDateTextToTheEditor) {
  launch();
  archive("note.txt", "hello there");
  auto library = openLibrary();
  const long long row = rowOf(library, u"note.txt");
  // Worked out once, before either hand-over, so that both ways into the editor are held to the
  // same text.
  const NSString rowDate = *library->formatFileDate(library->fileList[row].date.description());

  ASSERT_TRUE(h().row("FileListTableView", row));
  ASSERT_TRUE(h().tap("ReadViewEditBt"));
  auto opened = editor();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->selectedFileName, NSString(u"note.txt"));
  EXPECT_EQ(opened->selectedFileDateTime, rowDate);
  EXPECT_EQ(opened->textornot, 1);
  EXPECT_EQ(documentText(), "hello there");
  // The library stays as it was beneath the editor.
  EXPECT_FALSE(library->ReadViewBack->isHidden());

  // The menu's Edit, from a row's More button, with the date text the row shows.
  auto second = openLibrary();
  ASSERT_TRUE(h().button("FileListTableView", rowOf(second, u"note.txt")));
  EXPECT_FALSE(second->FileFeatureView->isHidden());
  // Row 0 is Edit in the menu opened from a list row. The menu opened from the read view has no
  // Edit, and its row 0 is Rename.
  ASSERT_TRUE(h().row("FileFeatureTableView", 0));
  opened = editor();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->selectedFileDateTime, rowDate);
  EXPECT_EQ(documentText(), "hello there");
  // Handing over to the editor leaves the menu open, just as it left the read view open above.
  EXPECT_FALSE(second->FileFeatureView->isHidden());
}

// One device with the menu height expected for each way of opening it. The menu from a row has
// four entries and the one from the read view three, so fromRow is the larger: 260 against 200 on
// the phone.
struct MenuHeightCase {
  const char* device;
  CGFloat fromRow;
  CGFloat fromReadView;
};

class LibraryMenuHeight : public LibraryActions, public ::testing::WithParamInterface<MenuHeightCase> {};

TEST_P(LibraryMenuHeight, TheMenuTakesTheDeviceClassHeightAndItsRows) {
  launch({.device = GetParam().device});
  archive("a.txt", "a");
  auto library = openLibrary();

  ASSERT_TRUE(h().button("FileListTableView", 0));
  EXPECT_EQ(library->FileFeatureViewHeight->constant(), GetParam().fromRow);
  // filelistmore tells which way the menu was opened: 0 from a list row, 1 from the read view. The
  // number of rows goes with it, 4 and 3.
  EXPECT_EQ(library->filelistmore, 0);
  EXPECT_EQ(library->FileFeatureTableView->numberOfRowsInSection(0), 4);

  library->MoreViewAndRenameViewTap_();
  ASSERT_TRUE(h().row("FileListTableView", 0));
  ASSERT_TRUE(h().tap("ReadViewMoreBt"));
  EXPECT_EQ(library->FileFeatureViewHeight->constant(), GetParam().fromReadView);
  EXPECT_EQ(library->filelistmore, 1);
  EXPECT_EQ(library->FileFeatureTableView->numberOfRowsInSection(0), 3);
  // Its rows are Rename, Share, Delete: row 2 asks to delete, a row past them does nothing.
  library->tableView_didSelectRowAtIndexPath_(library->FileFeatureTableView.get().get(),
                                              NSIndexPath::indexPathForRow(3, 0));
  // Index 3 is one past the last row of this menu but exists in the four-row one, so a handler
  // that ignored filelistmore would act on it. The delegate method is called directly because
  // there is no such row to tap.
  EXPECT_TRUE(library->AlertViewBack->isHidden());
  ASSERT_TRUE(h().row("FileFeatureTableView", 2));
  EXPECT_FALSE(library->AlertViewBack->isHidden());
}

// The device name becomes the end of the test's name, so it must be unique in the list and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Devices, LibraryMenuHeight,
                         ::testing::Values(MenuHeightCase{"small", 190, 150}, MenuHeightCase{"phone", 260, 200},
                                           MenuHeightCase{"pad", 385, 300}),
                         [](const auto& param) { return std::string(param.param.device); });

TEST_F(LibraryActions, RenameMovesTheFileAndTheEntryAndClosesTheSheet) {
  launch();
  archive("old.txt", "kept text");
  archive("other.txt", "x");
  auto library = openLibrary();

  ASSERT_NO_FATAL_FAILURE(menu(u"old.txt", "Rename"));
  EXPECT_TRUE(library->FileFeatureView->isHidden());
  EXPECT_FALSE(library->RenameViewBack->isHidden());
  EXPECT_EQ(labelText(library->RenameViewOldFileName), "old.txt");
  EXPECT_TRUE(library->RenameViewTextFeild->isFirstResponder());
  EXPECT_FALSE(library->RenameViewSaveBt->isEnabled());
  EXPECT_FALSE(library->FileListTableView->isScrollEnabled());

  // Taken before the rename, when the old name can still be looked up. The checks below use the
  // same index, which shows that the entry keeps its place in the list.
  const std::size_t row = static_cast<std::size_t>(rowOf(library, u"old.txt"));
  ASSERT_TRUE(h().type("New name"));
  EXPECT_TRUE(library->RenameViewSaveBt->isEnabled());
  h().clearConsole();
  ASSERT_TRUE(h().tap("RenameViewSaveBt"));

  // The whole console is compared, so a missing, extra or reordered line fails. Typing "New name"
  // gives "New name.txt" in the third line.
  EXPECT_EQ(h().console(), (std::vector<std::string>{"FilenameLBL:-:old.txt", "OLDNAME:-:old.txt",
                                                     "NEW NAME:-:New name.txt", "File renamed successfully."}));
  EXPECT_EQ(entries(), (std::set<std::string>{"New name.txt", "other.txt"}));
  ASSERT_EQ(library->fileList.size(), 2u);
  EXPECT_EQ(library->fileList[row].name, u"New name.txt");
  EXPECT_EQ(library->fileList[row].size, 0u);
  EXPECT_TRUE(library->RenameViewBack->isHidden());
  EXPECT_FALSE(library->RenameViewTextFeild->isFirstResponder());
  // The "?" stands in for a missing text, so this passes for a text that is there and empty, and
  // fails when there is none.
  EXPECT_EQ(library->RenameViewTextFeild->text().value_or(u"?"), u"");
  EXPECT_TRUE(library->FileListTableView->isScrollEnabled());
  // The current file is the renamed one.
  EXPECT_EQ(library->FilenameLBL, u"New name.txt");

  // A typed ".txt" is kept: the extension is always added.
  ASSERT_NO_FATAL_FAILURE(renameThroughSheet(u"other.txt", "b.txt"));
  EXPECT_EQ(entries(), (std::set<std::string>{"New name.txt", "b.txt.txt"}));

  // The cross closes the sheet the same way and empties the field.
  ASSERT_NO_FATAL_FAILURE(menu(u"b.txt.txt", "Rename"));
  // Text is typed before the cross is tapped, so that there is something to discard; the directory
  // check below shows that no rename came of it.
  ASSERT_TRUE(h().type("never"));
  ASSERT_TRUE(h().tap("RenameViewCrossBt"));
  EXPECT_TRUE(library->RenameViewBack->isHidden());
  EXPECT_EQ(library->RenameViewTextFeild->text().value_or(u"?"), u"");
  EXPECT_TRUE(library->FileListTableView->isScrollEnabled());
  EXPECT_EQ(entries(), (std::set<std::string>{"New name.txt", "b.txt.txt"}));
}

// A typed name reaches the file system only as a plain name of Documents:
// one that would climb out, go into a folder or hide the file moves nothing.
TEST_F(LibraryActions, ARenameToANameOutsideDocumentsOrHiddenMovesNothing) {
  launch();
  archive("a.txt", "a");
  // The folder has to exist, or a move to sub/inside would fail merely for want of it and prove
  // nothing about the name check.
  put("sub/");
  auto library = openLibrary();
  const std::set<std::string> before = entries();
  const Names listed = namesOf(library->fileList);

  // The last name holds a zero character, hence its explicit length of 3; without it the text
  // would be "a", which is a valid name. The empty string would become ".txt", a hidden file.
  for (const NSString& text :
       {NSString(u"../escaped"), NSString(u"sub/inside"), NSString(u".hidden"), NSString(), NSString(u"a\0b", 3)}) {
    SCOPED_TRACE(pw::toUTF8(text));
    ASSERT_NO_FATAL_FAILURE(menu(u"a.txt", "Rename"));
    // Set in code rather than typed, since a keyboard can't produce every one of these strings.
    // The text-change handler is then called by hand to update the Save button.
    library->RenameViewTextFeild->setText(text);
    library->SaveAndRenameTextField_();
    EXPECT_FALSE(library->RenameViewSaveBt->isEnabled());
    h().clearConsole();
    // The button is disabled, so its handler is called directly: the handler itself has to refuse
    // the name and not rely on the button. Code 514 is Cocoa's error for an invalid file name.
    library->RenameViewSaveBt_();
    EXPECT_TRUE(logged("Error renaming file: Error Domain=NSCocoaErrorDomain Code=514 ")) << h().consoleText();
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(namesOf(library->fileList), listed);
    EXPECT_TRUE(library->RenameViewBack->isHidden());
  }
  // Where "../escaped" plus ".txt" would have landed, one level above Documents.
  EXPECT_FALSE(fs::exists(h().home() + "/escaped.txt"));
}

// A move that fails leaves the entry under its old name: the list shows no
// rename that did not happen.
TEST_F(LibraryActions, ARenameOntoATakenNameFailsAndKeepsBothFilesAndTheList) {
  launch();
  archive("a.txt", "first");
  archive("b.txt", "second");
  auto library = openLibrary();
  const Names listed = namesOf(library->fileList);

  // "b" becomes b.txt, which exists. Code 516 is Cocoa's error for a file that already exists,
  // unlike the 514 given for a name that isn't allowed.
  ASSERT_NO_FATAL_FAILURE(renameThroughSheet(u"a.txt", "b"));
  EXPECT_TRUE(logged("Error renaming file: Error Domain=NSCocoaErrorDomain Code=516 ")) << h().consoleText();
  EXPECT_EQ(namesOf(library->fileList), listed);
  EXPECT_EQ(entries(), (std::set<std::string>{"a.txt", "b.txt"}));
}

// A name is taken when an entry of Documents has a canonically equivalent
// name, whichever form of it the file system holds.
struct TakenNameCase {
  const char* name;
  NSString existing;
  NSString typed;
};

class LibraryRenameTakenName : public LibraryActions, public ::testing::WithParamInterface<TakenNameCase> {};

// A second file already holds the typed name in the form given by the case. The rename must fail
// as it does for equal bytes, and the disk, the list and the current file must stay as they were.
TEST_P(LibraryRenameTakenName, ARenameOntoAnotherFormOfAnExistingNameFails) {
  launch();
  archive("a.txt", "first");
  archive(pw::toUTF8(GetParam().existing), "second");
  auto library = openLibrary();
  const Names listed = namesOf(library->fileList);
  const std::set<std::string> before = entries();

  ASSERT_NO_FATAL_FAILURE(renameThroughSheet(u"a.txt", pw::toUTF8(GetParam().typed)));
  EXPECT_TRUE(logged("Error renaming file: Error Domain=NSCocoaErrorDomain Code=516 ")) << h().consoleText();
  EXPECT_FALSE(logged("File renamed successfully."));
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(namesOf(library->fileList), listed);
  EXPECT_EQ(library->FilenameLBL, u"a.txt");
}

// In the first four cases the names differ in their bytes, so comparing them directly would find
// no clash: a composed e with acute is C3 A9 in UTF-8, the decomposed one 65 CC 81. The Hangul
// syllable U+D55C equals the three letters typed for it. The last case is the plain one, with
// identical bytes.
INSTANTIATE_TEST_SUITE_P(Forms, LibraryRenameTakenName,
                         ::testing::Values(TakenNameCase{"decomposedOnDisk", u"e\u0301.txt", u"\u00E9"},
                                           TakenNameCase{"composedOnDisk", u"\u00E9.txt", u"e\u0301"},
                                           // The Angstrom sign is canonically the letter A with a ring.
                                           TakenNameCase{"singleton", u"\u00C5.txt", u"\u212B"},
                                           TakenNameCase{"hangul", u"\uD55C.txt", u"\u1112\u1161\u11AB"},
                                           TakenNameCase{"sameBytes", u"b.txt", u"b"}),
                         [](const auto& param) { return std::string(param.param.name); });

// A file's own name in another form is no other file's.
TEST_F(LibraryActions, ARenameToAnotherFormOfTheFilesOwnNameMovesIt) {
  launch();
  archive("e\u0301.txt", "accent");
  auto library = openLibrary();
  // The one entry equivalent to the typed name is the file being renamed, so the check for a taken
  // name has to leave that file out. The move still matters, as the bytes of the name on disk
  // change.
  ASSERT_NO_FATAL_FAILURE(renameThroughSheet(u"e\u0301.txt", "\u00E9"));
  EXPECT_TRUE(logged("File renamed successfully.")) << h().consoleText();
  EXPECT_EQ(entries(), std::set<std::string>{"\u00E9.txt"});
  EXPECT_EQ(namesOf(library->fileList), Names{u"\u00E9.txt"});
}

// After a rename from the read view, the read view and its Edit, Share and
// Delete name the renamed file.
TEST_F(LibraryActions, AfterARenameFromTheReadViewItsActionsNameTheRenamedFile) {
  launch();
  archive("a.txt", "first text");
  archive("b.txt", "second text");
  auto library = openLibrary();
  // Opening the file here first makes it both the read view's file and the current one; the rename
  // then has to update both names, while the text already shown stays.
  ASSERT_TRUE(h().row("FileListTableView", rowOf(library, u"a.txt")));
  ASSERT_TRUE(h().tap("ReadViewMoreBt"));
  ASSERT_TRUE(h().row("FileFeatureTableView", 0));  // Rename
  ASSERT_TRUE(h().type("note"));
  ASSERT_TRUE(h().tap("RenameViewSaveBt"));
  EXPECT_EQ(entries(), (std::set<std::string>{"note.txt", "b.txt"}));
  EXPECT_EQ(library->FilenameLBL, u"note.txt");
  EXPECT_EQ(labelText(library->ReadViewFileName), "note.txt");
  EXPECT_EQ(library->ReadViewTextView->text(), u"first text");

  ASSERT_TRUE(h().tap("ReadViewMoreBt"));
  h().clearConsole();
  ASSERT_TRUE(h().row("FileFeatureTableView", 1));  // Share
  EXPECT_TRUE(logged("FileName:-:note.txt")) << h().consoleText();
  ASSERT_EQ(h().events().size(), 1u);
  // The shared URL is built from the new name. A name kept from before the rename would point to a
  // file that no longer exists.
  EXPECT_NE(h().events()[0].find("file://" + path("note.txt")), std::string::npos) << h().events()[0];
  // The share sheet lies over the library, so it is closed before the read view is used again.
  ASSERT_TRUE(h().tap("\"Cancel\""));

  ASSERT_TRUE(h().tap("ReadViewMoreBt"));
  ASSERT_TRUE(h().row("FileFeatureTableView", 2));  // Delete
  EXPECT_EQ(labelText(library->AlertViewMessagelbl), "Do you want to Delete this File note.txt");
  h().clearConsole();
  ASSERT_TRUE(h().tap("AlertViewDeleteBt"));
  EXPECT_TRUE(logged("File deleted successfully.")) << h().consoleText();
  EXPECT_EQ(namesOf(library->fileList), Names{u"b.txt"});
  // Both are checked because they can drift apart: the list is the library's own copy, the entries
  // are what is on disk.
  EXPECT_EQ(entries(), (std::set<std::string>{"b.txt"}));

  // Edit from the read view opens the renamed file.
  ASSERT_TRUE(h().row("FileListTableView", rowOf(library, u"b.txt")));
  ASSERT_TRUE(h().tap("ReadViewMoreBt"));
  ASSERT_TRUE(h().row("FileFeatureTableView", 0));  // Rename
  ASSERT_TRUE(h().type("c"));
  ASSERT_TRUE(h().tap("RenameViewSaveBt"));
  ASSERT_TRUE(h().tap("ReadViewEditBt"));
  auto opened = editor();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->selectedFileName, NSString(u"c.txt"));
  EXPECT_EQ(documentText(), "second text");
}

// A rename that fails leaves the current file as it was.
TEST_F(LibraryActions, AFailedRenameKeepsTheCurrentFile) {
  launch();
  archive("a.txt", "first");
  archive("b.txt", "second");
  auto library = openLibrary();
  ASSERT_TRUE(h().row("FileListTableView", rowOf(library, u"a.txt")));
  ASSERT_TRUE(h().tap("ReadViewMoreBt"));
  ASSERT_TRUE(h().row("FileFeatureTableView", 0));  // Rename
  ASSERT_TRUE(h().type("b"));
  ASSERT_TRUE(h().tap("RenameViewSaveBt"));
  EXPECT_TRUE(logged("Error renaming file: ")) << h().consoleText();
  // The current file changes after a successful move and not before it; otherwise Edit, Share and
  // Delete would now act on b.txt, the other file.
  EXPECT_EQ(library->FilenameLBL, u"a.txt");
  EXPECT_EQ(labelText(library->ReadViewFileName), "a.txt");
}

TEST_F(LibraryActions, DeleteRemovesTheFileAfterConfirmationAndClosesTheReadView) {
  launch();
  archive("a.txt", "a");
  archive("b.txt", "b");
  auto library = openLibrary();

  // The delete-all prompt cancelled first: the single deletion removes one file.
  ASSERT_TRUE(h().tap("\"Sort\""));
  ASSERT_TRUE(h().tap("\"Delete All\""));
  // One alert and one Delete button serve both deletions, and AlertDelete selects between them: 1
  // for all files, 0 for the current one. Cancelling leaves it at 1.
  EXPECT_EQ(library->AlertDelete, 1);
  EXPECT_TRUE(library->MoreView->isHidden());
  ASSERT_TRUE(h().tap("AlertViewCrossBt"));
  EXPECT_TRUE(library->AlertViewBack->isHidden());
  EXPECT_EQ(library->AlertDelete, 1);

  ASSERT_TRUE(h().row("FileListTableView", rowOf(library, u"a.txt")));
  ASSERT_TRUE(h().tap("ReadViewMoreBt"));
  ASSERT_TRUE(h().row("FileFeatureTableView", 2));
  // Asking to delete a single file must set this back to 0. With the 1 left from the cancelled
  // prompt, the tap below would remove b.txt as well.
  EXPECT_EQ(library->AlertDelete, 0);
  EXPECT_TRUE(library->FileFeatureView->isHidden());
  EXPECT_FALSE(library->AlertViewBack->isHidden());
  h().clearConsole();
  ASSERT_TRUE(h().tap("AlertViewDeleteBt"));

  EXPECT_EQ(h().console(), (std::vector<std::string>{"File deleted successfully.", "FileName:-:a.txt"}));
  EXPECT_EQ(entries(), (std::set<std::string>{"b.txt"}));
  EXPECT_EQ(namesOf(library->fileList), Names{u"b.txt"});
  EXPECT_TRUE(library->AlertViewBack->isHidden());
  EXPECT_TRUE(library->ReadViewBack->isHidden());

  ASSERT_NO_FATAL_FAILURE(menu(u"b.txt", "Delete"));
  ASSERT_TRUE(h().tap("AlertViewDeleteBt"));
  EXPECT_TRUE(library->fileList.empty());
  // The table shows its empty-list message as a label in its background view. The cast gives null
  // when there is no label, so it is checked before use.
  auto message = std::dynamic_pointer_cast<UILabel>(library->FileListTableView->backgroundView());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text(), NSString(u"There is no file created yet."));
}

TEST_F(LibraryActions, DeleteAllRemovesEveryEntryThatIsNotHidden) {
  launch();
  archive("a.txt", "a");
  put("notes.md");
  put("Folder/");
  put("Folder/inner.txt");
  put(".hidden");
  auto library = openLibrary();
  // The three entries are a.txt, notes.md and Folder. The file inside Folder is no entry of its
  // own, and the hidden one isn't listed.
  ASSERT_EQ(library->fileList.size(), 3u);

  ASSERT_TRUE(h().tap("\"Sort\""));
  ASSERT_TRUE(h().tap("\"Delete All\""));
  EXPECT_EQ(labelText(library->AlertViewMessagelbl), "Do you want to Delete All Files ");
  EXPECT_EQ(h().console(), std::vector<std::string>{"Delete All IS CALL"});
  ASSERT_TRUE(h().tap("AlertViewDeleteBt"));

  // Folder goes together with the file in it, while the hidden file survives because the deletion
  // skips hidden entries just as the list does.
  EXPECT_EQ(entries(), std::set<std::string>{".hidden"});
  EXPECT_TRUE(library->fileList.empty());
  EXPECT_TRUE(library->AlertViewBack->isHidden());
  auto message = std::dynamic_pointer_cast<UILabel>(library->FileListTableView->backgroundView());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text(), NSString(u"There is no file created yet."));
}

TEST_F(LibraryActions, ADeleteAllThatCannotListDocumentsKeepsTheList) {
  launch();
  archive("a.txt", "a");
  auto library = openLibrary();
  // With the directory itself gone, listing it fails before anything can be removed.
  fs::remove_all(h().documentsPath());

  // Set by hand, since the handler is called without going through the Sort panel that would
  // choose between the two kinds of deletion.
  library->AlertDelete = 1;
  library->AlertViewDeleteBt_();
  EXPECT_TRUE(logged("Error while deleting files: Error Domain=NSCocoaErrorDomain ")) << h().consoleText();
  // The list isn't emptied or read again when the listing fails, so the entry stays although its
  // file went with the directory.
  EXPECT_EQ(namesOf(library->fileList), Names{u"a.txt"});
}

// Keeps a folder of Documents from being removed while it lives: the file
// inside it is made immutable (which stops a privileged process too) and the
// folder read-only (which stops any other); both are undone at the end.
class RemovalLock {
 public:
  // The order matters: the inner file must be written before it is made immutable, and created
  // before the folder loses write permission. The argument has been moved from by the time inner_
  // is set, so inner_ is built from the member.
  explicit RemovalLock(std::string folder) : folder_(std::move(folder)), inner_(folder_ + "/inner.txt") {
    std::ofstream(inner_) << "kept";
    immutable_ = setImmutable(true);
    ::chmod(folder_.c_str(), 0555);
  }
  // The flag is cleared if it was set and the folder made writable again, because the flag stays
  // on disk after the process ends and would keep the test's directory from being removed.
  ~RemovalLock() {
    if (immutable_) setImmutable(false);
    ::chmod(folder_.c_str(), 0755);
  }
  // A copy's destructor would lift the lock while the first object still counts on it.
  RemovalLock(const RemovalLock&) = delete;
  RemovalLock& operator=(const RemovalLock&) = delete;

  // A process running as root isn't bound by the folder's mode and needs the flag, while the mode
  // alone stops any other user. Running as root on a file system without such flags gives false,
  // and the test is skipped.
  bool holds() const { return immutable_ || ::geteuid() != 0; }

 private:
  // Returns true when the change was made. A file that can't be opened, a file system without
  // these flags, or a process without the privilege to set this one gives false.
  bool setImmutable(bool on) const {
    // Reading is all the ioctl calls need, and an immutable file can't be opened for writing, so
    // clearing the flag later depends on this mode.
    const int fd = ::open(inner_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      // The flags just read are written back with this one bit changed, so any others the file has
      // are kept.
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }

  // Must stay declared before inner_: members are initialised in the order of declaration, and
  // inner_ is built from this one.
  std::string folder_;
  std::string inner_;
  bool immutable_ = false;
};

// Delete all stops at the first entry it can't remove; the list then shows
// what is still in Documents, not what was there before.
TEST_F(LibraryActions, ADeleteAllThatRemovesOnlySomeEntriesListsWhatIsLeft) {
  launch();
  for (const char* folder : {"one/", "two/", "three/"}) put(folder);
  // Entries go in the listing's order, so the last one listed is made the
  // one that can't be removed: the others go before the failure.
  const auto listed = NSFileManager::defaultManager().contentsOfDirectoryAtURL(
      NSURL::fileURLWithPath(h().documentsPath()), {}, NSDirectoryEnumerationSkipsHiddenFiles);
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 3u);
  // Chosen from the real listing because directory order depends on the file system, so no fixed
  // name could be known to come last.
  const std::string kept = listed->back().lastPathComponent();
  // Lives until the test body ends, whether it runs through or is skipped, so the lock is lifted
  // before the fixture cleans up.
  RemovalLock lock(path(kept));
  if (!lock.holds()) GTEST_SKIP() << "this file system can't keep a privileged process from removing a file";
  auto library = openLibrary();
  ASSERT_EQ(library->fileList.size(), 3u);

  ASSERT_TRUE(h().tap("\"Sort\""));
  ASSERT_TRUE(h().tap("\"Delete All\""));
  h().clearConsole();
  ASSERT_TRUE(h().tap("AlertViewDeleteBt"));

  EXPECT_TRUE(logged("Error while deleting files: Error Domain=NSCocoaErrorDomain ")) << h().consoleText();
  // Two folders went before the failure. If the locked one were not last, those listed after it
  // would remain as well and this check would fail.
  EXPECT_EQ(entries(), std::set<std::string>{kept});
  EXPECT_EQ(namesOf(library->fileList), Names{pw::fromUTF8(kept)});
  EXPECT_EQ(library->FileListTableView->numberOfRowsInSection(0), 1);
  EXPECT_TRUE(library->AlertViewBack->isHidden());
  auto message = std::dynamic_pointer_cast<UILabel>(library->FileListTableView->backgroundView());
  ASSERT_TRUE(message);
  // One row is left, so the empty-list message must not show. A label without text and one with an
  // empty text both pass.
  EXPECT_EQ(message->text().value_or(u""), u"");
}

// An empty current file would name Documents itself; nothing is removed.
TEST_F(LibraryActions, ConfirmingWithNoCurrentFileRemovesNothing) {
  launch();
  archive("a.txt", "a");
  auto library = openLibrary();
  // No row has been chosen since the library opened, so there is no current file.
  ASSERT_EQ(library->FilenameLBL, u"");

  library->AlertViewDeleteBt_();
  EXPECT_TRUE(logged("File not found at path: ")) << h().consoleText();
  EXPECT_EQ(entries(), std::set<std::string>{"a.txt"});
  // Both names stand for directories that exist, so a check for existence alone would let them
  // through: "." is Documents itself and ".." its parent.
  for (const char16_t* name : {u"..", u"."}) {
    library->deleteFile(name);
    EXPECT_TRUE(fs::exists(path("a.txt")));
  }
}

// While a search is shown, a delete or rename from a row updates the search
// result at once, with the search text as it is.
TEST_F(LibraryActions, ADeletedOrRenamedRowLeavesTheSearchResultAtOnce) {
  launch();
  archive("alpha.txt", "a");
  archive("alps.txt", "alps text");
  archive("beta.txt", "b");
  auto library = openLibrary();
  ASSERT_TRUE(h().focus("FileSearchTf"));
  ASSERT_TRUE(h().type("alp"));
  // "alp" matches alpha.txt and alps.txt but not beta.txt, so the result and the full list have
  // different lengths from here on.
  ASSERT_EQ(library->filteredTableData.size(), 2u);
  // While a search is shown, a row's index refers to filteredTableData and not to fileList, so
  // rowOf would not do here. A missing name is reported with ADD_FAILURE, because a fatal
  // assertion can't be used in a function that returns a value.
  const auto rowShown = [&](const char16_t* name) {
    for (std::size_t i = 0; i < library->filteredTableData.size(); ++i) {
      if (library->filteredTableData[i].name == name) return static_cast<long long>(i);
    }
    ADD_FAILURE() << "not shown: " << pw::toUTF8(name);
    return -1LL;
  };

  ASSERT_TRUE(h().button("FileListTableView", rowShown(u"alpha.txt")));
  ASSERT_TRUE(h().tap("\"Delete\""));
  ASSERT_TRUE(h().tap("AlertViewDeleteBt"));
  const Names left = namesOf(library->fileList);
  // Counted instead of compared as a list, so the check doesn't depend on the sort order.
  EXPECT_EQ(std::count(left.begin(), left.end(), NSString(u"alpha.txt")), 0);
  EXPECT_EQ(left.size(), 2u);
  EXPECT_EQ(namesOf(library->filteredTableData), Names{u"alps.txt"});
  EXPECT_EQ(library->FileListTableView->numberOfRowsInSection(0), 1);
  EXPECT_EQ(library->FileSearchTf->text().value_or(u""), u"alp");

  // The remaining row is the file it names.
  h().clearConsole();
  // Row 0 must now be read from the shortened result. An index into the old result would open the
  // deleted alpha.txt or fail to load.
  ASSERT_TRUE(h().row("FileListTableView", 0));
  EXPECT_EQ(labelText(library->ReadViewFileName), "alps.txt");
  EXPECT_TRUE(logged("Attributes loaded successfully.")) << h().consoleText();
  ASSERT_TRUE(h().tap("ReadViewCrossBt"));

  // Renamed to a name that still matches: shown under its new name.
  ASSERT_TRUE(h().button("FileListTableView", 0));
  ASSERT_TRUE(h().tap("\"Rename\""));
  ASSERT_TRUE(h().type("alpine"));
  ASSERT_TRUE(h().tap("RenameViewSaveBt"));
  EXPECT_EQ(namesOf(library->filteredTableData), Names{u"alpine.txt"});
  h().clearConsole();
  ASSERT_TRUE(h().row("FileListTableView", 0));
  EXPECT_EQ(labelText(library->ReadViewFileName), "alpine.txt");
  EXPECT_TRUE(logged("Attributes loaded successfully.")) << h().consoleText();
  ASSERT_TRUE(h().tap("ReadViewCrossBt"));

  // Renamed to a name that no longer matches: gone from the result.
  ASSERT_TRUE(h().button("FileListTableView", 0));
  ASSERT_TRUE(h().tap("\"Rename\""));
  ASSERT_TRUE(h().type("zeta"));
  ASSERT_TRUE(h().tap("RenameViewSaveBt"));
  EXPECT_TRUE(library->filteredTableData.empty());
  EXPECT_EQ(library->FileListTableView->numberOfRowsInSection(0), 0);
  auto message = std::dynamic_pointer_cast<UILabel>(library->FileListTableView->backgroundView());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text(), NSString(u"No File Found."));
  // Dropping out of the search result doesn't touch the file: it is on disk under its new name,
  // next to beta.txt, which the search never showed.
  EXPECT_EQ(entries(), (std::set<std::string>{"zeta.txt", "beta.txt"}));
}

// Tells for each device whether the share sheet gets a popover anchored to the library's view, as
// on the pad, or has no popover controller, as on the phone.
struct ShareCase {
  const char* device;
  bool anchored;
};

class LibraryShare : public LibraryActions, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(LibraryShare, ShareOffersTheFileItselfWithoutTheExcludedActivities) {
  launch({.device = GetParam().device});
  // The blank in the name matters for a URL, where it has to be escaped; path() below must give it
  // back as a plain blank.
  archive("a b.txt", "a");
  auto library = openLibrary();

  ASSERT_NO_FATAL_FAILURE(menu(u"a b.txt", "Share"));
  ASSERT_FALSE(h().console().empty());
  EXPECT_EQ(h().console()[0], "FileName:-:a b.txt");
  EXPECT_TRUE(library->FileFeatureView->isHidden());
  auto sheet = std::dynamic_pointer_cast<UIActivityViewController>(
      UIWindow::keyWindow()->rootViewController()->presentedViewController());
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->activityItems().size(), 1u);
  // Gives null unless the item holds a URL, so sharing the file's name or text instead would fail
  // here.
  const NSURL* url = std::get_if<NSURL>(&sheet->activityItems()[0]);
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(url->path(), path("a b.txt"));
  // Compared as a vector, so the order of the activities counts too.
  EXPECT_EQ(
      sheet->excludedActivityTypes,
      (std::vector<UIActivityType>{UIActivityTypeAddToReadingList, UIActivityTypeAirDrop, UIActivityTypeMail,
                                   UIActivityTypeMessage, UIActivityTypePostToFacebook, UIActivityTypePostToTwitter,
                                   UIActivityTypePrint, UIActivityTypeOpenInIBooks}));
  if (GetParam().anchored) {
    ASSERT_NE(sheet->popoverPresentationController(), nullptr);
    EXPECT_EQ(sheet->popoverPresentationController()->sourceView(), library->view());
    EXPECT_FALSE(sheet->popoverPresentationController()->sourceRect.has_value());
  } else {
    EXPECT_EQ(sheet->popoverPresentationController(), nullptr);
  }
  ASSERT_EQ(h().events().size(), 1u);
  // Searching backwards from position 0 can match at the start and nowhere else, which makes this
  // a test for the prefix.
  EXPECT_EQ(h().events()[0].rfind("shared file://", 0), 0u) << h().events()[0];
}

INSTANTIATE_TEST_SUITE_P(Devices, LibraryShare, ::testing::Values(ShareCase{"phone", false}, ShareCase{"pad", true}),
                         [](const auto& param) { return std::string(param.param.device); });

TEST_F(LibraryActions, DimmingTapsAndDownwardSwipesCloseOnlyTheMenuAndTheSortPanel) {
  launch();
  archive("a.txt", "a");
  auto library = openLibrary();
  ASSERT_TRUE(h().row("FileListTableView", 0));
  ASSERT_TRUE(h().tap("ReadViewMoreBt"));

  // The upward swipe comes first, while the menu is open, to show that the direction is checked
  // and not just the gesture.
  ASSERT_TRUE(h().swipe("FileFeatureView", SwipeDirection::up));
  EXPECT_FALSE(library->FileFeatureView->isHidden());
  ASSERT_TRUE(h().swipe("FileFeatureView", SwipeDirection::down));
  EXPECT_TRUE(library->FileFeatureView->isHidden());
  // The menu lies over the read view, and closing it must not close what is beneath.
  EXPECT_FALSE(library->ReadViewBack->isHidden());

  ASSERT_TRUE(h().tap("ReadViewMoreBt"));
  ASSERT_TRUE(h().tap("FileFeatureViewDismissView"));
  EXPECT_TRUE(library->FileFeatureView->isHidden());
  EXPECT_FALSE(library->ReadViewBack->isHidden());

  // The read view is closed before the Sort button of the list is used.
  ASSERT_TRUE(h().tap("ReadViewCrossBt"));
  ASSERT_TRUE(h().tap("\"Sort\""));
  ASSERT_TRUE(h().swipe("MoreView", SwipeDirection::down));
  EXPECT_TRUE(library->MoreView->isHidden());
  ASSERT_TRUE(h().tap("\"Sort\""));
  ASSERT_TRUE(h().tap("MoreViewDismissViewFile"));
  EXPECT_TRUE(library->MoreView->isHidden());
}

TEST_F(LibraryActions, TheSortPanelClearsASearchThatFoundNothing) {
  launch();
  archive("a.txt", "a");
  auto library = openLibrary();
  ASSERT_TRUE(h().focus("FileSearchTf"));
  // Matches no file, which puts the "No File Found." label behind the table; opening the Sort
  // panel has to take it away again.
  ASSERT_TRUE(h().type("zzz"));
  auto message = std::dynamic_pointer_cast<UILabel>(library->FileListTableView->backgroundView());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text(), NSString(u"No File Found."));

  ASSERT_TRUE(h().tap("\"Sort\""));
  EXPECT_FALSE(library->MoreView->isHidden());
  EXPECT_EQ(library->FileSearchTf->text().value_or(u"?"), u"");
  EXPECT_FALSE(library->FileSearchTf->isFirstResponder());
  EXPECT_TRUE(library->SearchCrossView->isHidden());
  // The full list is back, not the empty result of the search.
  EXPECT_EQ(library->FileListTableView->numberOfRowsInSection(0), 1);
  // Fetched again, since the table may have been given a different background view in the meantime
  // and the old pointer would still show the earlier label.
  message = std::dynamic_pointer_cast<UILabel>(library->FileListTableView->backgroundView());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text().value_or(u""), u"");
}

}  // namespace
}  // namespace pw::test
