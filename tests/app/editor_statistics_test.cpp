// Word and character counts, the details line under the title, and the
// content rule that sets the Save button, the Edit button and the
// placeholder after each change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

// Puts text into the launched editor and checks what the screen derives from it: the counts, the
// details line, the Save and Edit buttons and the placeholder. Text arrives either by setText with
// an explicit updateStatistics, or by typeInDocument, after which the screen must have refreshed
// itself. Tests that need an editor opened on a file push one and set its fields in the callback.
// The content cases share one launched app, so they reset the shared state before each push.
class EditorStatistics : public EditorTest {};

TEST_F(EditorStatistics, CountsWordsAtSpacesOnlyAndCharactersAsGraphemes) {
  struct Case {
    const char* name;
    std::string text;
    int words;
    int characters;
  };
  // Only the plain space separates words, and runs of it make no empty ones: "one two\nthree four"
  // splits into "one", "two\nthree" and "four", hence 3. The character count includes blanks and
  // line breaks, here 3+1+3+1+5+1+4 = 18.
  const std::vector<Case> cases = {
      {"empty", "", 0, 0},
      {"spaces around and between", "  two   words ", 2, 14},
      {"a line break joins the words beside it", "one two\nthree four", 3, 18},
      {"a tab joins", "a\tb", 1, 3},
      {"a no-break space joins", "a\u00A0b", 1, 3},
      {"combining accent", "e\u0301", 1, 1},
      {"CR LF is one character", "a\r\nb", 1, 3},
      {"a flag is one character", "\U0001F1EB\U0001F1F7 x", 2, 3},
  };
  launch();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editor()->TextEditorView->setText(pw::fromUTF8(c.text));
    editor()->updateStatistics();
    EXPECT_EQ(labelText(editor()->StatisticsViewWordCount), std::to_string(c.words));
    EXPECT_EQ(labelText(editor()->StatisticsViewCharCount), std::to_string(c.characters));
    EXPECT_EQ(editor()->wordsCount, c.words);
    // No file date is set on this editor, so the line starts with its own DateTimeMonth.
    EXPECT_EQ(labelText(editor()->FileDescriptionLbl),
              pw::toUTF8(editor()->DateTimeMonth) + " | " + std::to_string(c.words) + " words");
  }
}

TEST_F(EditorStatistics, TypingRewritesTheDetailsLineWithoutASingularForm) {
  launch();
  typeInDocument("hello");
  EXPECT_EQ(labelText(editor()->FileDescriptionLbl), pw::toUTF8(editor()->DateTimeMonth) + " | 1 words");
  typeInDocument(" world");
  EXPECT_EQ(labelText(editor()->FileDescriptionLbl), pw::toUTF8(editor()->DateTimeMonth) + " | 2 words");
}

TEST_F(EditorStatistics, TheDetailsLineStartsWithTheFileDateWhenOneIsGiven) {
  launch();
  // The details line is already built when pushEditor returns, so the file fields have to go in
  // through its callback.
  pushEditor([](TextEditViewController& e) {
    e.selectedFileName = u"notes.txt";
    e.selectedFileDateTime = u"March 03, 10:15 Fri";
    e.textornot = 1;
  });
  EXPECT_EQ(labelText(editor()->FileDescriptionLbl), "March 03, 10:15 Fri | 0 words");
  typeInDocument("a b");
  EXPECT_EQ(labelText(editor()->FileDescriptionLbl), "March 03, 10:15 Fri | 2 words");
}

struct ContentState {
  bool saveEnabled;
  bool editHidden;
  bool placeholderHidden;
  friend bool operator==(const ContentState&, const ContentState&) = default;
};

// Lets a failed comparison print the three flags by name; it has to stay in the namespace of
// ContentState for the test library to find it.
std::ostream& operator<<(std::ostream& os, const ContentState& s) {
  return os << "{save " << s.saveEnabled << ", edit hidden " << s.editHidden << ", placeholder hidden "
            << s.placeholderHidden << "}";
}

TEST_F(EditorStatistics, ContentStateAfterAChange) {
  struct Case {
    const char* name;
    NSInteger textornot;
    std::string typed;
    int deletes;
    ContentState state;
  };
  // The two states are exact opposites, so the three flags must switch together.
  const ContentState content{true, false, true};
  const ContentState none{false, true, false};
  // Spaces, tabs and the ideographic space do not count as content, but a line break does. With
  // textornot 1 the text no longer matters: "ab" with two deletes leaves an empty document and
  // still expects the content state.
  const std::vector<Case> cases = {
      {"a letter", 0, "a", 0, content},
      {"spaces and tabs only", 0, " \t  ", 0, none},
      {"an ideographic space only", 0, "\u3000", 0, none},
      {"a line break counts as content", 0, "\n", 0, content},
      {"an emoji between spaces", 0, " \U0001F600 ", 0, content},
      {"everything deleted", 0, "ab", 2, none},
      {"opened on a file: everything deleted", 1, "ab", 2, content},
      {"opened on a file: blanks", 1, "  ", 0, content},
  };
  launch();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new editor takes its text from AppData, so what the previous row typed must be gone before
    // the next push.
    resetSharedEditorState();
    pushEditor([&](TextEditViewController& e) { e.textornot = c.textornot; });
    typeInDocument(c.typed);
    if (c.deletes > 0) {
      ASSERT_TRUE(h().deleteBackward(c.deletes));
    }
    const auto& e = *editor();
    EXPECT_EQ((ContentState{e.SaveBt->isEnabled(), e.EditBt->isHidden(), e.TextEditorPlaceHolder->isHidden()}),
              c.state);
  }
}

TEST_F(EditorStatistics, TypingClosesTheAlertTheStatisticsAndTheSearchBarButUndoDoesNot) {
  launch();
  auto showAll = [&] {
    for (UIView* v :
         {editor()->AlertView.get().get(), editor()->StatisticsView.get().get(), editor()->SearchView.get().get()}) {
      v->setHidden(false);
    }
  };
  showAll();
  typeInDocument("a");
  EXPECT_TRUE(editor()->AlertView->isHidden());
  EXPECT_TRUE(editor()->StatisticsView->isHidden());
  EXPECT_TRUE(editor()->SearchView->isHidden());

  // Typing has just hidden all three views, so they must be shown again for the undo half to prove
  // anything.
  showAll();
  // Undo removes the "a" and redo brings it back: the text changes twice and the views still stay
  // open.
  ASSERT_TRUE(h().tap("UndoBt"));
  ASSERT_TRUE(h().tap("RedoBt"));
  EXPECT_FALSE(editor()->AlertView->isHidden());
  EXPECT_FALSE(editor()->StatisticsView->isHidden());
  EXPECT_FALSE(editor()->SearchView->isHidden());
}

TEST_F(EditorStatistics, UndoReappliesTheContentRule) {
  launch();
  typeInDocument("a");
  ASSERT_TRUE(h().tap("UndoBt"));
  EXPECT_FALSE(editor()->SaveBt->isEnabled());
  EXPECT_TRUE(editor()->EditBt->isHidden());
  EXPECT_FALSE(editor()->TextEditorPlaceHolder->isHidden());
  // The count has to follow the undo as well, back from 1 to 0.
  EXPECT_EQ(labelText(editor()->StatisticsViewCharCount), "0");
}

}  // namespace
}  // namespace pw::test
