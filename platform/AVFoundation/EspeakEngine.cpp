/*
 * Runs speech jobs one after another on a single worker thread, since espeak-ng keeps process-wide
 * state. submit() queues a job and returns its JobState; run() takes jobs in order, and perform()
 * prepares the library, feeds it the pieces and ends in finish(). When a file is wanted, samples
 * arrive in synthCallback and go to the WavWriter. The JobState is shared with the submitter, who
 * may set cancelled and watches done.
 */
#include "platform/AVFoundation/EspeakEngine.h"

#include <espeak-ng/speak_lib.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <thread>
#include <utility>

namespace pw::espeak {

namespace {

// A 16-bit mono PCM WAV file written as samples arrive; the sizes in the
// header are filled in when it is closed.
class WavWriter {
 public:
  bool open(const std::string& path, int sampleRate) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    sampleRate_ = sampleRate;
    // This first header holds a data size of zero and reserves the 44 bytes, so samples land after
    // it.
    return writeHeader(0);
  }
  bool write(const short* samples, int count) {
    // An empty chunk counts as success while the file is open.
    if (!file_ || count <= 0) return file_ != nullptr;
    dataBytes_ += static_cast<std::uint32_t>(count) * 2u;
    return std::fwrite(samples, 2, static_cast<std::size_t>(count), file_) == static_cast<std::size_t>(count);
  }
  bool close() {
    if (!file_) return false;
    bool ok = std::fseek(file_, 0, SEEK_SET) == 0 && writeHeader(dataBytes_);
    // fclose runs even when the header rewrite failed, and its result counts because buffered data
    // may only reach the disk here.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok;
  }
  // Covers a writer dropped without close(), as when open() fails on the header; the sizes are
  // then not filled in.
  ~WavWriter() {
    if (file_) std::fclose(file_);
  }

 private:
  void put32(unsigned char* p, std::uint32_t v) {
    // Writes the low byte first, as WAV requires, whatever the host's byte order: 0x12345678
    // becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
  }
  void put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
  }
  bool writeHeader(std::uint32_t dataBytes) {
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    // The RIFF size leaves out its own first 8 bytes, so 44 - 8 = 36 plus the data: 1000 samples
    // give 2000 + 36 = 2036.
    put32(h + 4, 36 + dataBytes);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, 1);  // mono
    put32(h + 24, static_cast<std::uint32_t>(sampleRate_));
    put32(h + 28, static_cast<std::uint32_t>(sampleRate_) * 2u);
    put16(h + 32, 2);
    put16(h + 34, 16);
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    put32(h + 40, dataBytes);
    return std::fwrite(h, 1, sizeof h, file_) == sizeof h;
  }

  std::FILE* file_ = nullptr;
  int sampleRate_ = 22050;
  std::uint32_t dataBytes_ = 0;
};

// What the synthesis callback needs for the running job.
struct Running {
  JobState* state = nullptr;
  WavWriter* wav = nullptr;
  bool writeFailed = false;
};

// user_data is the Running passed to espeak_Synth. Returning 1 makes the library abandon the
// current piece, 0 lets it go on.
int synthCallback(short* wav, int numSamples, espeak_EVENT* events) {
  auto* run = events ? static_cast<Running*>(events->user_data) : nullptr;
  if (!run) return 0;
  if (run->state->cancelled.load()) return 1;
  if (run->wav && wav && numSamples > 0 && !run->wav->write(wav, numSamples)) {
    run->writeFailed = true;
    return 1;
  }
  return 0;
}

class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      for (auto& [job, st] : jobs_) st->cancelled = true;
    }
    wake_.notify_all();
    // The lock is released by now, as run() needs it to see stopping_. Joining comes before
    // espeak_Terminate because the worker may still be inside the library.
    if (thread_.joinable()) thread_.join();
    if (mode_ != Mode::None) espeak_Terminate();
  }

  std::shared_ptr<JobState> submit(Job job) {
    auto st = std::make_shared<JobState>();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The thread starts with the first job; doing so under the lock keeps two submitters from
      // both starting one.
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
      jobs_.emplace_back(std::move(job), st);
    }
    wake_.notify_one();
    return st;
  }

 private:
  enum class Mode { None, File, Device };

  void run() {
    for (;;) {
      std::pair<Job, std::shared_ptr<JobState>> next;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
          // Jobs that never ran are finished too, so that whoever polls their state sees done.
          for (auto& [job, st] : jobs_) finish(*st, false, "stopped");
          jobs_.clear();
          return;
        }
        // The job is moved out so that perform() runs without the lock and submit() need not wait
        // for speech to end.
        next = std::move(jobs_.front());
        jobs_.pop_front();
      }
      perform(next.first, *next.second);
    }
  }

  static void finish(JobState& st, bool ok, std::string error) {
    st.ok = ok;
    st.error = std::move(error);
    // Stored last: a reader that sees done as true can then read ok and error, which are already
    // written.
    st.done.store(true);
  }

  // The output is fixed at initialisation, so changing it means terminating and starting the
  // library again. After a failure mode_ stays None, and the next job tries afresh.
  bool ensureMode(Mode wanted) {
    if (mode_ == wanted) return true;
    if (mode_ != Mode::None) espeak_Terminate();
    mode_ = Mode::None;
    auto output = wanted == Mode::Device ? AUDIO_OUTPUT_SYNCH_PLAYBACK : AUDIO_OUTPUT_SYNCHRONOUS;
    int rate = espeak_Initialize(output, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) return false;
    sampleRate_ = rate;
    espeak_SetSynthCallback(synthCallback);
    mode_ = wanted;
    return true;
  }

  void perform(const Job& job, JobState& st) {
    if (st.cancelled.load()) return finish(st, false, "cancelled");
    bool toDevice = job.wavPath.empty();
    if (!ensureMode(toDevice ? Mode::Device : Mode::File)) {
      return finish(st, false, "espeak-ng could not be initialised");
    }
    // The fallback voice is tried only when the job's own voice is refused.
    if (espeak_SetVoiceByName(job.voice.c_str()) != EE_OK &&
        espeak_SetVoiceByName(job.fallbackVoice.c_str()) != EE_OK) {
      return finish(st, false, "no espeak-ng voice \"" + job.voice + "\"");
    }
    espeak_SetParameter(espeakRATE, job.wordsPerMinute, 0);
    espeak_SetParameter(espeakPITCH, job.pitch, 0);
    espeak_SetParameter(espeakVOLUME, job.volume, 0);

    WavWriter wav;
    Running running{&st, nullptr, false};
    if (!toDevice) {
      if (!wav.open(job.wavPath, sampleRate_)) {
        return finish(st, false, "cannot write " + job.wavPath);
      }
      running.wav = &wav;
    }
    // Sentence by sentence: espeak-ng's own playback cannot be interrupted
    // from the callback, so a stop takes effect at the next sentence there
    // (and at the next chunk of samples when writing a file).
    espeak_ERROR err = EE_OK;
    for (const auto& piece : job.pieces) {
      if (st.cancelled.load() || running.writeFailed) break;
      // The size includes the terminating zero.
      err = espeak_Synth(piece.c_str(), piece.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &running);
      if (err != EE_OK) break;
      espeak_Synchronize();
    }
    // The file is closed after a cancel or an error as well. Cancellation is tested first, so a
    // stopped job is reported as cancelled even if a write or synthesis error came with it.
    bool closed = toDevice || wav.close();
    if (st.cancelled.load()) return finish(st, false, "cancelled");
    if (err != EE_OK) return finish(st, false, "espeak-ng synthesis failed");
    if (running.writeFailed || !closed) return finish(st, false, "cannot write " + job.wavPath);
    finish(st, true, "");
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<Job, std::shared_ptr<JobState>>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
  // Touched only by the worker thread (and the destructor after the join).
  Mode mode_ = Mode::None;
  int sampleRate_ = 22050;
};

Worker& worker() {
  static Worker w;
  return w;
}

}  // namespace

// Finds the library's data directory and looks for a file in it, without initialising the engine
// the worker uses.
bool available() {
  const char* path = nullptr;
  espeak_Info(&path);
  if (!path) return false;
  struct stat st {};
  std::string phontab = std::string(path) + "/phontab";
  return ::stat(phontab.c_str(), &st) == 0;
}

std::shared_ptr<JobState> submit(Job job) { return worker().submit(std::move(job)); }

}  // namespace pw::espeak
