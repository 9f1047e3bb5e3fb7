/*
 * Checks a text view's text, attributes, selection and typing, and when its delegate is told of
 * them. The fixture puts one view in the key window with a recorder as delegate, and the recorder
 * counts calls and stores what it was given. Two paths are kept apart: setters called by code
 * change the view silently, while the user... methods act at the selection, need an editable view
 * and report each change. Selections and ranges are a location and a length in UTF-16 units.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/UIKit/UITextView.h"
#include "tests/support/ui_screens_fixture.h"

namespace {

struct Recorder : NSObject, UITextViewDelegate {
  int changes = 0;
  int begins = 0;
  // Holds the text as read during each callback, which shows whether the view was updated before
  // the delegate was told.
  std::vector<NSString> textsSeen;
  bool allowLinks = true;
  std::vector<UITextItemInteraction> interactions;
  std::vector<NSRange> linkRanges;

  void textViewDidChange_(UITextView* tv) override {
    ++changes;
    textsSeen.push_back(tv->text());
  }
  void textViewDidBeginEditing_(UITextView*) override { ++begins; }
  bool textView_shouldInteractWithURL_inRange_interaction_(UITextView*, const NSURL&, NSRange range,
                                                           UITextItemInteraction interaction) override {
    interactions.push_back(interaction);
    linkRanges.push_back(range);
    // A preview is refused whatever allowLinks says, so one delegate gives both answers in the
    // link test.
    return allowLinks && interaction == UITextItemInteraction::invokeDefaultAction;
  }
};

class TextViewTest : public pw::testing::UIScreensTest {
 protected:
  void SetUp() override {
    UIScreensTest::SetUp();
    window = keyWindow();
    textView = std::make_shared<UITextView>(CGRectMake(0, 0, 300, 400));
    window->addSubview(textView);
    recorder = std::make_shared<Recorder>();
    // The view does not keep its delegate alive, so the fixture's member has to.
    textView->setDelegate(recorder);
  }
  Ref<UIWindow> window;
  Ref<UITextView> textView;
  Ref<Recorder> recorder;
};

const UIFont kBold = UIFont::boldSystemFontOfSize(20);
const UIFont kBody = UIFont::systemFontOfSize(14);

// Attributes left out stay unset and are not filled with defaults, which matters because the tests
// compare whole attribute sets.
NSAttributes attrs(const UIFont& font, std::optional<UIColor> color = std::nullopt,
                   std::optional<NSInteger> underline = std::nullopt) {
  NSAttributes a;
  a.font = font;
  a.foregroundColor = color;
  a.underlineStyle = underline;
  return a;
}

// The runs meet at index 2: "ab" has the body font and no colour, "cd" is bold and red.
NSAttributedString twoRuns() {
  NSMutableAttributedString s(NSAttributedString(u"ab", attrs(kBody)));
  s.appendAttributedString(NSAttributedString(u"cd", attrs(kBold, UIColor::redColor())));
  return s.copy();
}

TEST_F(TextViewTest, ChangesMadeByCodeCallNoDelegateMethod) {
  // The changes run in this order on one view, and the attributed text replaces "hello", which is
  // why "abcd" remains at the end.
  const std::vector<std::function<void(UITextView&)>> changes = {
      [](UITextView& v) { v.setText(u"hello"); },        [](UITextView& v) { v.setAttributedText(twoRuns()); },
      [](UITextView& v) { v.setFont(kBold); },           [](UITextView& v) { v.setTextColor(UIColor::blueColor()); },
      [](UITextView& v) { v.setSelectedRange({1, 2}); },
  };
  for (const auto& change : changes) change(*textView);
  EXPECT_EQ(recorder->changes, 0);
  EXPECT_EQ(textView->text(), u"abcd");
}

TEST_F(TextViewTest, ReplacingTheTextPutsTheSelectionAtItsEndInUtf16Units) {
  // Length is counted in UTF-16 units, so the emoji counts as two and "a", emoji, "b" puts the
  // caret at 4. The empty text leaves it at 0.
  const std::vector<NSString> texts = {u"", u"plain", u"h\u00e9llo", u"a\U0001F600b", u"line\nbreak"};
  for (const auto& t : texts) {
    textView->setSelectedRange({0, 0});
    textView->setText(t);
    EXPECT_EQ(textView->selectedRange(), NSMakeRange(static_cast<NSInteger>(t.size()), 0)) << pw::toUTF8(t);
    // Moves the caret back to the start, so the next check cannot pass on the position left by
    // setText().
    textView->setSelectedRange({0, 0});
    textView->setAttributedText(NSAttributedString(t));
    EXPECT_EQ(textView->selectedRange(), NSMakeRange(static_cast<NSInteger>(t.size()), 0)) << pw::toUTF8(t);
  }
}

TEST_F(TextViewTest, TextTakesTheViewsFontAndColourWhileAttributedTextIsKeptExactly) {
  textView->setFont(kBody);
  textView->setTextColor(UIColor::purpleColor());
  textView->setText(u"abc");
  EXPECT_EQ(textView->attributedText(), NSAttributedString(u"abc", attrs(kBody, UIColor::purpleColor())));

  // Neither the font nor the colour set on the view above may leak into these runs.
  const NSAttributedString given = twoRuns();
  textView->setAttributedText(given);
  EXPECT_EQ(textView->attributedText(), given);
  EXPECT_EQ(textView->text(), u"abcd");

  // Font and colour set afterwards cover the whole text.
  textView->setFont(kBold);
  textView->setTextColor(UIColor::greenColor());
  // The two runs have become one; the red of "cd" is gone.
  EXPECT_EQ(textView->attributedText(), NSAttributedString(u"abcd", attrs(kBold, UIColor::greenColor())));
}

TEST_F(TextViewTest, TypingAttributesFollowTheInsertionPoint) {
  textView->setAttributedText(twoRuns());
  EXPECT_EQ(textView->typingAttributes().font, kBold);  // the last character's
  textView->setSelectedRange({1, 0});
  // The caret after "a" takes the attributes of the character before it, which is in the first
  // run.
  EXPECT_EQ(textView->typingAttributes().font, kBody);
  textView->setSelectedRange({0, 0});
  EXPECT_EQ(textView->typingAttributes().font, kBody);  // at the start: the first character's
}

// One user edit: the starting text and selection, the edit, and the state and number of delegate
// calls expected after it.
struct EditCase {
  const char* name;
  NSString text;
  NSRange selection;
  std::function<bool(UITextView&)> edit;
  NSString expected;
  NSRange expectedSelection;
  int expectedChanges;
};

TEST_F(TextViewTest, UserEditsChangeTheTextAtTheSelectionAndReportEachChangeOnce) {
  // Deleting twice reports two changes, since each step counts. The emoji takes two units but goes
  // in one step, moving the caret from 3 to 1. Deleting at the start is accepted yet changes
  // nothing, so it reports none.
  const std::vector<EditCase> cases = {
      {"type at the caret", u"abc", {1, 0}, [](UITextView& v) { return v.userType(u"XY"); }, u"aXYbc", {3, 0}, 1},
      {"type over a selection", u"abcd", {1, 2}, [](UITextView& v) { return v.userType(u"Z"); }, u"aZd", {2, 0}, 1},
      {"delete twice", u"abc", {3, 0}, [](UITextView& v) { return v.userDeleteBackward(2); }, u"a", {1, 0}, 2},
      {"delete a selection", u"abcd", {1, 2}, [](UITextView& v) { return v.userDeleteBackward(1); }, u"ad", {1, 0}, 1},
      {"delete an emoji whole",
       u"a\U0001F600",
       {3, 0},
       [](UITextView& v) { return v.userDeleteBackward(1); },
       u"a",
       {1, 0},
       1},
      {"delete at the start", u"abc", {0, 0}, [](UITextView& v) { return v.userDeleteBackward(1); }, u"abc", {0, 0}, 0},
      {"replace a range",
       u"hello world",
       {0, 0},
       [](UITextView& v) {
         // The range is given outright and the selection at 0 is ignored. The caret lands after
         // the new text, at 6 + 5 = 11.
         return v.userReplace({6, 5}, u"there");
       },
       u"hello there",
       {11, 0},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    textView->setText(c.text);
    textView->setSelectedRange(c.selection);
    // The recorder is shared by all cases, so its count has to start again for each one.
    recorder->changes = 0;
    EXPECT_TRUE(c.edit(*textView));
    EXPECT_EQ(textView->text(), c.expected);
    EXPECT_EQ(textView->selectedRange(), c.expectedSelection);
    EXPECT_EQ(recorder->changes, c.expectedChanges);
  }
}

TEST_F(TextViewTest, TypedTextTakesTheTypingAttributesAndTheDelegateSeesTheNewText) {
  textView->setAttributedText(twoRuns());
  // The caret sits where the runs meet, so the attributes of the new character could be confused
  // with either neighbour's. The underline, which neither run has, tells them apart.
  textView->setSelectedRange({2, 0});
  const NSAttributes typing = attrs(kBold, std::nullopt, NSUnderlineStyleSingle);
  // Comes after the selection is set, because moving the caret gives the view new typing
  // attributes.
  textView->setTypingAttributes(typing);
  ASSERT_TRUE(textView->userType(u"!"));
  EXPECT_EQ(textView->attributedText().attributesAtIndex(2), typing);
  // The character before the insertion keeps its own font.
  EXPECT_EQ(textView->attributedText().attributesAtIndex(1).font, kBody);
  ASSERT_EQ(recorder->textsSeen.size(), 1u);
  EXPECT_EQ(recorder->textsSeen[0], u"ab!cd");
}

TEST_F(TextViewTest, TypingFocusesTheViewAndANonEditableViewRefusesIt) {
  EXPECT_FALSE(textView->isFirstResponder());
  // Nothing focused the view beforehand; typing makes it first responder, which accounts for the
  // single begin call.
  EXPECT_TRUE(textView->userType(u"a"));
  EXPECT_TRUE(textView->isFirstResponder());
  EXPECT_EQ(recorder->begins, 1);

  textView->setEditable(false);
  // Turning editing off also takes the focus away.
  EXPECT_FALSE(textView->isFirstResponder());
  EXPECT_FALSE(textView->userType(u"b"));
  EXPECT_FALSE(textView->userDeleteBackward());
  EXPECT_EQ(textView->text(), u"a");
  // Only the first "a" was reported; refused input does not reach the delegate.
  EXPECT_EQ(recorder->changes, 1);
}

TEST_F(TextViewTest, ALinkTapAsksTheDelegateWithTheInteractionAndOpensOnlyTheDefaultAction) {
  // Opened links are recorded by the shared application, so one has to be launched first. Its
  // manifest names no storyboard and no scenes, which leaves just the delegate class to start.
  pw::AppManifest manifest;
  manifest.mainStoryboardName.clear();
  manifest.sceneConfigurations.clear();
  pw::Application::setManifest(manifest);
  ASSERT_TRUE(pw::Application::launch("UIApplicationTextViewTestDelegate").ok);

  const auto url = *NSURL::URLWithString("https://example.com/a");
  NSMutableAttributedString s(NSAttributedString(u"see here now"));
  // Covers units 4 to 7, the word "here".
  s.addAttribute(NSLinkAttributeName, url, {4, 4});
  textView->setAttributedText(s.copy());

  EXPECT_FALSE(textView->userInteractWithLink(1));  // no link there
  // The delegate is asked and says no, so the result is false and nothing is opened.
  EXPECT_FALSE(textView->userInteractWithLink(5, UITextItemInteraction::preview));
  EXPECT_TRUE(textView->userInteractWithLink(5));
  // Two entries for three taps: the tap at index 1 hit no link and never got to the delegate.
  EXPECT_EQ(recorder->interactions,
            (std::vector{UITextItemInteraction::preview, UITextItemInteraction::invokeDefaultAction}));
  // The delegate gets the range of the whole link, not the tapped position 5.
  EXPECT_EQ(recorder->linkRanges.back(), NSMakeRange(4, 4));
  EXPECT_EQ(UIApplication::sharedApplication()->openedURLs(), std::vector<NSURL>{url});
}

TEST_F(TextViewTest, AGoneDelegateIsNotCalled) {
  // The fixture held the only owning reference, so the view's delegate now reads as null and
  // typing must work without one.
  recorder.reset();
  EXPECT_EQ(textView->delegate(), nullptr);
  EXPECT_TRUE(textView->userType(u"still works"));
  EXPECT_EQ(textView->text(), u"still works");
}

TEST_F(TextViewTest, KeepsItsSettings) {
  textView->setTextContainerInset(UIEdgeInsetsMake(6, 0, 6, 0));
  textView->setScrollEnabled(false);
  // The request is recorded even though the view holds no text and scrolling is off.
  textView->scrollRangeToVisible({3, 1});
  textView->inputAssistantItem().setLeadingBarButtonGroups({});
  textView->inputAssistantItem().setTrailingBarButtonGroups({});
  EXPECT_EQ(textView->textContainerInset(), UIEdgeInsetsMake(6, 0, 6, 0));
  EXPECT_FALSE(textView->isScrollEnabled());
  EXPECT_EQ(textView->scrolledRanges(), std::vector<NSRange>{NSMakeRange(3, 1)});
  EXPECT_TRUE(textView->inputAssistantItem().leadingBarButtonGroups().empty());
  EXPECT_TRUE(textView->inputAssistantItem().trailingBarButtonGroups().empty());
  // A new view starts with leading groups, so the empty list above results from the setter and not
  // from a default.
  EXPECT_FALSE(std::make_shared<UITextView>()->inputAssistantItem().leadingBarButtonGroups().empty());
}

}  // namespace

// Adds no behaviour of its own. It is registered below because launch() is given the delegate
// class by name.
struct UIApplicationTextViewTestDelegate : UIResponder, UIApplicationDelegate {};
PW_REGISTER_CLASS(UIApplicationTextViewTestDelegate, UIResponder, c) {}
