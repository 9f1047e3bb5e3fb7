// An editor opened on a saved document: the file's text over whatever the
// set-up restored, the details line, and the two loads' console lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Foundation/NSKeyedArchiver.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

// Each test calls launch() first, then puts a file in the device's documents folder, pushes an
// editor that names it, and reads the result from the views, AppData and the console.
class EditorLoad : public EditorTest {
 protected:
  // Call this before open() with the same name, since the tests read the loaded text right after
  // the push. A failed ASSERT leaves only this helper; the calling test runs on.
  void writeDocument(const std::string& name, const NSAttributedString& text) {
    std::filesystem::create_directories(h().documentsPath());
    auto data = NSKeyedArchiver::archivedDataWithRootObject(text, false);
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->writeToURL(NSURL::fileURLWithPath(h().documentsPath() + "/" + name), true));
  }
  Ref<TextEditViewController> open(const std::string& name) {
    // The fields are set through the callback, not on the returned editor, because the load has
    // already run by the time pushEditor returns.
    return pushEditor([&](TextEditViewController& e) {
      e.selectedFileName = pw::fromUTF8(name);
      e.selectedFileDateTime = u"May 05, 09:30 Tue";
      e.textornot = 1;
    });
  }
  long count(const std::string& line) { return std::count(h().console().begin(), h().console().end(), line); }
};

TEST_F(EditorLoad, ShowsTheFilesTextAndItsCount) {
  launch();
  NSAttributes bold;
  bold.font = UIFont::boldSystemFontOfSize(20);
  const NSAttributedString saved(u"three saved words", bold);
  writeDocument("notes.txt", saved);
  // Drops the lines of launch(), so the count below covers this editor's loads alone.
  h().clearConsole();
  open("notes.txt");
  // Compares attributes as well as characters, so the bold 20-point font must survive the archive
  // too.
  EXPECT_EQ(editor()->TextEditorView->attributedText(), saved);
  EXPECT_FALSE(editor()->EditBt->isHidden());
  EXPECT_TRUE(editor()->SaveBt->isEnabled());
  EXPECT_EQ(labelText(editor()->FileDescriptionLbl), "May 05, 09:30 Tue | 3 words");
  EXPECT_EQ(labelText(editor()->FileNameLbl), "notes");
  // One line from each of the two loads.
  EXPECT_EQ(count("Attributes loaded successfully."), 2);
}

TEST_F(EditorLoad, TheLoadedTextIsWhereTheFirstUndoReturns) {
  launch();
  writeDocument("notes.txt", NSAttributedString(u"saved"));
  open("notes.txt");
  EXPECT_FALSE(editor()->UndoBt->isEnabled());
  typeInDocument("!");
  ASSERT_TRUE(h().tap("UndoBt"));
  EXPECT_EQ(documentText(), "saved");
  // Nothing before the file's text to go back to.
  EXPECT_FALSE(editor()->UndoBt->isEnabled());
  // Undo moves an index and removes nothing, so both histories still hold the undone entry as
  // well.
  EXPECT_EQ(editor()->textHistory, AppData::shared().textHistory);
}

TEST_F(EditorLoad, TheFileGoesOverRestoredTextAndTheRestoredStateStays) {
  launch();
  typeInDocument("unsaved");
  AppData::shared().BoldBTIsSelected = true;
  AppData::shared().textsizeselected = 30;
  writeDocument("notes.txt", NSAttributedString(u"from the file"));
  // A copy, not a reference: opening the file adds an entry to AppData's own vector.
  const auto unsavedHistory = AppData::shared().textHistory;
  open("notes.txt");
  EXPECT_EQ(documentText(), "from the file");
  // The control states come from AppData even though its text gives way to the file's.
  EXPECT_TRUE(editor()->BoldBt->isSelected());
  EXPECT_FLOAT_EQ(editor()->TextSizeSlider->value(), 30);
  // The editor's history is the file's alone, with nothing to undo yet; the
  // unsaved text keeps its own (this load's initial text after it) for the
  // next editor.
  EXPECT_EQ(editor()->textHistory, std::vector<NSAttributedString>{editor()->TextEditorView->attributedText()});
  EXPECT_EQ(editor()->currentIndex, 0);
  EXPECT_FALSE(editor()->UndoBt->isEnabled());
  EXPECT_FALSE(editor()->RedoBt->isEnabled());
  const auto& shared = AppData::shared().textHistory;
  // Has to be an ASSERT: std::equal below reads as many entries from shared as unsavedHistory
  // holds and would run past the end of a shorter one.
  ASSERT_EQ(shared.size(), unsavedHistory.size() + 1);
  EXPECT_TRUE(std::equal(unsavedHistory.begin(), unsavedHistory.end(), shared.begin()));
  EXPECT_EQ(pw::toUTF8(AppData::shared().textViewText->string()), "unsaved");
  // The second load does not recount: the line still counts the restored text.
  EXPECT_EQ(labelText(editor()->FileDescriptionLbl), "May 05, 09:30 Tue | 1 words");
}

TEST_F(EditorLoad, UnreadableFilesLeaveTheTextAsItWasUnlessTheyHoldText) {
  launch();
  std::filesystem::create_directories(h().documentsPath());
  std::ofstream(h().documentsPath() + "/plain.txt") << "not an archive";
  writeDocument("empty.txt", NSAttributedString());
  // A valid archive whose root is a plain string, not an attributed one: it decodes without an
  // error and shows nothing.
  auto plainRoot = NSKeyedArchiver::archivedDataWithRootObject(NSString(u"a plain string"), false);
  ASSERT_TRUE(plainRoot->writeToURL(NSURL::fileURLWithPath(h().documentsPath() + "/string.txt"), true));
  // The length is given because the bytes include a zero, where a plain C string would end. 0xff
  // never occurs in UTF-8, so the plain-text reading fails too.
  std::ofstream(h().documentsPath() + "/binary.txt") << std::string("\xff\xfe\x00x", 4);
  struct Case {
    const char* file;
    bool reportsError;
    const char* shown;  // a file of UTF-8 text that is no archive shows as plain text
  };
  // The order of rows tells something: binary.txt follows plain.txt and still shows nothing, so
  // text shown by one editor does not pass to the next.
  for (const auto& c : std::vector<Case>{{"missing.txt", true, ""},
                                         {"plain.txt", true, "not an archive"},
                                         {"binary.txt", true, ""},
                                         {"../outside.txt", true, ""},
                                         {"string.txt", false, ""},
                                         {"empty.txt", false, ""}}) {
    SCOPED_TRACE(c.file);
    h().clearConsole();
    open(c.file);
    EXPECT_EQ(documentText(), c.shown);
    EXPECT_EQ(editor()->EditBt->isHidden(), std::string(c.shown).empty());
    // Matches the start of the line only, as what follows "Code=" depends on the failure.
    const auto errors = std::count_if(h().console().begin(), h().console().end(), [](const std::string& l) {
      return l.rfind("Error loading attributes: Error Domain=NSCocoaErrorDomain Code=", 0) == 0;
    });
    EXPECT_EQ(errors, c.reportsError ? 2 : 0);
  }
}

}  // namespace
}  // namespace pw::test
