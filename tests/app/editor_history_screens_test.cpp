// Undo and redo as the user meets them across screens: a saved file opened
// from the library while unsaved text waits in AppData, new documents after
// a file was open, and editors that restore the unsaved text. Every walk is
// a device script over the real screens (side menu, library, read view).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Foundation/NSKeyedUnarchiver.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

class HistoryAcrossScreens : public EditorTest {
 protected:
  void run(const std::string& lines) {
    const HarnessResult r = h().script(lines);
    ASSERT_TRUE(r) << r.reason;
  }
  // The library from the side menu. On the library itself the header's own
  // "My Creation" label comes first, so the side menu's row is the last match.
  void openLibrary() {
    run("tap \"Menu\"");
    const auto matches = static_cast<int>(h().resolve(Target::title("My Creation")).size());
    ASSERT_GE(matches, 1);
    ASSERT_TRUE(h().tap(Target::title("My Creation", matches)));
  }
  // Saves the document typed so far under `name` from the save sheet.
  void saveAs(const std::string& name) {
    run("tap SaveBt");
    const auto typed = editor()->SaveFileTextField->text().value_or(u"").size();
    if (typed) {
      ASSERT_TRUE(h().deleteBackward(static_cast<int>(typed)));
    }
    run("type \"" + name + "\"\ntap SaveViewSaveBt");
  }
  // The text a document file holds.
  std::optional<std::string> fileText(const std::string& name) {
    auto data = NSData::dataWithContentsOfURL(NSURL::fileURLWithPath(h().documentsPath() + "/" + name));
    if (!data) return std::nullopt;
    auto decoded = NSKeyedUnarchiver::unarchivedObjectOfClasses(pw::attributedStringArchiveClasses(), *data);
    if (const auto* text = std::get_if<NSAttributedString>(&decoded)) return pw::toUTF8(text->string());
    return std::nullopt;
  }
  // The console lines of the undo and redo steps since the last clear.
  std::vector<std::string> stepLines() {
    std::vector<std::string> out;
    for (const auto& line : h().console()) {
      if (line.rfind("UndoCall", 0) == 0 || line.rfind("RedoCall", 0) == 0 ||
          line.rfind("TextHistory.count:-", 0) == 0 || line.rfind("textHistorycount:-", 0) == 0) {
        out.push_back(line);
      }
    }
    return out;
  }
  // "Hello" saved as Note.txt, then the library lists it.
  void saveHelloAsNote() {
    launch();
    run("focus TextEditorView\ntype \"Hello\"");
    saveAs("Note");
    ASSERT_EQ(fileText("Note.txt"), "Hello");
  }
};

// An editor opened on a file over other unsaved text: Undo goes back to the
// file's text, never to the other document, and Save writes what it shows.
TEST_F(HistoryAcrossScreens, UndoInAFileOpenedOverUnsavedTextStaysInThatFile) {
  saveHelloAsNote();
  run("tap \"Menu\"\ntap \"Note Edit\"\nfocus TextEditorView\ntype \"x y z\"");
  openLibrary();
  run("tap \"Note.txt\"\ntap ReadViewEditBt");
  EXPECT_EQ(documentText(), "Hello");
  EXPECT_FALSE(editor()->UndoBt->isEnabled());
  run("focus TextEditorView\ntype \"!\"");
  h().clearConsole();
  run("tap UndoBt");
  EXPECT_EQ(documentText(), "Hello");
  EXPECT_EQ(stepLines(), (std::vector<std::string>{"UndoCall", "TextHistory.count:-2", "textHistorycount:-1"}));
  // Nothing before the file's text to go back to.
  EXPECT_FALSE(editor()->UndoBt->isEnabled());
  ASSERT_TRUE(pw::sendAction(editor(), "UndoBt:", editor()->UndoBt.get()));
  EXPECT_EQ(documentText(), "Hello");
  saveAs("Note");
  EXPECT_EQ(fileText("Note.txt"), "Hello");
}

// Opening a file and leaving it untouched (Undo and Redo pressed there, no
// typing) keeps the unsaved text and its history for the next editor, whose
// Undo and Redo show only states of that text.
TEST_F(HistoryAcrossScreens, AFileLeftUntouchedKeepsTheUnsavedTextAndItsHistory) {
  saveHelloAsNote();
  run("tap \"Menu\"\ntap \"Note Edit\"\nfocus TextEditorView\ntype \"x y z\"");
  openLibrary();
  run("tap \"Note.txt\"\ntap ReadViewEditBt");
  // In the file's editor the buttons are off, and a sent Undo or Redo keeps
  // the file's text.
  EXPECT_FALSE(editor()->UndoBt->isEnabled());
  EXPECT_FALSE(editor()->RedoBt->isEnabled());
  ASSERT_TRUE(pw::sendAction(editor(), "UndoBt:", editor()->UndoBt.get()));
  ASSERT_TRUE(pw::sendAction(editor(), "RedoBt:", editor()->RedoBt.get()));
  EXPECT_EQ(documentText(), "Hello");

  run("tap \"Menu\"\ntap \"Note Edit\"");
  EXPECT_EQ(documentText(), "x y z");
  EXPECT_FALSE(editor()->RedoBt->isEnabled());
  h().clearConsole();
  run("tap UndoBt");
  EXPECT_EQ(documentText(), "");
  run("tap RedoBt");
  EXPECT_EQ(documentText(), "x y z");
  EXPECT_FALSE(editor()->RedoBt->isEnabled());
  ASSERT_TRUE(pw::sendAction(editor(), "RedoBt:", editor()->RedoBt.get()));
  EXPECT_EQ(documentText(), "x y z");
  EXPECT_TRUE(editor()->SaveBt->isEnabled());
  // The history holds the empty start, "x y z" and the two editors' initial
  // texts; the counter stays within it.
  EXPECT_EQ(stepLines(), (std::vector<std::string>{"UndoCall", "TextHistory.count:-4", "textHistorycount:-1",
                                                   "RedoCall", "TextHistory.count:-4", "textHistorycount:-2",
                                                   "RedoCall", "TextHistory.count:-4", "textHistorycount:-2"}));
}

// A new document after a file was open with nothing unsaved: its Undo goes
// back to its own empty start, not to the file's text.
TEST_F(HistoryAcrossScreens, ANewDocumentAfterAFileUndoesToItsOwnStart) {
  saveHelloAsNote();
  openLibrary();
  run("tap \"Note.txt\"\ntap ReadViewEditBt");
  EXPECT_EQ(documentText(), "Hello");
  run("tap \"Menu\"\ntap \"Note Edit\"\nfocus TextEditorView\ntype \"k\"\ntap UndoBt");
  EXPECT_EQ(documentText(), "");
  EXPECT_FALSE(editor()->SaveBt->isEnabled());
  run("tap RedoBt");
  EXPECT_EQ(documentText(), "k");
}

// An editor that restored the unsaved text: Redo stops at the last state of
// that text, never showing the empty text its own load (or another
// editor's) appended, and the printed counter never passes the history's
// size. Each row: the steps after typing "x" and moving to "Note Edit".
TEST_F(HistoryAcrossScreens, RedoInARestoredEditorStopsAtTheLastState) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;     // "undo", "redo" or a device command
    std::vector<std::string> counters;  // the "textHistorycount:-" lines, in order
  };
  const std::vector<Case> cases = {
      {"edit, done, undo, redo, redo",
       {"tap EditBt", "tap \"Done\"", "undo", "redo", "redo"},
       {"textHistorycount:-2", "textHistorycount:-3", "textHistorycount:-3"}},
      {"undo, redo, redo",
       {"undo", "redo", "redo"},
       {"textHistorycount:-1", "textHistorycount:-2", "textHistorycount:-2"}},
      {"redo at once", {"redo"}, {"textHistorycount:-2"}},
      {"through a second restoring editor",
       {"tap \"Menu\"", "tap \"Note Edit\"", "undo", "redo", "redo", "redo"},
       {"textHistorycount:-1", "textHistorycount:-2", "textHistorycount:-2", "textHistorycount:-2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    launch();
    run("focus TextEditorView\ntype \"x\"\ntap \"Menu\"\ntap \"Note Edit\"");
    ASSERT_EQ(documentText(), "x");
    h().clearConsole();
    for (const auto& step : c.steps) {
      if (step == "undo" || step == "redo") {
        // The user's tap; while the button is off, the action itself, as
        // the button would send it, must not move either.
        const auto& button = step == "undo" ? editor()->UndoBt : editor()->RedoBt;
        if (button->isEnabled()) {
          run(step == "undo" ? "tap UndoBt" : "tap RedoBt");
        } else {
          ASSERT_TRUE(pw::sendAction(editor(), step == "undo" ? "UndoBt:" : "RedoBt:", button.get()));
        }
      } else {
        run(step);
      }
    }
    EXPECT_EQ(documentText(), "x");
    EXPECT_TRUE(editor()->SaveBt->isEnabled());
    EXPECT_FALSE(editor()->RedoBt->isEnabled());
    std::vector<std::string> counters;
    for (const auto& line : stepLines()) {
      if (line.rfind("textHistorycount:-", 0) == 0) counters.push_back(line);
    }
    EXPECT_EQ(counters, c.counters);
    h_.reset();
    resetSharedEditorState();
  }
}

}  // namespace
}  // namespace pw::test
