// Undo and redo over the editor's two histories (the screen's and AppData's):
// which rule decides the text and the buttons, and their console lines. The
// push rule itself is tested with the other text rules (text_helpers_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

struct Buttons {
  bool undo = false;
  bool redo = false;
  friend bool operator==(const Buttons&, const Buttons&) = default;
};

std::ostream& operator<<(std::ostream& os, const Buttons& b) {
  return os << "{undo " << (b.undo ? "on" : "off") << ", redo " << (b.redo ? "on" : "off") << "}";
}

std::vector<std::string> texts(const std::vector<NSAttributedString>& history) {
  std::vector<std::string> out;
  for (const auto& s : history) out.push_back(pw::toUTF8(s.string()));
  return out;
}

class EditorHistory : public EditorTest {
 protected:
  Buttons buttons() { return {editor()->UndoBt->isEnabled(), editor()->RedoBt->isEnabled()}; }
  // The actions as the storyboard sends them (also while a button is off).
  void undo() { ASSERT_TRUE(pw::sendAction(editor(), "UndoBt:", editor()->UndoBt.get())); }
  void redo() { ASSERT_TRUE(pw::sendAction(editor(), "RedoBt:", editor()->RedoBt.get())); }
};

TEST_F(EditorHistory, TwoLettersThenUndoInAFreshEditor) {
  launch();
  typeInDocument("a");
  typeInDocument("b");
  EXPECT_EQ(texts(editor()->textHistory), (std::vector<std::string>{"", "a", "ab"}));
  EXPECT_EQ(editor()->currentIndex, 2);
  EXPECT_EQ(editor()->textHistorycount, 3);
  EXPECT_EQ(texts(AppData::shared().textHistory), (std::vector<std::string>{"", "a", "ab"}));
  EXPECT_EQ(AppData::shared().textHistorycount, 3);
  EXPECT_EQ(buttons(), (Buttons{true, false}));

  ASSERT_TRUE(h().tap("UndoBt"));
  EXPECT_EQ(documentText(), "a");
  EXPECT_EQ(buttons(), (Buttons{true, true}));
  EXPECT_EQ(editor()->currentIndex, 1);
  EXPECT_EQ(AppData::shared().currentIndex, 1);
  // Undo moves the indices only; it neither pushes nor captures the text.
  EXPECT_EQ(editor()->textHistory.size(), 3u);
  EXPECT_EQ(pw::toUTF8(AppData::shared().textViewText->string()), "ab");

  ASSERT_TRUE(h().tap("RedoBt"));
  EXPECT_EQ(documentText(), "ab");
  EXPECT_EQ(buttons(), (Buttons{true, false}));
}

TEST_F(EditorHistory, UndoAndRedoWriteTheirConsoleLines) {
  launch();
  typeInDocument("a");
  h().clearConsole();
  undo();
  redo();
  EXPECT_EQ(h().console(), (std::vector<std::string>{"UndoCall", "TextHistory.count:-2", "textHistorycount:-1",
                                                     "RedoCall", "TextHistory.count:-2", "textHistorycount:-2"}));
}

TEST_F(EditorHistory, UndoAtTheStartChangesNothingButStillLogsAndRecounts) {
  launch();
  editor()->FileDescriptionLbl->setText(u"stale");
  h().clearConsole();
  undo();
  EXPECT_EQ(documentText(), "");
  EXPECT_EQ(buttons(), (Buttons{false, false}));
  EXPECT_EQ(h().console(), (std::vector<std::string>{"UndoCall", "TextHistory.count:-1", "textHistorycount:-0"}));
  // The statistics ran again.
  EXPECT_EQ(labelText(editor()->FileDescriptionLbl), pw::toUTF8(editor()->DateTimeMonth) + " | 0 words");
}

TEST_F(EditorHistory, AChangeThatLeavesTheTextEqualPushesNothing) {
  launch();
  typeInDocument("a");
  typeInDocument("b");
  undo();
  const Buttons before = buttons();
  editor()->AlertView->setHidden(false);
  // Typing "a" over the selected "a": a change event whose text equals the
  // current entry of both histories.
  ASSERT_TRUE(h().select(0, 1));
  typeInDocument("a");
  EXPECT_TRUE(editor()->AlertView->isHidden());  // the change was handled
  EXPECT_EQ(editor()->textHistory.size(), 3u);
  EXPECT_EQ(AppData::shared().textHistory.size(), 3u);
  EXPECT_EQ(editor()->currentIndex, 1);
  EXPECT_EQ(buttons(), before);
}

// A change event that pushes nothing after two undos sets the counter to
// the number of entries; the redos after it keep it there.
TEST_F(EditorHistory, TheCounterNeverPassesTheNumberOfEntries) {
  launch();
  typeInDocument("a");
  typeInDocument("b");
  typeInDocument("c");
  undo();
  undo();
  ASSERT_TRUE(h().select(0, 1));
  typeInDocument("a");
  h().clearConsole();
  redo();
  redo();
  EXPECT_EQ(documentText(), "abc");
  EXPECT_EQ(h().console(), (std::vector<std::string>{"RedoCall", "TextHistory.count:-4", "textHistorycount:-4",
                                                     "RedoCall", "TextHistory.count:-4", "textHistorycount:-4"}));
  EXPECT_LE(AppData::shared().textHistorycount, static_cast<NSInteger>(AppData::shared().textHistory.size()));
}

TEST_F(EditorHistory, AChangeAfterUndoDropsTheUndoneEntries) {
  launch();
  typeInDocument("a");
  typeInDocument("b");
  undo();
  typeInDocument("c");
  EXPECT_EQ(texts(editor()->textHistory), (std::vector<std::string>{"", "a", "ac"}));
  EXPECT_EQ(texts(AppData::shared().textHistory), (std::vector<std::string>{"", "a", "ac"}));
  EXPECT_EQ(buttons(), (Buttons{true, false}));
}

// A restored editor: editor A typed "ab"; editor B takes over AppData, whose
// history also got B's initial (empty) text, and whose Redo stops two
// entries short of the end.
class RestoredEditorHistory : public EditorHistory {
 protected:
  void SetUp() override {
    EditorHistory::SetUp();
    launch();
    typeInDocument("a");
    typeInDocument("b");
    pushEditor();
  }
};

TEST_F(RestoredEditorHistory, TakesOverTheSharedHistoryWithTheSharedButtonRule) {
  EXPECT_EQ(texts(editor()->textHistory), (std::vector<std::string>{"", "a", "ab", ""}));
  EXPECT_EQ(editor()->currentIndex, 2);
  EXPECT_EQ(AppData::shared().TextHistoryCountSubtract, 2);
  EXPECT_EQ(documentText(), "ab");
  // Redo is off: the shared rule, applied by the restore, stops two entries
  // short of the end (2 < 4 - 2 fails), and the entry after the last state
  // is B's initial text.
  EXPECT_EQ(buttons(), (Buttons{true, false}));
}

// Each row: the operations after the restore, then the text and buttons, and
// which history's step decided them.
TEST_F(RestoredEditorHistory, WhichRuleDecidesTheTextAndTheButtons) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // "u" undo, "r" redo, other: typed text
    std::string text;
    Buttons buttons;
  };
  const std::vector<Case> cases = {
      // Both steps taken: AppData's entry and rule.
      {"undo", {"u"}, "a", {true, true}},
      // AppData's step taken last: its rule keeps Redo off short of the end.
      {"undo then redo", {"u", "r"}, "ab", {true, false}},
      // At the last state neither step is taken: the entry after it is B's
      // initial empty text, which Redo never shows.
      {"redo at the last state", {"r"}, "ab", {true, false}},
      // A change pushes both; AppData's rule decides (3 < 4 - 2 fails).
      {"change", {"c"}, "abc", {true, false}},
      // One change and one undo: Redo stays off in a restored editor.
      {"change then undo", {"c", "u"}, "ab", {true, false}},
  };
  const auto screenHistory = editor()->textHistory;
  const NSInteger screenIndex = editor()->currentIndex;
  const NSInteger screenSeeds = editor()->seedsAtEnd;
  const auto sharedHistory = AppData::shared().textHistory;
  const NSInteger sharedIndex = AppData::shared().currentIndex;
  const NSInteger sharedSeeds = AppData::shared().seedsAtEnd;
  const auto startText = editor()->TextEditorView->attributedText();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editor()->textHistory = screenHistory;
    editor()->currentIndex = screenIndex;
    editor()->seedsAtEnd = screenSeeds;
    AppData::shared().textHistory = sharedHistory;
    AppData::shared().currentIndex = sharedIndex;
    AppData::shared().seedsAtEnd = sharedSeeds;
    editor()->TextEditorView->setAttributedText(startText);
    for (const auto& step : c.steps) {
      if (step == "u")
        undo();
      else if (step == "r")
        redo();
      else
        typeInDocument(step);
    }
    EXPECT_EQ(documentText(), c.text);
    EXPECT_EQ(buttons(), c.buttons);
  }
}

TEST_F(RestoredEditorHistory, UndoDoesNotChangeWhatTheNextEditorRestores) {
  undo();
  EXPECT_EQ(documentText(), "a");
  pushEditor();
  EXPECT_EQ(documentText(), "ab");
}

TEST_F(EditorHistory, ResetKeepsTheButtonsAndRestoresTheDefaults) {
  launch();
  typeInDocument("a");
  AppData::shared().TextHistoryCountSubtract = 3;
  AppData::shared().reset();
  const AppData& shared = AppData::shared();
  EXPECT_EQ(shared.UndoBt, editor()->UndoBt.get());
  EXPECT_EQ(shared.RedoBt, editor()->RedoBt.get());
  EXPECT_EQ(shared.TextHistoryCountSubtract, 1);
  EXPECT_EQ(shared.currentIndex, 0);
  EXPECT_TRUE(shared.textHistory.empty());
  EXPECT_FALSE(shared.textViewText.has_value());
  EXPECT_EQ(shared.textsizeselected, 14);
  EXPECT_EQ(shared.selectedColorIndex, 0);
  EXPECT_FALSE(shared.SelectedFontIndex.has_value());
  EXPECT_TRUE(shared.RemoveStyleBTIsSelected);
  EXPECT_FALSE(shared.BoldBTIsSelected || shared.ItalicBTIsSelected || shared.UnderLineBTIsSelected ||
               shared.StrikeBTIsSelected);
}

// An editor left under the library after a save reset AppData: its shared
// history is empty, so a push finds no entry at the index.
TEST_F(EditorHistory, AChangeInAnEditorWhoseSharedHistoryWasResetStartsItAgain) {
  launch();
  typeInDocument("a");
  AppData::shared().reset();
  // Signed arithmetic: with no entries, Redo's limit is -1 and the index 0
  // is not below it.
  redo();
  EXPECT_EQ(AppData::shared().currentIndex, 0);
  EXPECT_FALSE(editor()->RedoBt->isEnabled());

  typeInDocument("b");
  EXPECT_EQ(texts(AppData::shared().textHistory), (std::vector<std::string>{"ab"}));
  EXPECT_EQ(AppData::shared().currentIndex, 0);
  EXPECT_EQ(buttons(), (Buttons{false, false}));
  typeInDocument("c");
  EXPECT_EQ(texts(AppData::shared().textHistory), (std::vector<std::string>{"ab", "abc"}));
  EXPECT_EQ(AppData::shared().currentIndex, 1);
}

}  // namespace
}  // namespace pw::test
