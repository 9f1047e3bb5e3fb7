// Read mode (a read-only copy of the document with its title and details
// line), reading the document aloud from it, and the statistics sheet.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/AVFoundation/AVSpeechSynthesizer.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/UIKit/UIFont.h"
#include "platform/UIKit/UIKeyboard.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

class EditorReading : public EditorTest {
 protected:
  // The app with silent speech at 60 words a minute at the default rate, so
  // an utterance's length on the virtual clock shows the rate it was given.
  void launchSpeaking() {
    launch();
    ServiceSettings s = serviceSettings();
    s.speechBackend = SpeechBackend::Silent;
    s.speechWordsPerMinute = 60;
    setServiceSettings(s);
    setSpeechObserver([this](const SpokenUtterance& u) { spoken.push_back(u.text); });
  }
  void TearDown() override {
    setSpeechObserver({});
    EditorTest::TearDown();
  }

  bool listenSelected() { return editor()->ReadModeViewListionBt->isSelected(); }
  bool speaking() { return editor()->speechSynthesizer->isSpeaking(); }
  // The screen's flag, the button and the synthesizer agree.
  void expectSpeaking(bool on) {
    EXPECT_EQ(editor()->isSpeaking, on);
    EXPECT_EQ(listenSelected(), on);
    EXPECT_EQ(speaking(), on);
  }

  std::vector<std::string> spoken;
};

NSAttributedString formattedDocument() {
  NSMutableAttributedString text(u"Title line\nred bold words");
  text.addAttribute(NSFontAttributeName, UIFont::boldSystemFontOfSize(20), NSRange{0, 10});
  text.addAttribute(NSForegroundColorAttributeName, UIColor::colorWithRed(1, 0, 0, 1), NSRange{11, 3});
  text.addAttribute(NSUnderlineStyleAttributeName, NSUnderlineStyleSingle, NSRange{15, 4});
  text.addAttribute(NSStrikethroughStyleAttributeName, NSUnderlineStyleSingle, NSRange{20, 5});
  return text;
}

TEST_F(EditorReading, ReadModeShowsAReadOnlyCopyOfTheDocumentWithItsTitleAndDetails) {
  launch();
  pushEditor([](TextEditViewController& e) {
    e.selectedFileName = u"notes.txt";
    e.selectedFileDateTime = u"March 03, 10:15 Fri";
    e.textornot = 1;
  });
  const NSAttributedString document = formattedDocument();
  editor()->TextEditorView->setAttributedText(document);
  editor()->updateStatistics();
  ASSERT_TRUE(editor()->ReadModeViewBack->isHidden());

  editor()->openReadMode();
  EXPECT_FALSE(editor()->ReadModeViewBack->isHidden());
  EXPECT_TRUE(editor()->ReadModeViewTextView->attributedText() == document);
  EXPECT_FALSE(editor()->ReadModeViewTextView->isEditable());
  EXPECT_TRUE(editor()->ReadModeViewTextView->isScrollEnabled());
  EXPECT_EQ(labelText(editor()->ReadModeFileNameLbl), "notes");
  // Words run between spaces: the line break joins "line" and "red".
  EXPECT_EQ(labelText(editor()->ReadModeFileDetailsLbl), "March 03, 10:15 Fri | 4 words");

  // The user cannot change the copy.
  EXPECT_FALSE(h().focus("ReadModeViewTextView"));
  EXPECT_FALSE(editor()->ReadModeViewTextView->userType(u"x"));
  EXPECT_TRUE(editor()->ReadModeViewTextView->attributedText() == document);

  // The copy was taken at opening: a later change of the document stays out.
  editor()->TextEditorView->setText(u"changed");
  EXPECT_TRUE(editor()->ReadModeViewTextView->attributedText() == document);
}

TEST_F(EditorReading, ListenSpeaksTheWholeDocumentSlowlyAndDeselectsWhenItEnds) {
  launchSpeaking();
  typeInDocument("one two three");
  editor()->openReadMode();

  ASSERT_TRUE(h().tap("ReadModeViewListionBt"));
  expectSpeaking(true);
  EXPECT_EQ(spoken, std::vector<std::string>{"one two three"});

  // Three words at rate 0.3 take 3 x 60 / (60 x 2^-0.4) = 3.96 s; at the
  // default rate they would take 3 s.
  h().wait(3.5);
  expectSpeaking(true);
  h().wait(0.6);
  expectSpeaking(false);
}

TEST_F(EditorReading, ListenWhileSpeakingStopsAtOnceAndTheNextTapStartsFromTheBeginning) {
  launchSpeaking();
  typeInDocument("one two three");
  editor()->openReadMode();
  ASSERT_TRUE(h().tap("ReadModeViewListionBt"));
  h().wait(1);

  ASSERT_TRUE(h().tap("ReadModeViewListionBt"));
  expectSpeaking(false);
  h().wait(10);  // the stopped utterance reports no end
  expectSpeaking(false);

  ASSERT_TRUE(h().tap("ReadModeViewListionBt"));
  expectSpeaking(true);
  EXPECT_EQ(spoken, (std::vector<std::string>{"one two three", "one two three"}));
  h().wait(3.5);  // the whole text again, not the rest of it
  expectSpeaking(true);
}

TEST_F(EditorReading, AnEmptyDocumentSpeaksNothingHoweverOftenListenIsTapped) {
  launchSpeaking();
  editor()->openReadMode();
  for (int tap = 0; tap < 3; ++tap) {
    ASSERT_TRUE(h().tap("ReadModeViewListionBt"));
    expectSpeaking(false);
  }
  EXPECT_TRUE(spoken.empty());
}

TEST_F(EditorReading, ClosingReadModeStopsTheSpeechAndBringsUpTheKeyboardForTheDocument) {
  launchSpeaking();
  typeInDocument("one two three");
  h().keyboardHide();
  ASSERT_FALSE(editor()->TextEditorView->isFirstResponder());
  editor()->openReadMode();
  ASSERT_TRUE(h().tap("ReadModeViewListionBt"));

  ASSERT_TRUE(h().tap("ReadModeViewCrossBT"));
  EXPECT_TRUE(editor()->ReadModeViewBack->isHidden());
  expectSpeaking(false);
  EXPECT_TRUE(editor()->TextEditorView->isFirstResponder());
  EXPECT_TRUE(Keyboard::isVisible());
  h().wait(10);
  expectSpeaking(false);
}

TEST_F(EditorReading, AnEndReportFromAnotherThreadIsHandledOnTheMainThread) {
  launchSpeaking();
  typeInDocument("one two three");
  editor()->openReadMode();
  ASSERT_TRUE(h().tap("ReadModeViewListionBt"));

  auto utterance = AVSpeechUtterance::speechUtteranceWithString(u"one two three");
  auto screen = editor();
  std::thread([screen, utterance] {
    screen->speechSynthesizer_didFinishSpeechUtterance_(*screen->speechSynthesizer, utterance);
  }).join();
  EXPECT_TRUE(editor()->isSpeaking);
  EXPECT_TRUE(listenSelected());
  h().wait(0);
  EXPECT_FALSE(editor()->isSpeaking);
  EXPECT_FALSE(listenSelected());
}

TEST_F(EditorReading, TheStatisticsSheetShowsTheCurrentCountsUntilOkOrAChange) {
  launch();
  ASSERT_TRUE(editor()->StatisticsViewBack->isHidden());
  typeInDocument("one two");

  editor()->openStatistics();
  EXPECT_FALSE(editor()->StatisticsViewBack->isHidden());
  EXPECT_FALSE(editor()->StatisticsView->isHidden());
  EXPECT_EQ(labelText(editor()->StatisticsViewWordCount), "2");
  EXPECT_EQ(labelText(editor()->StatisticsViewCharCount), "7");

  ASSERT_TRUE(h().tap("StatisticsViewOkBt"));
  EXPECT_TRUE(editor()->StatisticsViewBack->isHidden());

  // Typing while the sheet stands hides its inner view; the next opening
  // shows it again with the new counts.
  editor()->openStatistics();
  typeInDocument(" three");
  EXPECT_TRUE(editor()->StatisticsView->isHidden());
  editor()->openStatistics();
  EXPECT_FALSE(editor()->StatisticsView->isHidden());
  EXPECT_EQ(labelText(editor()->StatisticsViewWordCount), "3");
  EXPECT_EQ(labelText(editor()->StatisticsViewCharCount), "13");
}

}  // namespace
}  // namespace pw::test
