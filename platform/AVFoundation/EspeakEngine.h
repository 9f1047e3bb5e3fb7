#pragma once
// The espeak-ng worker behind the speech synthesizer: one platform thread for
// the process (the library keeps global state), fed with jobs. A job speaks to
// the sound device or writes a WAV file; cancelling it stops synthesis at the
// next chunk of samples.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pw::espeak {

// True when espeak-ng's voice data can be found.
bool available();

struct Job {
  // The text in UTF-8, cut into sentences (spoken in order).
  std::vector<std::string> pieces;
  int wordsPerMinute = 175;
  int pitch = 50;    // 0..100
  int volume = 100;  // 0..200
  std::string voice = "en";
  std::string fallbackVoice = "en";
  std::string wavPath;  // empty: to the sound device
};

struct JobState {
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  // Valid once done.
  bool ok = false;
  std::string error;
};

// Queues the job on the worker thread; poll the state from the caller.
std::shared_ptr<JobState> submit(Job job);

}  // namespace pw::espeak
