#pragma once
// Speech synthesis. Utterances are spoken one after another in the order
// handed over; `isSpeaking` is true from the hand-over until the last one ends
// or speech is stopped. Speaking never blocks the caller: the real backend
// (espeak-ng) synthesises on a worker thread of the platform, and every
// delegate report arrives on the main queue, on a later turn of the run loop.
//
// Backends (settings key speech.backend): espeak-ng, to the sound device or,
// without one, to a WAV file in the container's tmp/; or silent, where an
// utterance takes words / speed minutes on the clock. `auto` takes espeak-ng
// on the real clock and the silent backend on the virtual one.
//
// A stopped utterance is reported as cancelled, never as finished; utterances
// still waiting are dropped without a report.

#include <functional>
#include <memory>
#include <string>

#include "platform/AVFoundation/AVSpeechUtterance.h"
#include "platform/Foundation/NSObject.h"

class AVSpeechSynthesizer;

enum class AVSpeechBoundary { Immediate, Word };

class AVSpeechSynthesizerDelegate {
 public:
  virtual ~AVSpeechSynthesizerDelegate() = default;
  virtual void speechSynthesizer_didStartSpeechUtterance_(AVSpeechSynthesizer&,
                                                          const std::shared_ptr<AVSpeechUtterance>&) {}
  virtual void speechSynthesizer_didFinishSpeechUtterance_(AVSpeechSynthesizer&,
                                                           const std::shared_ptr<AVSpeechUtterance>&) {}
  virtual void speechSynthesizer_didCancelSpeechUtterance_(AVSpeechSynthesizer&,
                                                           const std::shared_ptr<AVSpeechUtterance>&) {}
};

class AVSpeechSynthesizer : public NSObject {
 public:
  AVSpeechSynthesizer();
  ~AVSpeechSynthesizer() override;

  // Held weakly.
  Ref<AVSpeechSynthesizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const Ref<AVSpeechSynthesizerDelegate>& delegate) { delegate_ = delegate; }

  // Queues the utterance; a null one is ignored.
  void speakUtterance(std::shared_ptr<AVSpeechUtterance> utterance);
  // Stops the current utterance and drops the waiting ones. Returns false
  // when nothing was being spoken. Both boundaries stop at once: the current
  // word is not finished.
  bool stopSpeakingAtBoundary(AVSpeechBoundary boundary);
  bool isSpeaking() const;

  struct State;

 private:
  Weak<AVSpeechSynthesizerDelegate> delegate_;
  std::shared_ptr<State> state_;
};

namespace pw {

// Which backend an utterance handed over now would use.
enum class SpeechBackendKind { Espeak, Silent };
SpeechBackendKind activeSpeechBackend();

// Observes each utterance as it starts: the text, the backend, and for
// espeak-ng to a file the WAV file's path (empty otherwise). For the device's
// report. Returns the previous observer.
struct SpokenUtterance {
  std::string text;  // UTF-8
  SpeechBackendKind backend;
  std::string wavPath;
};
using SpeechObserver = std::function<void(const SpokenUtterance&)>;
SpeechObserver setSpeechObserver(SpeechObserver observer);

// Seconds the silent backend takes for `text` at `rate` (utterance scale).
double silentSpeechDuration(const NSString& text, float rate);
// Words per minute at an utterance rate: the setting's speed at 0.5, half of
// it at 0, twice it at 1.
double wordsPerMinuteAtRate(float rate);

}  // namespace pw
