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
#include "platform/Device/DeviceWindow.h"
#include "platform/Device/LineInput.h"
#include "platform/Dispatch/Clock.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/Console.h"

namespace pw {

namespace {

void writeOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushed on each call, so a program reading through a pipe gets each piece at once, not when
  // the buffer fills.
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
    // Only the first of several lines arriving in a row finds the prompt shown, so just one line
    // break is added.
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

// Reads lines from a file descriptor. While it waits for input on the real
// clock it keeps serving the main queue, so delayed tasks run on time.
class LineReader {
 public:
  LineReader(LineInput& input, Device& device) : input_(input), device_(device) {}

  std::optional<InputLine> next() {
    for (;;) {
      if (std::optional<InputLine> line = input_.take()) return line;
      if (input_.ended()) return std::nullopt;
      if (clockMode() == ClockMode::Real && !runloop::waitForWork(input_.fd())) {
        device_.settle();
        prompt().restore();
        continue;
      }
      if (input_.read(true) && !input_.ended()) prompt().shown = false;  // the user's line ends with their newline
    }
  }

 private:
  LineInput& input_;
  Device& device_;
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
  if (!options.clockGiven) options.config.clock = interactive || options.window ? ClockMode::Real : ClockMode::Virtual;
  // A failing command ends a script. Commands typed at a terminal, or sent
  // to a device in a window, go on after one.
  const bool failureEnds = !interactive && !(options.window && fromStdin);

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
  std::optional<DeviceWindow> window;
  if (options.window) {
    window.emplace();
    if (auto error = window->open()) {
      std::fprintf(stderr, "penwick: --window: %s\n", error->c_str());
      if (fd != STDIN_FILENO) ::close(fd);
      return 2;
    }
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

  // Runs one command line and prints its answer; false ends the run.
  int lineNumber = 0;
  auto command = [&](const InputLine& line) {
    ++lineNumber;
    DeviceResult r = line.tooLong ? DeviceResult::failure(commandLineTooLongReason()) : device.runLine(line.text);
    recordShot();
    for (const std::string& l : r.lines) writeOut(l + "\n");
    if (!r.ok) {
      writeOut(failureEnds ? "error: line " + std::to_string(lineNumber) + ": " + r.reason + "\n"
                           : "error: " + r.reason + "\n");
      if (failureEnds) status = 1;
    }
    return status == 0 && !r.quit;
  };

  LineInput input(fd);
  if (window && status == 0) {
    // The window serves the input as it comes; its end leaves the window
    // open until it is closed.
    prompt().show();
    window->run(device, input,
                {.line =
                     [&](const InputLine& line) {
                       if (!command(line)) return false;
                       prompt().show();
                       return true;
                     },
                 .inputEnded =
                     [&] {
                       if (interactive) writeOut("\n");
                       prompt().enabled = false;
                     },
                 .moved =
                     [&] {
                       recordShot();
                       prompt().restore();
                     }});
  } else {
    LineReader reader(input, device);
    while (status == 0) {
      prompt().show();
      std::optional<InputLine> line = reader.next();
      if (!line) {
        if (interactive) writeOut("\n");
        break;
      }
      if (!command(*line)) break;
    }
  }
  window.reset();
  if (fd != STDIN_FILENO) ::close(fd);
  setConsoleSink(std::move(previousSink));
  prompt() = Prompt{};
  return status;
}

}  // namespace pw
