// The editor's search bar (pattern marks and their removal) and the
// go-to-line sheet (the line selected, the refusals with their alert).
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/ColorText.h"
#include "platform/UIKit/UIAlertController.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

// The text with its background runs shown: {marked}, (clear); a run without
// a background bare, any other background ?(...).
std::string marked(const NSAttributedString& text) {
  // The comparison below is exact, so the colour and its half alpha must both equal what the
  // editor applies; another alpha would show as ?(...).
  const UIColor mark = fromHexText(u"#0078E5").colorWithAlphaComponent(0.5);
  std::string out;
  // The ranges count UTF-16 units, so each run is cut from the NSString and only then turned into
  // UTF-8. In the text a😀b the b sits at location 3, which would fall inside the emoji's bytes in
  // a UTF-8 string.
  const NSString plain = text.string();
  text.enumerateAttributesInRange({0, text.length()}, [&](const NSAttributes& attributes, NSRange range, bool*) {
    const std::string run = pw::toUTF8(plain.substr(range.location, range.length));
    if (!attributes.backgroundColor)
      out += run;
    else if (*attributes.backgroundColor == mark)
      out += "{" + run + "}";
    else if (*attributes.backgroundColor == UIColor::clearColor())
      out += "(" + run + ")";
    else
      out += "?(" + run + ")";
  });
  return out;
}

class EditorSearch : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    launch();
  }
  // Reads the view's attributed text afresh on each call, so a result saved before an action can
  // be compared with one taken after it.
  std::string document() { return marked(editor()->TextEditorView->attributedText()); }
  // Opens the bar, types the pattern into its field and taps Find.
  void search(const std::string& pattern) {
    // A failed ASSERT_ leaves only this helper, not the test that called it, so the test's own
    // expectations still run afterwards.
    ASSERT_TRUE(h().tap("SearchBt"));
    ASSERT_TRUE(editor()->SearchTextField->isFirstResponder());
    // The field may still hold the pattern of an earlier search; emptying it makes the typed
    // pattern the whole content.
    editor()->SearchTextField->setText(u"");
    if (!pattern.empty()) {
      ASSERT_TRUE(h().type(pattern));
    }
    ASSERT_TRUE(h().tap("SearchTextFeildBt"));
  }
  size_t errorLines() const {
    size_t n = 0;
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test; its bool adds 0 or 1 to the count.
    for (const auto& line : h_->console()) n += line.rfind("Error searching word: ", 0) == 0;
    return n;
  }
};

TEST_F(EditorSearch, OpeningShowsTheBarAndClosesTheOtherSheets) {
  // Both sheets are shown by hand first, so the checks that they are hidden can't pass merely
  // because they were never open.
  editor()->AlertViewBack->setHidden(false);
  editor()->GoToLineViewBack->setHidden(false);
  // The two sheets cover the footer: the button's action itself.
  editor()->SearchBt_(editor()->SearchBt);
  EXPECT_FALSE(editor()->SearchViewBack->isHidden());
  EXPECT_FALSE(editor()->SearchView->isHidden());
  EXPECT_TRUE(editor()->AlertViewBack->isHidden());
  EXPECT_TRUE(editor()->GoToLineViewBack->isHidden());
  EXPECT_TRUE(editor()->SearchTextField->isFirstResponder());
}

TEST_F(EditorSearch, MarksEveryCaseInsensitiveMatchOfTheRawPattern) {
  struct Case {
    const char16_t* text;
    const char* pattern;
    const char* expected;
  };
  // The order of the rows matters: those with the text "x y x" run one after another on the same
  // view, and each must replace the marks its predecessor left.
  const Case cases[] = {
      {u"The THE other", "the", "{The} {THE} o{the}r"},
      {u"abc aXc a.c", "a.c", "{abc} {aXc} {a.c}"},
      {u"x y x", "y", "x {y} x"},
      {u"x y x", "x", "{x} y {x}"},  // the earlier "y" mark is gone
      {u"x y x", "z", "x y x"},      // no match: every mark is gone
      {u"a\U0001F600b", "b", "a\xF0\x9F\x98\x80{b}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    // The text is set only when it differs, so the marks of the row before are still there when
    // the next search starts.
    if (editor()->TextEditorView->text() != NSString(c.text)) editor()->TextEditorView->setText(c.text);
    search(c.pattern);
    EXPECT_EQ(document(), c.expected);
  }
  // A pattern without a match, such as "z", is not an error and must write no line.
  EXPECT_EQ(errorLines(), 0u);
}

TEST_F(EditorSearch, MarksLeaveEveryOtherAttribute) {
  NSAttributes red;
  red.foregroundColor = UIColor::redColor();
  red.underlineStyle = NSUnderlineStyleSingle;
  red.font = UIFont::systemFontOfSize(20);
  const NSAttributedString text(u"red text", red);
  editor()->TextEditorView->setAttributedText(text);
  search("t");
  // Works on a copy, so taking the background away does not touch the view. What is left must
  // equal the text first set, which fails if the search altered font, colour or underline.
  NSMutableAttributedString unmarked = editor()->TextEditorView->attributedText().mutableCopy();
  EXPECT_EQ(marked(unmarked), "red {t}ex{t}");
  unmarked.removeAttribute(NSBackgroundColorAttributeName, {0, unmarked.length()});
  EXPECT_EQ(unmarked.copy(), text);
}

TEST_F(EditorSearch, APatternThatFailsChangesNothingAndWritesOneLine) {
  // The forty a's end in "!" and not "b", so (a+)+b can split them in exponentially many ways
  // before giving up, which uses up the matcher's steps. The text also holds a real "(", which
  // would gain a mark if the broken pattern were taken literally.
  editor()->TextEditorView->setText(u"x (a) " + NSString(40, u'a') + u"!");
  search("x");
  const std::string before = document();
  // Makes sure there is a mark to lose before the failing searches run.
  ASSERT_EQ(before.substr(0, 3), "{x}");
  // One that does not compile, and one whose matching runs out of steps after
  // its first match: neither leaves part of a result.
  for (const char* pattern : {"(", "x|(a+)+b"}) {
    SCOPED_TRACE(pattern);
    // Emptied for each pattern, so both counts of one below belong to this search alone.
    h().clearConsole();
    search(pattern);
    EXPECT_EQ(document(), before);
    EXPECT_EQ(errorLines(), 1u);
    EXPECT_EQ(h().console().size(), 1u);
    EXPECT_EQ(h().top<UIAlertController>(), nullptr);
  }
  h().clearConsole();
  search("(");
  EXPECT_EQ(h().console(),
            (std::vector<std::string>{"Error searching word: Error Domain=NSCocoaErrorDomain "
                                      "Code=2048 \"The value “(” is invalid.\" UserInfo={NSInvalidValue=(}"}));
}

TEST_F(EditorSearch, ClosingTurnsTheMarksClearAndResetsTheInset) {
  editor()->TextEditorView->setText(u"one two one");
  search("one");
  ASSERT_EQ(document(), "{one} two {one}");
  // An inset unlike the expected one is set first, so the check for 6 at top and bottom proves
  // that closing resets it.
  editor()->TextEditorView->setTextContainerInset(UIEdgeInsetsMake(0, 0, 110, 0));
  ASSERT_TRUE(h().tap("SearchViewHideBt"));
  // Parentheses mean the runs now carry a clear background; a background removed altogether would
  // show as bare text.
  EXPECT_EQ(document(), "(one) two (one)");
  EXPECT_TRUE(editor()->SearchViewBack->isHidden());
  EXPECT_FALSE(editor()->SearchTextField->isFirstResponder());
  EXPECT_EQ(editor()->TextEditorView->textContainerInset(), UIEdgeInsetsMake(6, 0, 6, 0));

  // With a pattern that does not compile the bar still closes; the text stays.
  search("one");
  // Closing works from what the field holds at that moment, not from the pattern last searched, so
  // changing it here makes the closing pass fail and leaves the marks.
  editor()->SearchTextField->setText(u"[");
  h().clearConsole();
  ASSERT_TRUE(h().tap("SearchViewHideBt"));
  EXPECT_EQ(document(), "{one} two {one}");
  EXPECT_TRUE(editor()->SearchViewBack->isHidden());
  EXPECT_EQ(errorLines(), 1u);
}

TEST_F(EditorSearch, TheKeyboardButtonClosesTheBarButKeepsTheMarks) {
  editor()->TextEditorView->setText(u"abc");
  search("b");
  editor()->KeyBoardHideBt_(editor()->KeyBoardHideBt);
  EXPECT_TRUE(editor()->SearchViewBack->isHidden());
  EXPECT_EQ(document(), "a{b}c");
}

// ---- go to line ------------------------------------------------------------------------------

class EditorGoToLine : public EditorSearch {
 protected:
  // Opens the sheet as the More menu does, types the number and taps Go.
  void goTo(const std::string& number) {
    // Kept so that later checks read the controller the number was entered in, and can compare it
    // with editor() once an alert has gone.
    screen_ = editor();
    screen_->openGoToLineSheet();
    ASSERT_TRUE(screen_->GoToLineTextField->isFirstResponder());
    if (!number.empty()) {
      ASSERT_TRUE(h().type(number));
    }
    ASSERT_TRUE(h().tap("GoToLineViewGoBt"));
    h().wait(0);
  }
  // Set by goTo(); tests read it only after that call.
  Ref<TextEditViewController> screen_;
};

TEST_F(EditorGoToLine, OpeningGivesTheFieldTheNumberPad) {
  editor()->openGoToLineSheet();
  EXPECT_FALSE(editor()->GoToLineViewBack->isHidden());
  EXPECT_EQ(editor()->GoToLineTextField->keyboardType(), UIKeyboardType::numberPad);
  EXPECT_TRUE(editor()->GoToLineTextField->isFirstResponder());
  // Hidden when the sheet opens, but shown again after Go, even when the number is refused and the
  // sheet stays open.
  EXPECT_TRUE(editor()->KeyBoardHideBt->isHidden());
  ASSERT_TRUE(h().tap("GoToLineViewCrossBt"));
  EXPECT_TRUE(editor()->GoToLineViewBack->isHidden());
  EXPECT_FALSE(editor()->GoToLineTextField->isFirstResponder());
}

TEST_F(EditorGoToLine, SelectsTheWholeLineAndTakesTheKeyboardThere) {
  struct Case {
    const char16_t* text;
    const char* number;
    NSRange selected;
  };
  const Case cases[] = {
      {u"one\ntwo\nthree", "2", {4, 3}},
      {u"one\ntwo\nthree", "3", {8, 5}},
      {u"one\ntwo\nthree", "+2", {4, 3}},
      {u"a\n", "2", {2, 0}},             // the empty last line: a caret
      {u"", "1", {0, 0}},                // an empty text has one line
      {u"one\r\ntwo", "1", {0, 4}},      // the carriage return ends line 1
      {u"\U0001F600x\ny", "2", {4, 1}},  // positions in UTF-16 units
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " in " + pw::toUTF8(c.text));
    editor()->TextEditorView->setText(c.text);
    editor()->TextEditorView->setEditable(false);  // as formatting mode leaves it
    goTo(c.number);
    const auto& view = *screen_->TextEditorView;
    EXPECT_EQ(h().top<UIAlertController>(), nullptr);
    EXPECT_EQ(view.selectedRange(), c.selected);
    // Calling back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(view.scrolledRanges().empty());
    // The scroll goes to the start of the line with length zero, for instance {4, 0} for a
    // selection of {4, 3}.
    EXPECT_EQ(view.scrolledRanges().back(), (NSRange{c.selected.location, 0}));
    EXPECT_TRUE(view.isEditable());
    EXPECT_TRUE(view.isFirstResponder());
    // Without a height above zero, the next check could pass as 0 equals 0.
    EXPECT_GT(screen_->keybordheight, 0);
    EXPECT_EQ(screen_->KeyBoardHideButtonBottom->constant(), screen_->keybordheight);
    EXPECT_TRUE(screen_->GoToLineViewBack->isHidden());
    EXPECT_EQ(screen_->GoToLineTextField->text(), NSString());
    EXPECT_FALSE(screen_->KeyBoardHideBt->isHidden());
  }
}

TEST_F(EditorGoToLine, RefusesWithAnAlertAndOpensTheSheetAgain) {
  struct Case {
    const char* number;
    const char16_t* message;
  };
  // The first message is for input that is not a whole number of at least 1 or does not fit the
  // integer type; the second is for a readable number beyond the last line. The text has three
  // lines, so "4" gets the second, as does 9223372036854775807, the largest signed 64-bit value,
  // while twenty nines overflow and get the first.
  const Case cases[] = {
      {"", u"Please enter a valid line number."},
      {"2 ", u"Please enter a valid line number."},
      {"0", u"Please enter a valid line number."},
      {"-1", u"Please enter a valid line number."},
      {"1x", u"Please enter a valid line number."},
      {"+", u"Please enter a valid line number."},
      {"99999999999999999999", u"Please enter a valid line number."},
      {"4", u"Invalid line number."},
      {"9223372036854775807", u"Invalid line number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    editor()->TextEditorView->setText(u"one\ntwo\nthree");
    editor()->TextEditorView->setSelectedRange({1, 0});
    goTo(c.number);
    auto alert = h().top<UIAlertController>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), NSString(u"Error"));
    EXPECT_EQ(alert->message(), NSString(c.message));
    EXPECT_EQ(alert->preferredStyle(), UIAlertControllerStyle::alert);
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->title(), NSString(u"OK"));
    EXPECT_EQ(alert->actions()[0]->style(), UIAlertActionStyle::defaultStyle);
    EXPECT_FALSE(screen_->GoToLineViewBack->isHidden());
    EXPECT_EQ(screen_->GoToLineTextField->text(), NSString());
    EXPECT_FALSE(screen_->KeyBoardHideBt->isHidden());
    EXPECT_EQ(screen_->TextEditorView->selectedRange(), (NSRange{1, 0}));
    // The alert has to go before the next row, whose own alert is looked up as the top controller.
    ASSERT_TRUE(h().alert("OK"));
    h().wait(0);
    ASSERT_EQ(editor(), screen_);
    // The sheet takes another number at once.
    editor()->GoToLineTextField->setText(u"");
  }
}

}  // namespace
}  // namespace pw::test
