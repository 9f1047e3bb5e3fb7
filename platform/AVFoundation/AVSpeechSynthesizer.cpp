/*
 * Speaks queued utterances one at a time and reports their start, finish or cancellation to the
 * delegate. An utterance goes from the waiting queue to current, then either runs on a clock timer
 * (silent) or becomes an espeak job whose done flag is polled from the main queue. When it ends,
 * the next one starts. The generation number ties each timer and poll to its utterance, so one
 * that fires after a stop does nothing. Queued tasks hold the state weakly and reach the
 * synthesizer through its owner pointer.
 */
#include "platform/AVFoundation/AVSpeechSynthesizer.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <utility>

#include "platform/AVFoundation/EspeakEngine.h"
#include "platform/Dispatch/Clock.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Settings/ServiceSettings.h"

PW_REGISTER_CLASS(AVSpeechSynthesisVoice, NSObject, c) {}
PW_REGISTER_CLASS(AVSpeechUtterance, NSObject, c) {}
PW_REGISTER_CLASS(AVSpeechSynthesizer, NSObject, c) {}

std::shared_ptr<AVSpeechSynthesisVoice> AVSpeechSynthesisVoice::voiceWithLanguage(const std::string& language) {
  if (language.empty()) return nullptr;
  return std::shared_ptr<AVSpeechSynthesisVoice>(new AVSpeechSynthesisVoice(language));
}

namespace {

// How often the main queue looks for the worker's result. The worker cannot
// queue main-queue tasks itself, so the synthesizer polls while it waits.
constexpr double kPollInterval = 0.02;

// Empty until an observer is set, so callers test it before the call.
pw::SpeechObserver& observer() {
  static pw::SpeechObserver o;
  return o;
}

// Checks existence only: the ALSA device directory first, then a PulseAudio or PipeWire socket in
// the user's runtime directory. Without XDG_RUNTIME_DIR only the first check counts.
bool soundDeviceExists() {
  if (::access("/dev/snd", F_OK) == 0) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime) return false;
  std::string base(runtime);
  return ::access((base + "/pulse/native").c_str(), F_OK) == 0 || ::access((base + "/pipewire-0").c_str(), F_OK) == 0;
}

// Counts the changes from white space to anything else, so runs of spaces add nothing: "one,  two"
// has 2 words. U16_NEXT reads a surrogate pair as one character.
std::size_t countWords(const NSString& text) {
  std::size_t words = 0;
  bool inWord = false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    UChar32 c;
    U16_NEXT(text.data(), i, n, c);
    bool space = u_isUWhiteSpace(c);
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  return words;
}

// The text cut into sentences (ICU's sentence breaks), in UTF-8.
std::vector<std::string> sentences(const NSString& text) {
  std::vector<std::string> out;
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* it = ubrk_open(UBRK_SENTENCE, "", reinterpret_cast<const UChar*>(text.data()),
                                 static_cast<int32_t>(text.size()), &status);
  // Without a break iterator the whole text goes out as a single piece.
  if (U_FAILURE(status)) {
    if (it) ubrk_close(it);
    return {pw::toUTF8(text)};
  }
  int32_t start = ubrk_first(it);
  // Each break ends one sentence and starts the next, so the pieces join up to the full text,
  // spaces included. Offsets are UTF-16 units, hence the cut comes before the conversion to UTF-8.
  for (int32_t end = ubrk_next(it); end != UBRK_DONE; start = end, end = ubrk_next(it)) {
    out.push_back(pw::toUTF8(
        std::u16string_view(text).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))));
  }
  ubrk_close(it);
  // Empty text still yields one empty piece, so a job has at least one.
  if (out.empty()) out.emplace_back();
  return out;
}

// Lower-cases the language code, "en-US" to "en-us"; without a voice the setting's voice is used.
// The cast to unsigned char matters because tolower is undefined for negative values.
std::string espeakVoiceName(const std::shared_ptr<AVSpeechSynthesisVoice>& voice) {
  std::string name = voice ? voice->language() : pw::serviceSettings().speechVoice;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

// Kept apart from the synthesizer and owned by shared_ptr, so that queued tasks can hold it weakly
// and find out whether it still exists.
struct AVSpeechSynthesizer::State : std::enable_shared_from_this<State> {
  AVSpeechSynthesizer* owner = nullptr;
  std::deque<std::shared_ptr<AVSpeechUtterance>> waiting;
  std::shared_ptr<AVSpeechUtterance> current;
  std::shared_ptr<pw::espeak::JobState> job;
  // Changes with every start and stop, so that a report queued for an
  // utterance that is no longer current is dropped.
  std::uint64_t generation = 0;

  template <class Fn>
  void report(Fn fn) {
    if (!owner) return;
    if (auto d = owner->delegate()) fn(*d, *owner);
  }

  // Needs a non-empty waiting queue. It sets current before returning, so isSpeaking is true at
  // once while the start report comes later.
  void startNext() {
    current = waiting.front();
    waiting.pop_front();
    const std::uint64_t gen = ++generation;
    std::weak_ptr<State> weak = weak_from_this();
    auto utterance = current;
    // Reported even when the utterance is stopped before the report runs:
    // the cancel report follows it.
    DispatchQueue::main().async([weak, utterance] {
      auto self = weak.lock();
      if (!self) return;
      self->report([&](AVSpeechSynthesizerDelegate& d, AVSpeechSynthesizer& s) {
        d.speechSynthesizer_didStartSpeechUtterance_(s, utterance);
      });
    });

    pw::SpokenUtterance spoken{pw::toUTF8(utterance->speechString), pw::activeSpeechBackend(), ""};
    if (spoken.backend == pw::SpeechBackendKind::Silent) {
      if (observer()) observer()(spoken);
      double seconds = pw::silentSpeechDuration(utterance->speechString, utterance->rate);
      // This timer is not withdrawn on a stop; finished() ignores it because the generation has
      // moved on.
      DispatchQueue::main().asyncAfter(seconds, [weak, gen] {
        if (auto self = weak.lock()) self->finished(gen);
      });
      return;
    }

    const auto& settings = pw::serviceSettings();
    // The device is looked for again with each utterance in auto mode, so one that appears later
    // is used from the next utterance on.
    bool toDevice = settings.speechOutput == pw::SpeechOutput::Device ||
                    (settings.speechOutput == pw::SpeechOutput::Auto && soundDeviceExists());
    pw::espeak::Job j;
    j.pieces = sentences(utterance->speechString);
    // The speed is kept within 80 to 450 words per minute: a setting of 240 at rate 1 gives 480,
    // cut to 450.
    j.wordsPerMinute =
        static_cast<int>(std::lround(std::clamp(pw::wordsPerMinuteAtRate(utterance->rate), 80.0, 450.0)));
    // A multiplier of 1 maps to the middle pitch 50, 0.5 to 25 and 2 to the top, 100.
    j.pitch = static_cast<int>(std::lround(std::clamp(50.0 * utterance->pitchMultiplier, 0.0, 100.0)));
    j.volume = static_cast<int>(std::lround(std::clamp(100.0 * utterance->volume, 0.0, 200.0)));
    j.voice = espeakVoiceName(utterance->voice);
    j.fallbackVoice = settings.speechVoice;
    if (!toDevice) {
      // The process id and the counter together keep file names apart between running processes
      // and between utterances.
      static std::size_t wavCounter = 0;
      j.wavPath = pw::temporaryDirectory() + "speech-" + std::to_string(::getpid()) + "-" +
                  std::to_string(++wavCounter) + ".wav";
      spoken.wavPath = j.wavPath;
    }
    if (observer()) observer()(spoken);
    job = pw::espeak::submit(std::move(j));
    poll(gen);
  }

  // Looks once per interval and re-arms itself until the job is done. A stop, or a newer
  // utterance, ends the chain through the generation check.
  void poll(std::uint64_t gen) {
    std::weak_ptr<State> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(kPollInterval, [weak, gen] {
      auto self = weak.lock();
      if (!self || self->generation != gen || !self->job) return;
      if (!self->job->done.load()) return self->poll(gen);
      // A failed synthesis still ends the utterance: the platform reports
      // it as spoken, there is nothing else the app could do with it.
      self->finished(gen);
    });
  }

  // Ends the current utterance for both backends. A stale generation, or nothing current, leaves
  // everything as it is.
  void finished(std::uint64_t gen) {
    if (gen != generation || !current) return;
    auto utterance = std::move(current);
    current.reset();
    job.reset();
    // The next utterance starts before this one's finish is reported, so isSpeaking stays true in
    // that delegate call. Its start report is only queued here and therefore still comes after the
    // finish report.
    if (!waiting.empty()) startNext();
    // Keep this state alive through the delegate call, which may destroy
    // the synthesizer.
    auto keep = shared_from_this();
    report([&](AVSpeechSynthesizerDelegate& d, AVSpeechSynthesizer& s) {
      d.speechSynthesizer_didFinishSpeechUtterance_(s, utterance);
    });
  }

  bool stop() {
    if (!current) return false;
    // The worker sees this flag through the shared job state, so it is set before the reference is
    // dropped.
    if (job) job->cancelled = true;
    job.reset();
    // Makes pending polls and silent timers of the stopped utterance stale.
    ++generation;
    auto utterance = std::move(current);
    current.reset();
    waiting.clear();
    std::weak_ptr<State> weak = weak_from_this();
    // The cancel report is owed even when speech starts again before it runs.
    DispatchQueue::main().async([weak, utterance] {
      auto self = weak.lock();
      if (!self) return;
      self->report([&](AVSpeechSynthesizerDelegate& d, AVSpeechSynthesizer& s) {
        d.speechSynthesizer_didCancelSpeechUtterance_(s, utterance);
      });
    });
    return true;
  }
};

AVSpeechSynthesizer::AVSpeechSynthesizer() : state_(std::make_shared<State>()) { state_->owner = this; }

// Tells a running job to stop, then clears the owner: a task that still holds the state finds no
// synthesizer to report to.
AVSpeechSynthesizer::~AVSpeechSynthesizer() {
  if (state_->job) state_->job->cancelled = true;
  state_->owner = nullptr;
}

void AVSpeechSynthesizer::speakUtterance(std::shared_ptr<AVSpeechUtterance> utterance) {
  if (!utterance) return;
  state_->waiting.push_back(std::move(utterance));
  // With an utterance already current, the new one waits until finished() takes it from the queue.
  if (!state_->current) state_->startNext();
}

bool AVSpeechSynthesizer::stopSpeakingAtBoundary(AVSpeechBoundary) { return state_->stop(); }

bool AVSpeechSynthesizer::isSpeaking() const { return state_->current != nullptr; }

namespace pw {

SpeechBackendKind activeSpeechBackend() {
  switch (serviceSettings().speechBackend) {
    case SpeechBackend::Silent: return SpeechBackendKind::Silent;
    case SpeechBackend::Espeak: return SpeechBackendKind::Espeak;
    case SpeechBackend::Auto: break;
  }
  // On the virtual clock (tests, scripts) speech must take clock time, not
  // the worker's real time, so auto speaks silently there.
  if (clockMode() == ClockMode::Virtual) return SpeechBackendKind::Silent;
  // Looked up once per process; the answer is kept for later calls.
  static const bool haveEspeak = espeak::available();
  return haveEspeak ? SpeechBackendKind::Espeak : SpeechBackendKind::Silent;
}

SpeechObserver setSpeechObserver(SpeechObserver o) { return std::exchange(observer(), std::move(o)); }

// Exponential scale around the setting: rate 0.5 gives factor 1, 0.75 about 1.41. Rates outside 0
// to 1 are clamped first.
double wordsPerMinuteAtRate(float rate) {
  double r = std::clamp(static_cast<double>(rate), 0.0, 1.0);
  return serviceSettings().speechWordsPerMinute * std::exp2((r - 0.5) * 2.0);
}

// At 180 words per minute, 9 words take 9 * 60 / 180 = 3 seconds; text without words takes none.
double silentSpeechDuration(const NSString& text, float rate) {
  return static_cast<double>(countWords(text)) * 60.0 / wordsPerMinuteAtRate(rate);
}

}  // namespace pw
