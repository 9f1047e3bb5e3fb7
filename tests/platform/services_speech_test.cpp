/*
 * Checks the speech synthesizer through the callbacks its delegate receives. Most tests use the
 * silent backend, where an utterance merely takes time on a virtual clock that the test advances,
 * so durations can be checked closely. The espeak tests do real work on another thread and have to
 * turn the main queue until it is done. Both kinds share one fixture with its synthesizer and
 * recorder, and both speak first, advance, and then look at the events.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/AVFoundation/AVSpeechSynthesizer.h"
#include "platform/Dispatch/Clock.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Settings/ServiceSettings.h"
#include "tests/support/TempContainer.h"

namespace {

struct Recorder : AVSpeechSynthesizerDelegate {
  std::vector<std::string> events;
  void speechSynthesizer_didStartSpeechUtterance_(AVSpeechSynthesizer&,
                                                  const std::shared_ptr<AVSpeechUtterance>& u) override {
    events.push_back("start " + pw::toUTF8(u->speechString));
  }
  void speechSynthesizer_didFinishSpeechUtterance_(AVSpeechSynthesizer&,
                                                   const std::shared_ptr<AVSpeechUtterance>& u) override {
    events.push_back("finish " + pw::toUTF8(u->speechString));
  }
  void speechSynthesizer_didCancelSpeechUtterance_(AVSpeechSynthesizer&,
                                                   const std::shared_ptr<AVSpeechUtterance>& u) override {
    events.push_back("cancel " + pw::toUTF8(u->speechString));
  }
};

std::shared_ptr<AVSpeechUtterance> utterance(const char* text, float rate = 0.5f) {
  auto u = AVSpeechUtterance::speechUtteranceWithString(pw::fromUTF8(text));
  u->rate = rate;
  return u;
}

class SpeechTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pw::setClockMode(pw::ClockMode::Virtual);
    pw::runloop::reset();
    pw::ServiceSettings s;
    s.speechBackend = pw::SpeechBackend::Silent;
    s.speechWordsPerMinute = 60;  // one word a second at the default rate
    pw::setServiceSettings(s);
    synth->setDelegate(recorder);
  }
  void TearDown() override {
    pw::runloop::reset();
    pw::resetServiceSettings();
  }

  pw::test::TempContainer container;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  Ref<AVSpeechSynthesizer> synth = std::make_shared<AVSpeechSynthesizer>();
};

TEST_F(SpeechTest, SilentUtteranceFinishesAfterItsTimeOnTheClock) {
  // Three words at one a second take 3 seconds; the double space and the newline add nothing. The
  // checks fall just before and just after, at 2.9 and 3.1.
  synth->speakUtterance(utterance("one two  three\n"));
  EXPECT_TRUE(synth->isSpeaking());
  pw::runloop::advanceBy(2.9);
  EXPECT_TRUE(synth->isSpeaking());
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start one two  three\n"}));
  pw::runloop::advanceBy(0.2);
  EXPECT_FALSE(synth->isSpeaking());
  EXPECT_EQ(recorder->events.back(), "finish one two  three\n");
}

TEST_F(SpeechTest, AutoSpeaksSilentlyOnTheVirtualClock) {
  // Replaces the fixture's settings, which name the silent backend outright, so that the choice is
  // left to auto.
  pw::setServiceSettings(pw::ServiceSettings{});  // speech.backend = auto
  EXPECT_EQ(pw::activeSpeechBackend(), pw::SpeechBackendKind::Silent);
}

TEST_F(SpeechTest, DurationFollowsWordsAndRate) {
  struct Case {
    const char* text;
    float rate;
    double seconds;
  };
  // The fixture speaks 60 words a minute at rate 0.5, so four words take 4 seconds. Text without
  // words takes no time. In the last case the accented letters stay inside their words, which
  // leaves two words and 2 seconds.
  const Case cases[] = {
      {"", 0.5f, 0.0},
      {" \t\n ", 0.5f, 0.0},
      {"word", 0.5f, 1.0},
      {"a b c d", 0.5f, 4.0},
      {"a b c d", 0.0f, 8.0},                              // slowest: half the speed
      {"a b c d", 1.0f, 2.0},                              // fastest: twice the speed
      {"a b c d", 7.0f, 2.0},                              // out of range clamps
      {"caf\xC3\xA9\xE2\x80\x83na\xC3\xAFve", 0.5f, 2.0},  // an em space separates
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(pw::silentSpeechDuration(pw::fromUTF8(c.text), c.rate), c.seconds, 1e-9) << c.text;
  }
}

TEST_F(SpeechTest, StopIsImmediateAndReportsCancelNotFinish) {
  synth->speakUtterance(utterance("one two three"));
  // Waits behind the first utterance. Stopping drops it without a start or a cancel, and the 10
  // seconds below would bring out an event still pending.
  synth->speakUtterance(utterance("waiting"));
  pw::runloop::advanceBy(1.0);
  EXPECT_TRUE(synth->stopSpeakingAtBoundary(AVSpeechBoundary::Immediate));
  EXPECT_FALSE(synth->isSpeaking());
  pw::runloop::advanceBy(10.0);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start one two three", "cancel one two three"}));
  EXPECT_FALSE(synth->stopSpeakingAtBoundary(AVSpeechBoundary::Immediate));
}

TEST_F(SpeechTest, SpeakingAgainAfterStopStartsFromTheBeginning) {
  synth->speakUtterance(utterance("one two"));
  pw::runloop::advanceBy(1.5);
  synth->stopSpeakingAtBoundary(AVSpeechBoundary::Immediate);
  synth->speakUtterance(utterance("one two"));
  // The new utterance needs its full 2 seconds. Had it gone on from the 1.5 already spoken, it
  // would be over after 0.5.
  pw::runloop::advanceBy(1.9);
  EXPECT_TRUE(synth->isSpeaking());
  pw::runloop::advanceBy(0.2);
  EXPECT_FALSE(synth->isSpeaking());
  EXPECT_EQ(recorder->events,
            (std::vector<std::string>{"start one two", "cancel one two", "start one two", "finish one two"}));
}

TEST_F(SpeechTest, UtterancesQueueInOrder) {
  synth->speakUtterance(utterance("first"));
  synth->speakUtterance(utterance("second utterance"));
  // The first word ends here, at 1 second, and the queued utterance keeps isSpeaking() true. That
  // one has two words, so all is over at 3.
  pw::runloop::advanceBy(1.0);
  EXPECT_TRUE(synth->isSpeaking());
  pw::runloop::advanceBy(2.0);
  EXPECT_FALSE(synth->isSpeaking());
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start first", "finish first", "start second utterance",
                                                        "finish second utterance"}));
}

TEST_F(SpeechTest, ReportsComeOnALaterTurnAndNotAfterTheDelegateIsGone) {
  synth->speakUtterance(utterance("word"));
  EXPECT_TRUE(recorder->events.empty());  // nothing reported inside the call
  recorder.reset();                       // the delegate is held weakly
  pw::runloop::advanceBy(2.0);
  EXPECT_FALSE(synth->isSpeaking());
}

// Runs the main queue until `done` or a generous bound of real time; the
// worker thread synthesises meanwhile.
template <class Pred>
bool pumpUntil(Pred done) {
  // The bound uses the steady clock, since virtual time moves only by the steps below. Each round
  // lets the main queue run, then sleeps briefly so that the worker can go on. False means that
  // the time ran out.
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    pw::runloop::advanceBy(0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class EspeakTest : public SpeechTest {
 protected:
  void SetUp() override {
    // The base comes first because the settings here replace its silent ones whole. The observer
    // holds a pointer to the fixture, so TearDown removes it before the fixture goes away.
    SpeechTest::SetUp();
    pw::ServiceSettings s;
    s.speechBackend = pw::SpeechBackend::Espeak;
    s.speechOutput = pw::SpeechOutput::File;
    pw::setServiceSettings(s);
    pw::setSpeechObserver([this](const pw::SpokenUtterance& u) { spoken.push_back(u); });
  }
  void TearDown() override {
    pw::setSpeechObserver(nullptr);
    SpeechTest::TearDown();
  }
  std::vector<pw::SpokenUtterance> spoken;
};

TEST_F(EspeakTest, SpeaksToAWavFileInTmpOffTheMainThread) {
  synth->speakUtterance(utterance("Hello from the editor.", 0.3f));
  // The observer has run by the time speakUtterance returns, so the path is known early. The file
  // itself is read after the synthesizer has finished.
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0].backend, pw::SpeechBackendKind::Espeak);
  EXPECT_EQ(spoken[0].wavPath.rfind(pw::temporaryDirectory(), 0), 0u) << spoken[0].wavPath;
  ASSERT_TRUE(pumpUntil([&] { return !synth->isSpeaking(); }));
  EXPECT_EQ(recorder->events.back(), "finish Hello from the editor.");

  std::ifstream wav(spoken[0].wavPath, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(wav)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u + 1000u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 4), "WAVE");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  std::uint32_t dataSize = 0;
  // The sample size is stored at offset 40 with the low byte first, so the loop goes from byte 43
  // down to 40. Hex bytes 10 27 00 00 give 0x2710, or 10000. The cast keeps a byte above 127 from
  // turning negative.
  for (int i = 3; i >= 0; --i) dataSize = dataSize << 8 | static_cast<unsigned char>(bytes[40 + i]);
  EXPECT_EQ(dataSize, bytes.size() - 44);
}

TEST_F(EspeakTest, StopCancelsTheRunningSynthesis) {
  std::string longText;
  for (int i = 0; i < 200; ++i) longText += "This sentence is spoken again and again. ";
  synth->speakUtterance(utterance(longText.c_str()));
  EXPECT_TRUE(synth->stopSpeakingAtBoundary(AVSpeechBoundary::Immediate));
  EXPECT_FALSE(synth->isSpeaking());
  synth->speakUtterance(utterance("short"));
  ASSERT_TRUE(pumpUntil([&] { return !synth->isSpeaking(); }));
  // Start and cancel for the long text, start and finish for the short one. A late finish from the
  // stopped synthesis would make five.
  ASSERT_EQ(recorder->events.size(), 4u);
  EXPECT_EQ(recorder->events[1], "cancel " + longText);
  EXPECT_EQ(recorder->events[3], "finish short");
}

}  // namespace
