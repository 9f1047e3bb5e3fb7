#include "platform/Device/DeviceMain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/Device/Device.h"
#include "platform/Device/DeviceOptions.h"
#include "platform/Device/DeviceShots.h"
#include "platform/Dispatch/Clock.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/Console.h"

namespace pw {

namespace {

void writeOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// The interactive prompt. Lines that arrive while it waits for input (a
// delayed task ran) go on a line of their own, and the prompt comes again.
struct Prompt {
  bool enabled = false;
  bool shown = false;
  bool interrupted = false;

  void show() {
    if (!enabled) return;
    writeOut("penwick> ");
    shown = true;
    interrupted = false;
  }
  // Before anything the device prints.
  void breakLine() {
    if (!shown) return;
    writeOut("\n");
    shown = false;
    interrupted = true;
  }
  // After the main queue ran while waiting.
  void restore() {
    if (interrupted) show();
  }
};

Prompt& prompt() {
  static Prompt p;
  return p;
}

// One line of input, or the news that a line was over the device's limit (its
// bytes are dropped as they arrive, never kept).
struct InputLine {
  std::string text;
  bool tooLong = false;
};

// Reads lines from a file descriptor. While it waits for input on the real
// clock it keeps serving the main queue, so delayed tasks run on time.
class LineReader {
 public:
  LineReader(int fd, Device& device) : fd_(fd), device_(device) {}

  std::optional<InputLine> next() {
    for (;;) {
      if (std::size_t nl = buffer_.find('\n'); nl != std::string::npos) {
        InputLine line;
        line.tooLong = dropping_;
        if (!dropping_) line.text = buffer_.substr(0, nl);
        dropping_ = false;
        buffer_.erase(0, nl + 1);
        return line;
      }
      if (!dropping_ && buffer_.size() > kMaxCommandLineBytes) dropping_ = true;
      if (dropping_) buffer_.clear();
      if (eof_) {
        if (buffer_.empty() && !dropping_) return std::nullopt;
        InputLine line;
        line.tooLong = dropping_;
        if (!dropping_) line.text.swap(buffer_);
        buffer_.clear();
        dropping_ = false;
        return line;
      }
      if (clockMode() == ClockMode::Real && !runloop::waitForWork(fd_)) {
        device_.settle();
        prompt().restore();
        continue;
      }
      char chunk[4096];
      ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        eof_ = true;
        continue;
      }
      prompt().shown = false;  // the user's line ends with their newline
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
  Device& device_;
  std::string buffer_;
  bool dropping_ = false;  // inside a line over the limit, until its newline
  bool eof_ = false;
};

}  // namespace

int deviceMain(int argc, char* argv[], const std::string& delegateClassName) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  DeviceOptionsResult parsed = parseDeviceOptions(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "penwick: %s\nTry 'penwick --help'.\n", parsed.error->c_str());
    return 2;
  }
  DeviceOptions& options = parsed.options;
  if (options.help) {
    writeOut(deviceUsage());
    return 0;
  }

  const bool fromStdin = !options.script || *options.script == "-";
  int fd = STDIN_FILENO;
  if (!fromStdin) {
    fd = ::open(options.script->c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
      ::close(fd);
      fd = -1;
    }
    if (fd < 0) {
      std::fprintf(stderr, "penwick: cannot read the script '%s'\n", options.script->c_str());
      return 2;
    }
  }
  const bool interactive = fromStdin && ::isatty(STDIN_FILENO);
  if (!options.clockGiven) options.config.clock = interactive ? ClockMode::Real : ClockMode::Virtual;

  Device device;
  if (auto error = device.configure(options.config)) {
    std::fprintf(stderr, "penwick: %s\n", error->c_str());
    if (fd != STDIN_FILENO) ::close(fd);
    return 2;
  }
  std::optional<ShotRecorder> shots;
  if (options.shotsDir) {
    if (auto error = ShotRecorder::prepare(*options.shotsDir)) {
      std::fprintf(stderr, "penwick: --shots: cannot use '%s': %s\n", options.shotsDir->c_str(), error->c_str());
      if (fd != STDIN_FILENO) ::close(fd);
      return 2;
    }
    shots.emplace(*options.shotsDir);
  }
  // A picture that could not be written is said on standard error; the run goes on.
  auto recordShot = [&shots] {
    if (!shots) return;
    if (auto error = shots->record()) std::fprintf(stderr, "penwick: --shots: %s\n", error->c_str());
  };
  prompt() = Prompt{};
  prompt().enabled = interactive;
  device.setEventSink([](const std::string& line) {
    prompt().breakLine();
    writeOut(line + "\n");
  });
  ConsoleSink previousSink = setConsoleSink([](std::string_view line) {
    prompt().breakLine();
    std::string out = "| ";
    out.append(line);
    out += '\n';
    writeOut(out);
  });

  int status = 0;
  DeviceResult launched = device.launch(delegateClassName);
  if (!launched) {
    writeOut("error: " + launched.reason + "\n");
    status = 1;
  } else {
    recordShot();
  }

  LineReader reader(fd, device);
  for (int lineNumber = 1; status == 0; ++lineNumber) {
    prompt().show();
    std::optional<InputLine> line = reader.next();
    if (!line) {
      if (interactive) writeOut("\n");
      break;
    }
    DeviceResult r =
        line->tooLong ? DeviceResult::failure(commandLineTooLongReason()) : device.runLine(line->text);
    recordShot();
    for (const std::string& l : r.lines) writeOut(l + "\n");
    if (!r.ok) {
      writeOut(interactive ? "error: " + r.reason + "\n"
                           : "error: line " + std::to_string(lineNumber) + ": " + r.reason + "\n");
      if (!interactive) status = 1;
    }
    if (r.quit) break;
  }
  if (fd != STDIN_FILENO) ::close(fd);
  setConsoleSink(std::move(previousSink));
  prompt() = Prompt{};
  return status;
}

}  // namespace pw
