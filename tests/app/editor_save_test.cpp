// Saving from the save sheet: which rule a save takes and what it leaves in
// Documents, the names it refuses, the failure lines, the import of a picked
// text file, and a round trip of every attribute kind through a file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/MyCreationViewController.h"
#include "platform/Foundation/NSKeyedArchiver.h"
#include "platform/Foundation/NSKeyedUnarchiver.h"
#include "platform/UIKit/UIAlertController.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

namespace fs = std::filesystem;

class EditorSave : public EditorTest {
 protected:
  // Between the cases of a table: the device goes, the shared state starts
  // afresh, and the next case launches its own.
  void restart() {
    // The device is destroyed before the reset, so whatever its screens leave in the shared state
    // as they go is wiped too.
    h_.reset();
    resetSharedEditorState();
  }
  std::string path(const std::string& name) { return h().documentsPath() + "/" + name; }

  // A document file holding "old <name>", or a folder when the name ends in "/".
  void put(const std::string& name) {
    // Documents may not exist yet on a fresh device. A folder can carry a file's name: "Input
    // Title.txt/" makes a folder called "Input Title.txt".
    fs::create_directories(h().documentsPath());
    if (name.back() == '/') {
      fs::create_directories(path(name));
      return;
    }
    // The text contains the file's own name, so a later decode shows whether the file still holds
    // its old content or that of another one.
    auto data = NSKeyedArchiver::archivedDataWithRootObject(NSAttributedString(pw::fromUTF8("old " + name)), false);
    ASSERT_TRUE(data->writeToURL(NSURL::fileURLWithPath(path(name)), true));
  }

  // The entries of Documents, folders with a trailing "/", subfolders' too.
  std::set<std::string> entries() {
    // Paths are relative to Documents and kept in a set, so the order in which the file system
    // lists them does not matter.
    std::set<std::string> out;
    // A missing Documents folder counts as empty; the iterator would throw on it.
    if (!fs::exists(h().documentsPath())) return out;
    for (const auto& e : fs::recursive_directory_iterator(h().documentsPath())) {
      out.insert(fs::relative(e.path(), h().documentsPath()).string() + (e.is_directory() ? "/" : ""));
    }
    return out;
  }

  // Gives nothing when the file is missing or when it decodes to something other than an
  // attributed string, so comparing the result with the expected text fails in both cases.
  std::optional<NSAttributedString> decode(const std::string& name) {
    auto data = NSData::dataWithContentsOfURL(NSURL::fileURLWithPath(path(name)));
    if (!data) return std::nullopt;
    auto decoded = NSKeyedUnarchiver::unarchivedObjectOfClasses(pw::attributedStringArchiveClasses(), *data);
    if (auto* text = std::get_if<NSAttributedString>(&decoded)) return *text;
    return std::nullopt;
  }

  // The file need not exist, which the rename of a missing file relies on. The date is a fixed
  // text, so nothing depends on the real date of the file.
  Ref<TextEditViewController> open(const std::string& name) {
    return pushEditor([&](TextEditViewController& e) {
      e.selectedFileName = pw::fromUTF8(name);
      e.selectedFileDateTime = u"May 05, 09:30 Tue";
      e.textornot = 1;
    });
  }

  // Replaces the text of the field that is being edited, as the user would.
  void retype(const IBOutlet<UITextField>& field, const std::string& text) {
    // The field must already have the focus. retitle() and saveAs() get it by tapping the button
    // that opens the field, so a screen that stopped focusing it would fail here.
    ASSERT_TRUE(field->isFirstResponder());
    // The size counts UTF-16 units and is used as the number of delete presses. The two agree for
    // the plain names used here: "Input Title" is 11 units and 11 presses. An empty field is
    // skipped.
    if (const auto n = field->text().value_or(u"").size()) {
      ASSERT_TRUE(h().deleteBackward(static_cast<int>(n)));
    }
    if (!text.empty()) {
      ASSERT_TRUE(h().type(text));
    }
  }

  void retitle(const std::string& title) {
    ASSERT_TRUE(h().tap("FileNameEditBt"));
    retype(editor()->InputTitleTextField, title);
  }

  // Opens the sheet, types the name (none: the prefilled one stays) and saves.
  void saveAs(const char* name) {
    // A null name keeps what the sheet was prefilled with, which tests the path from the title to
    // the file name. Callers look at Documents as soon as this returns. A failed assertion leaves
    // only this helper, so their own checks still run.
    ASSERT_TRUE(h().tap("SaveBt"));
    if (name) retype(editor()->SaveFileTextField, name);
    ASSERT_TRUE(h().tap("SaveViewSaveBt"));
  }

  // An editor pushed over the library the way the library opens one: on a
  // file, with the date text of its row; none opens a new editor.
  Ref<TextEditViewController> pushEditorFromLibrary(const std::optional<std::string>& name) {
    // Works only while the library is the top screen and returns null otherwise; callers assert on
    // the result before using it.
    auto library = h().top<MyCreationViewController>();
    if (!library) return nullptr;
    auto next =
        UIStoryboard::storyboardWithName(u"Main")->instantiateViewControllerWithIdentifier<TextEditViewController>(
            u"TextEditViewController");
    // The date is looked up in the library's own list and formatted by the library, so the details
    // line can be compared with the row. A name that is not listed leaves the date unset.
    if (name) {
      next->selectedFileName = pw::fromUTF8(*name);
      for (const FileInfo& f : library->fileList) {
        if (f.name == next->selectedFileName) {
          next->selectedFileDateTime = library->formatFileDate(f.date.description());
        }
      }
      next->textornot = 1;
    }
    library->navigationController()->pushViewController(next, true);
    // Lets the push take effect before the top screen is read.
    h().wait(0);
    return h().top<TextEditViewController>();
  }

  // A search that may only match at position 0 is a test for a prefix. Prefixes are used because
  // the lines go on with a path or an error text that varies.
  bool logged(const std::string& prefix) {
    for (const auto& line : h().console()) {
      if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }

  // After a save that stored nothing: the alert over the editor that saved
  // (no library pushed), with the failure's text (when given) and one OK;
  // OK gives the editor back as it was, the unsaved text still in AppData.
  void expectCouldNotSave(const Ref<TextEditViewController>& saving, const std::string& message = {}) {
    auto alert = h().top<UIAlertController>();
    ASSERT_NE(alert, nullptr) << "no alert; top: " << (h().top() ? h().top()->className() : "none");
    EXPECT_EQ(alert->alertTitle(), NSString(u"Could not save"));
    ASSERT_TRUE(alert->message());
    if (message.empty()) {
      EXPECT_FALSE(alert->message()->empty());
    } else {
      EXPECT_EQ(pw::toUTF8(*alert->message()), message);
    }
    EXPECT_EQ(alert->preferredStyle(), UIAlertControllerStyle::alert);
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->title(), NSString(u"OK"));
    EXPECT_EQ(saving->navigationController()->topViewController(), saving);
    const NSString text = saving->TextEditorView->text();
    ASSERT_TRUE(h().alert("OK"));
    EXPECT_EQ(h().top(), saving);
    EXPECT_EQ(saving->TextEditorView->text(), text);
    EXPECT_EQ(AppData::shared().textViewText.has_value(), true);
  }
};

TEST_F(EditorSave, TheRulesAndTheNamesTheyChoose) {
  struct Case {
    const char* what;
    std::vector<std::string> before;  // Documents beforehand ("x/" is a folder)
    const char* opened;               // selectedFileName
    const char* title;                // typed into the title field
    const char* name;                 // typed into the save sheet; none keeps the prefilled name
    std::set<std::string> after;
    const char* holdsText;  // the file that now holds the editor's text; none when nothing was stored
    const char* line;       // a console line that starts so
  };
  const Case cases[] = {
      {"new document", {}, nullptr, nullptr, nullptr, {"Input Title.txt"}, "Input Title.txt", "File saved at: /"},
      {"the counter",
       {"Input Title.txt", "Input Title- 1.txt"},
       nullptr,
       nullptr,
       nullptr,
       {"Input Title.txt", "Input Title- 1.txt", "Input Title- 2.txt"},
       "Input Title- 2.txt",
       "File saved at: /"},
      {"a folder is taken",
       {"Input Title.txt/"},
       nullptr,
       nullptr,
       nullptr,
       {"Input Title.txt/", "Input Title- 1.txt"},
       "Input Title- 1.txt",
       "File saved at: /"},
      {"a typed extension on a new file",
       {},
       nullptr,
       nullptr,
       "Note.txt",
       {"Note.txt.txt"},
       "Note.txt.txt",
       "File saved at: /"},
      {"opened Input Title.txt is not overwritten",
       {"Input Title.txt"},
       "Input Title.txt",
       nullptr,
       nullptr,
       {"Input Title.txt", "Input Title- 1.txt"},
       "Input Title- 1.txt",
       "File saved at: /"},
      {"overwrite",
       {"Note.txt"},
       "Note.txt",
       nullptr,
       nullptr,
       {"Note.txt"},
       "Note.txt",
       "Attributes saved successfully."},
      {"a second dot makes a new file",
       {"a.b.txt"},
       "a.b.txt",
       nullptr,
       nullptr,
       {"a.b.txt", "a.txt"},
       "a.txt",
       "File saved at: /"},
      {"rename", {"Note.txt"}, "Note.txt", nullptr, "Idea", {"Idea.txt"}, "Idea.txt", "File renamed successfully."},
      {"rename keeps a typed extension",
       {"Note.txt"},
       "Note.txt",
       nullptr,
       "Idea.txt",
       {"Idea.txt"},
       "Idea.txt",
       "File renamed successfully."},
      {"rename onto its own name writes in place",
       {"Note.txt"},
       "Note.txt",
       nullptr,
       "Note.txt",
       {"Note.txt"},
       "Note.txt",
       "Attributes saved successfully."},
      {"an edited title makes a new file",
       {"Note.txt"},
       "Note.txt",
       "Idea",
       nullptr,
       {"Note.txt", "Idea.txt"},
       "Idea.txt",
       "File saved at: /"},
      {"rename onto a taken name",
       {"Note.txt", "Idea.txt"},
       "Note.txt",
       nullptr,
       "Idea",
       {"Note.txt", "Idea.txt"},
       nullptr,
       "Error renaming file: Error Domain=NSCocoaErrorDomain Code=516 "},
      {"rename of a missing file",
       {},
       "Gone.txt",
       nullptr,
       "Idea",
       {},
       nullptr,
       "Error renaming file: Error Domain=NSCocoaErrorDomain Code=4 "},
      {"an opened folder is not overwritten",
       {"Box.txt/"},
       "Box.txt",
       nullptr,
       nullptr,
       {"Box.txt/", "Box- 1.txt"},
       "Box- 1.txt",
       "File saved at: /"},
      {"an opened folder is not moved",
       {"Box.txt/"},
       "Box.txt",
       nullptr,
       "Other",
       {"Box.txt/", "Other.txt"},
       "Other.txt",
       "File saved at: /"},
      {"a new document with its own title and another name",
       {},
       nullptr,
       "Draft",
       "Other",
       {"Other.txt"},
       "Other.txt",
       "File saved at: /"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    launch();
    for (const auto& e : c.before) put(e);
    if (c.opened) open(c.opened);
    typeInDocument(" more");
    if (c.title) retitle(c.title);
    const auto saving = editor();
    const NSAttributedString text = saving->TextEditorView->attributedText();
    h().clearConsole();
    saveAs(c.name);

    EXPECT_EQ(entries(), c.after);
    for (const auto& e : c.before) {
      if (e.back() != '/' && c.after.count(e) && (!c.holdsText || e != c.holdsText)) {
        EXPECT_EQ(decode(e), NSAttributedString(pw::fromUTF8("old " + e))) << e << " changed";
      }
    }
    if (c.holdsText) {
      EXPECT_EQ(decode(c.holdsText), text);
    }
    EXPECT_TRUE(logged(c.line)) << h().consoleText();
    // A create writes the plain text first; the other rules never do.
    EXPECT_EQ(logged("File saved at: "), std::string(c.line) == "File saved at: /");
    // A save that stored the text ends on a new library with AppData reset;
    // one that stored nothing keeps the editor and the state, and says so.
    EXPECT_EQ(AppData::shared().textViewText.has_value(), c.holdsText == nullptr);
    if (c.holdsText) {
      EXPECT_NE(h().top<MyCreationViewController>(), nullptr);
    } else {
      ASSERT_NO_FATAL_FAILURE(expectCouldNotSave(saving));
    }
    EXPECT_EQ(saving->selectedFileName, c.opened ? std::optional<NSString>(pw::fromUTF8(c.opened)) : std::nullopt);
    restart();
  }
}

TEST_F(EditorSave, TheSheetChecksTheNameWhenItOpensAndOnEachEdit) {
  launch();
  typeInDocument("text");
  // The title field accepts a name that cannot be saved. The sheet takes it over unchanged and has
  // to start with its button disabled, before any edit.
  retitle("a/b");
  ASSERT_TRUE(h().tap("SaveBt"));
  EXPECT_EQ(editor()->SaveFileTextField->text(), NSString(u"a/b"));
  EXPECT_FALSE(editor()->SaveViewSaveBt->isEnabled());
  retype(editor()->SaveFileTextField, "   ");
  EXPECT_FALSE(editor()->SaveViewSaveBt->isEnabled());
  // The field now holds three spaces and an "a": spaces around a visible character are no
  // obstacle.
  ASSERT_TRUE(h().type("a"));
  EXPECT_TRUE(editor()->SaveViewSaveBt->isEnabled());
  retype(editor()->SaveFileTextField, ".a");
  EXPECT_FALSE(editor()->SaveViewSaveBt->isEnabled());
  // A disabled button does not take the tap, so the sheet is still open for the next step.
  EXPECT_FALSE(h().tap("SaveViewSaveBt"));
  ASSERT_TRUE(h().tap("SaveViewCrossBt"));
  EXPECT_TRUE(editor()->SaveViewBack->isHidden());

  // The sheet was closed with the button disabled by ".a". Opening it again must judge the new
  // title and not keep that state.
  retitle("notes");
  ASSERT_TRUE(h().tap("SaveBt"));
  EXPECT_TRUE(editor()->SaveViewSaveBt->isEnabled());
}

// Reached in spite of the sheet, a refused name writes and moves nothing.
TEST_F(EditorSave, ARefusedNameWritesAndMovesNothing) {
  struct Case {
    std::u16string name;
    const char* opened;
    const char* line;
  };
  const Case cases[] = {
      {u"a/b", nullptr, "Error saving file: "},
      {u"..", nullptr, "Error saving file: "},
      {u".hidden", nullptr, "Error saving attributes: Error Domain=NSCocoaErrorDomain Code=514 "},
      {std::u16string(u"a\0b", 3), nullptr, "Error saving attributes: Error Domain=NSCocoaErrorDomain Code=514 "},
      {u"../Idea", "Note.txt", "Error renaming file: Error Domain=NSCocoaErrorDomain Code=514 "},
      {u".Idea", "Note.txt", "Error renaming file: Error Domain=NSCocoaErrorDomain Code=514 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(pw::toUTF8(c.name));
    launch();
    put("Note.txt");
    if (c.opened) open(c.opened);
    typeInDocument(" more");
    ASSERT_TRUE(h().tap("SaveBt"));
    const auto saving = editor();
    saving->SaveFileTextField->setText(c.name);
    saving->SaveViewTextField_(saving->SaveFileTextField.get());
    EXPECT_FALSE(saving->SaveViewSaveBt->isEnabled());
    h().clearConsole();
    saving->SaveViewSaveBt_(saving->SaveViewSaveBt.get());
    h().wait(0);
    EXPECT_EQ(entries(), std::set<std::string>{"Note.txt"});
    EXPECT_EQ(decode("Note.txt"), NSAttributedString(u"old Note.txt"));
    EXPECT_TRUE(logged(c.line)) << h().consoleText();
    EXPECT_FALSE(logged("File saved at: "));
    EXPECT_TRUE(AppData::shared().textViewText.has_value());
    ASSERT_NO_FATAL_FAILURE(expectCouldNotSave(saving));
    restart();
  }
}

// The move and the archive write act only on entries directly in Documents,
// never on the folder itself.
TEST_F(EditorSave, TheDocumentsFolderItselfIsNeverMovedOrWritten) {
  launch();
  put("Note.txt");
  // The first two pairs name the folder itself as the source; the last two aim at the folder
  // itself and at a place outside it. Each must fail with its own line, so the console is cleared
  // every time.
  for (const auto& [from, to] : std::vector<std::pair<NSString, NSString>>{
           {u"", u"Moved.txt"}, {u".", u"Moved.txt"}, {u"Note.txt", u""}, {u"Note.txt", u"../Note.txt"}}) {
    h().clearConsole();
    EXPECT_FALSE(editor()->renameDocument(from, to));
    EXPECT_TRUE(logged("Error renaming file: Error Domain=NSCocoaErrorDomain Code=514 ")) << h().consoleText();
  }
  // The attribute write has its own check of the name and does not depend on an earlier step
  // having refused it.
  for (const NSString name : {u"", u".", u"..", u"a/b.txt"}) EXPECT_FALSE(editor()->saveAttributes(name));
  EXPECT_TRUE(fs::is_directory(h().documentsPath()));
  EXPECT_EQ(entries(), std::set<std::string>{"Note.txt"});
  // This is where "../Note.txt" would have landed.
  EXPECT_FALSE(fs::exists(h().home() + "/Note.txt"));
}

// Names up to the file system's limit save, also in place later; a longer
// one leaves Save disabled, in the save sheet and in the library's rename
// sheet alike.
TEST_F(EditorSave, EveryNameTheCheckAcceptsCanBeSavedAndSavedAgainInPlace) {
  struct Case {
    const char* what;
    std::string name;
    bool accepted;
  };
  const std::string cjk = "\u6587";  // three bytes of UTF-8
  auto times = [](const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  const Case cases[] = {
      {"82 CJK characters, a 250-byte file name", times(cjk, 82), true},
      {"83 CJK characters, a 253-byte file name", times(cjk, 83), true},
      {"a 255-byte file name", std::string(251, 'n'), true},
      {"84 CJK characters, a 256-byte file name", times(cjk, 84), false},
      {"a 256-byte file name", std::string(252, 'n'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    launch();
    typeInDocument("long");
    ASSERT_TRUE(h().tap("SaveBt"));
    retype(editor()->SaveFileTextField, c.name);
    EXPECT_EQ(editor()->SaveViewSaveBt->isEnabled(), c.accepted);
    if (!c.accepted) {
      EXPECT_FALSE(h().tap("SaveViewSaveBt"));
      restart();
      continue;
    }
    ASSERT_TRUE(h().tap("SaveViewSaveBt"));
    const std::string file = c.name + ".txt";
    ASSERT_NE(h().top<MyCreationViewController>(), nullptr) << h().consoleText();
    EXPECT_EQ(entries(), std::set<std::string>{file});
    const auto saved = decode(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->string(), u"long");

    // Opened again and saved under its own name: written in place.
    const auto reopened = pushEditorFromLibrary(file);
    ASSERT_NE(reopened, nullptr);
    typeInDocument(" again");
    h().clearConsole();
    saveAs(nullptr);
    EXPECT_TRUE(logged("Attributes saved successfully.")) << h().consoleText();
    ASSERT_NE(h().top<MyCreationViewController>(), nullptr);
    EXPECT_EQ(entries(), std::set<std::string>{file});
    const auto again = decode(file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->string(), u"long again");
    restart();
  }

  // The library's rename sheet: the typed name and ".txt".
  launch();
  put("Note.txt");
  typeInDocument("short");
  saveAs(nullptr);
  auto library = h().top<MyCreationViewController>();
  ASSERT_NE(library, nullptr);
  long long row = -1;
  for (std::size_t i = 0; i < library->fileList.size(); ++i) {
    if (library->fileList[i].name == u"Note.txt") row = static_cast<long long>(i);
  }
  ASSERT_GE(row, 0);
  ASSERT_TRUE(h().button("FileListTableView", row));
  ASSERT_TRUE(h().tap("\"Rename\""));
  ASSERT_TRUE(h().type(std::string(252, 'r')));
  EXPECT_FALSE(library->RenameViewSaveBt->isEnabled());
  ASSERT_TRUE(h().deleteBackward());
  EXPECT_TRUE(library->RenameViewSaveBt->isEnabled());
  h().clearConsole();
  ASSERT_TRUE(h().tap("RenameViewSaveBt"));
  EXPECT_TRUE(logged("File renamed successfully.")) << h().consoleText();
  EXPECT_EQ(entries(), (std::set<std::string>{"Input Title.txt", std::string(251, 'r') + ".txt"}));
}

TEST_F(EditorSave, TheSaveWaitsOneTurnAndRunsOnlyThePendingSave) {
  launch();
  typeInDocument("text");
  ASSERT_TRUE(h().tap("SaveBt"));
  editor()->SaveViewSaveBt_(editor()->SaveViewSaveBt.get());
  EXPECT_EQ(Global::pendingAdAction, u"btnsave");
  EXPECT_EQ(entries(), std::set<std::string>{});
  h().wait(0);
  EXPECT_EQ(entries(), std::set<std::string>{"Input Title.txt"});
  EXPECT_TRUE(logged("btnsave Click"));

  Global::pendingAdAction = u"other";
  const auto beneath = h().top<MyCreationViewController>();
  h().clearConsole();
  // The first editor still holds its sheet and text beneath the library.
  auto first =
      std::dynamic_pointer_cast<TextEditViewController>(beneath->navigationController()->viewControllers().front());
  ASSERT_NE(first, nullptr);
  first->continueAfterInterstitial();
  EXPECT_EQ(h().console(), std::vector<std::string>{"default"});
  EXPECT_EQ(entries(), std::set<std::string>{"Input Title.txt"});
}

// A save that stores nothing, the way a user meets it: the editor stays with
// the alert over it, OK gives it back, and the next editor (Menu, Note Edit)
// still finds the unsaved text. Documents in place of which a plain file
// stands refuses every write, also to root, for whom permissions don't.
TEST_F(EditorSave, WhenNothingIsStoredTheUnsavedTextReachesTheNextEditor) {
  struct Case {
    const char* what;
    const char* opened;     // selectedFileName
    const char* name;       // typed into the save sheet; none keeps the prefilled name
    bool documentsIsAFile;  // replaced once the editor has loaded
    const char* message;    // the alert's text
  };
  const Case cases[] = {
      {"a new document", nullptr, nullptr, true, "The folder \u201CInput Title.txt\u201D doesn\u2019t exist."},
      {"an overwrite", "Note.txt", nullptr, true, "The folder \u201CNote.txt\u201D doesn\u2019t exist."},
      {"a rename onto a taken name", "Note.txt", "Idea", false,
       "\u201CNote.txt\u201D couldn\u2019t be moved to \u201CDocuments\u201D because an item with the same name "
       "already exists."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    launch();
    put("Note.txt");
    put("Idea.txt");
    if (c.opened) open(c.opened);
    typeInDocument(" kept");
    const std::string text = documentText();
    if (c.documentsIsAFile) {
      fs::rename(h().documentsPath(), h().home() + "/Documents.away");
      std::ofstream(h().documentsPath()) << "not a folder";
    }
    const auto saving = editor();
    const auto screens = saving->navigationController()->viewControllers().size();
    h().clearConsole();
    saveAs(c.name);
    EXPECT_FALSE(logged("Attributes saved successfully.")) << h().consoleText();
    EXPECT_EQ(saving->navigationController()->viewControllers().size(), screens);
    ASSERT_NO_FATAL_FAILURE(expectCouldNotSave(saving, c.message));
    EXPECT_EQ(documentText(), text);
    // A rename leaves the sheet open, as its rule always did: another name
    // can be typed at once, or the sheet closed.
    EXPECT_EQ(saving->SaveViewBack->isHidden(), c.name == nullptr);
    if (c.name) {
      ASSERT_TRUE(h().tap("SaveViewCrossBt"));
    }

    ASSERT_TRUE(h().tap(Target::title("Menu")));
    ASSERT_TRUE(h().tap(Target::title("Note Edit")));
    ASSERT_NE(editor(), nullptr);
    EXPECT_NE(editor(), saving);
    EXPECT_EQ(documentText(), text);
    restart();
  }
}

TEST_F(EditorSave, EveryAttributeKindComesBackFromTheFile) {
  launch();
  NSMutableAttributedString text(u"font bold colour grey system back under double strike para link");
  // Every range covers exactly one word, and the word says what is put on it. The next range
  // starts one past the space: "colour" is at 10 with length 6, so "grey" starts at 17.
  auto add = [&](NSInteger from, NSInteger length, NSAttributedStringKey key, const NSAttributeValue& value) {
    text.addAttribute(key, value, {from, length});
  };
  add(0, 4, NSFontAttributeName, *UIFont::fontWithName(u"Helvetica", 17));
  add(5, 4, NSFontAttributeName, UIFont::boldSystemFontOfSize(22));
  // Colours come in three forms, red-green-blue, white with alpha, and a system colour, and each
  // has to come back equal to itself.
  add(10, 6, NSForegroundColorAttributeName, UIColor::colorWithRed(0, 0.47, 0.9, 1));
  add(17, 4, NSForegroundColorAttributeName, UIColor::colorWithWhite(0.5, 0.25));
  add(22, 6, NSForegroundColorAttributeName, UIColor::systemPinkColor());
  add(29, 4, NSBackgroundColorAttributeName, UIColor::yellowColor());
  add(34, 5, NSUnderlineStyleAttributeName, NSUnderlineStyleSingle);
  add(40, 6, NSUnderlineStyleAttributeName, NSUnderlineStyleDouble);
  add(47, 6, NSStrikethroughStyleAttributeName, NSUnderlineStyleSingle);
  NSParagraphStyle paragraph;
  paragraph.alignment = NSTextAlignment::center;
  paragraph.lineSpacing = 4;
  add(54, 4, NSParagraphStyleAttributeName, paragraph);
  add(59, 4, NSLinkAttributeName, *NSURL::URLWithString("https://example.com/a?b=1"));
  editor()->TextEditorView->setAttributedText(text.copy());
  typeInDocument("!");
  // Taken after the typed "!", so the expected text includes that character with the attributes
  // the editor gave it.
  const NSAttributedString saved = editor()->TextEditorView->attributedText();
  saveAs(nullptr);
  // The file is checked by decoding it directly and then by opening it in an editor, so a failure
  // shows whether writing or loading lost something.
  EXPECT_EQ(decode("Input Title.txt"), saved);

  const auto reopened = pushEditorFromLibrary(std::string("Input Title.txt"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->TextEditorView->attributedText(), saved);
}

// Values the reader would refuse are left out of the file, so it opens again.
TEST_F(EditorSave, AFileWithAnUnreadableValueStillOpens) {
  launch();
  NSMutableAttributedString text(u"odd values");
  // The unreadable colour covers "odd" and the unreadable paragraph style covers "values"; the
  // underline runs over both and is readable.
  text.addAttribute(NSForegroundColorAttributeName, UIColor::colorWithRed(NAN, 0, 0, 1), {0, 3});
  NSParagraphStyle paragraph;
  paragraph.lineSpacing = INFINITY;
  text.addAttribute(NSParagraphStyleAttributeName, paragraph, {4, 6});
  text.addAttribute(NSUnderlineStyleAttributeName, NSUnderlineStyleSingle, {0, 10});
  editor()->TextEditorView->setAttributedText(text.copy());
  typeInDocument("!");
  saveAs(nullptr);
  const auto loaded = decode("Input Title.txt");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->string(), u"odd values!");
  // Only the offending values are dropped. At index 5, inside "values", the paragraph style is
  // gone while the underline of the same characters remains.
  EXPECT_FALSE(loaded->attributesAtIndex(0).foregroundColor);
  EXPECT_FALSE(loaded->attributesAtIndex(5).paragraphStyle);
  EXPECT_EQ(loaded->attributesAtIndex(5).underlineStyle, NSUnderlineStyleSingle);
}

// Adds files to pick from and a way to pick them. What is imported should reach only the editor,
// so the inherited entries() must go on reporting an empty Documents.
class EditorImport : public EditorSave {
 protected:
  // Writes to the home folder and not to Documents, so the source does not show up among the
  // entries. The stream is a temporary and closes at the end of its statement, so the bytes are on
  // disk before the URL is used. Binary mode keeps them unchanged.
  NSURL file(const std::string& name, const std::string& bytes) {
    const std::string p = h().home() + "/" + name;
    std::ofstream(p, std::ios::binary) << bytes;
    return NSURL::fileURLWithPath(p);
  }
  // Calls the delegate method as the picker would, with no picker object.
  void pick(const std::vector<NSURL>& urls) { editor()->documentPicker_didPickDocumentsAtURLs_(nullptr, urls); }
};

TEST_F(EditorImport, ReadsTheTextInItsEncodingAsPlainText) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string utf8 = "h\xC3\xA9llo \xE2\x9C\x93";  // "héllo ✓"
  // The text has 7 characters, so UTF-16 takes 2 bytes of mark plus 14, and UTF-32 takes 4 plus
  // 28. These lengths are passed because the strings contain zero bytes. The UTF-32 little-endian
  // mark begins with the same two bytes as the UTF-16 one, so the longer mark has to be recognised
  // first.
  const Case cases[] = {
      {"UTF-8", utf8},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + utf8},
      {"UTF-16 little-endian", std::string("\xFF\xFEh\0\xE9\0l\0l\0o\0 \0\x13\x27", 16)},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0h\0\xE9\0l\0l\0o\0 \x27\x13", 16)},
      {"UTF-32 little-endian",
       std::string("\xFF\xFE\0\0h\0\0\0\xE9\0\0\0l\0\0\0l\0\0\0o\0\0\0 \0\0\0\x13\x27\0\0", 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    launch();
    NSAttributes bold;
    bold.font = UIFont::boldSystemFontOfSize(30);
    // Large bold text is there beforehand, so the font check below proves that the import does not
    // take over the old formatting.
    editor()->TextEditorView->setAttributedText(NSAttributedString(u"old formatted words", bold));
    const auto details = editor()->FileDescriptionLbl->text();
    const auto history = AppData::shared().textHistory;
    pick({file("picked.txt", c.bytes)});
    // The byte order mark does not become part of the text.
    EXPECT_EQ(editor()->TextEditorView->text(), u"h\u00E9llo \u2713");
    const NSAttributes first = editor()->TextEditorView->attributedText().attributesAtIndex(0);
    EXPECT_EQ(first.font, editor()->TextEditorView->font());
    EXPECT_TRUE(editor()->TextEditorPlaceHolder->isHidden());
    EXPECT_TRUE(editor()->SaveBt->isEnabled());
    EXPECT_FALSE(editor()->EditBt->isHidden());
    // No history entry, no new count, nothing stored.
    EXPECT_EQ(editor()->FileDescriptionLbl->text(), details);
    EXPECT_EQ(AppData::shared().textHistory, history);
    // The one entry is the one the editor started with.
    EXPECT_EQ(editor()->textHistory.size(), 1u);
    EXPECT_EQ(entries(), std::set<std::string>{});
    restart();
  }
}

TEST_F(EditorImport, WhatCannotBeReadChangesNothing) {
  launch();
  typeInDocument("mine");
  h().clearConsole();
  // An empty selection is not an error: nothing is logged and nothing changes.
  pick({});
  EXPECT_EQ(h().console(), std::vector<std::string>{});
  // Three ways to fail: bytes that are not valid UTF-8, since C3 must be followed by a
  // continuation byte and 28 is none, a file that does not exist, and a folder. All give the same
  // single line and leave the typed text alone.
  for (const NSURL& url : {file("bad.txt", "a\xC3\x28z"), NSURL::fileURLWithPath(h().home() + "/missing.txt"),
                           NSURL::fileURLWithPath(h().home())}) {
    SCOPED_TRACE(url.path());
    h().clearConsole();
    pick({url});
    EXPECT_EQ(h().console(), std::vector<std::string>{"Error: Unable to read file contents."});
    EXPECT_EQ(documentText(), "mine");
  }
  // Only the first URL is read.
  pick({file("first.txt", "first"), file("second.txt", "second")});
  EXPECT_EQ(documentText(), "first");
}

// The whole road on the device: write, save under the prefilled name, the
// library lists the file with its date; open it again, save it under another
// name; both files are keyed archives for our reader and for plistlib.
TEST_F(EditorSave, OnTheDeviceAFileIsSavedListedReopenedAndSavedAgain) {
  launch();
  typeInDocument("first words");
  saveAs(nullptr);
  auto library = h().top<MyCreationViewController>();
  ASSERT_NE(library, nullptr);
  ASSERT_EQ(library->fileList.size(), 1u);
  auto cell = std::dynamic_pointer_cast<MycreationTableViewCell>(
      library->FileListTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_NE(cell, nullptr);
  // The list shows the full file name with its extension, unlike the title in the editor.
  EXPECT_EQ(cell->FileName->text(), NSString(u"Input Title.txt"));
  const auto date = library->formatFileDate(library->fileList[0].date.description());
  ASSERT_TRUE(date);
  EXPECT_EQ(cell->FileDescriptionLbl->text(), date);

  const auto reopened = pushEditorFromLibrary(std::string("Input Title.txt"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(documentText(), "first words");
  // The count is made from the loaded text, and the date is the one shown in the library row.
  EXPECT_EQ(labelText(reopened->FileDescriptionLbl), pw::toUTF8(*date) + " | 2 words");
  typeInDocument(" and more");
  saveAs("Second");
  library = h().top<MyCreationViewController>();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->fileList.size(), 2u);
  // A file opened as "Input Title.txt" is not renamed by a new name in the sheet, as "Note.txt"
  // would be. Both files stay, and the first keeps its old text.
  EXPECT_EQ(entries(), (std::set<std::string>{"Input Title.txt", "Second.txt"}));
  EXPECT_EQ(decode("Input Title.txt")->string(), u"first words");
  EXPECT_EQ(decode("Second.txt")->string(), u"first words and more");
  // Reads the first 8 bytes, which in a binary property list are its signature and version.
  std::ifstream bytes(path("Second.txt"), std::ios::binary);
  std::string head(8, '\0');
  bytes.read(head.data(), 8);
  EXPECT_EQ(head, "bplist00");

  // The remaining check needs an outside reader. Without python3 or its plistlib the test is
  // marked as skipped, but the checks above have already run.
  if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const std::string script = std::string(PENWICK_TEST_DATA_DIR) + "/../support/keyed_archive_check.py";
  std::string out;
  {
    // Error output is merged into the same stream, so a failing script explains itself in the test
    // message. The pointer closes the pipe with pclose at the end of the block.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen(("python3 '" + script + "' '" + path("Second.txt") + "' 2>&1").c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe.get())) out.append(buf, n);
  }
  std::string hex;
  // The script prints the text as hex digits, so "first" begins 66 69 72. The bytes are taken as
  // unsigned, because a negative char would print as more than two digits; the buffer holds two
  // digits and the terminator.
  for (unsigned char ch : std::string("first words and more")) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", ch);
    hex += two;
  }
  // The line break belongs to the comparison: without it, a longer text that merely begins with
  // the expected one would pass.
  EXPECT_EQ(out.rfind("text " + hex + "\n", 0), 0u) << out;
}

}  // namespace
}  // namespace pw::test
