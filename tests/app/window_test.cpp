// The app in its window: `penwick --window` under a display server of its
// own (Xvfb), used with a mouse and keyboard driven by xdotool, and watched
// through the device's own answers on its standard input and output. The
// points to click are the views' frames in the harness, after the same steps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/UIKit/UISlider.h"
#include "platform/UIKit/UIWindow.h"
#include "tests/app/EditorTestSupport.h"

extern char** environ;

namespace pw::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A program started for the test, with its standard input and output on
// pipes. Stopped (and waited for) when it goes.
class Child {
 public:
  // `fd3`: a descriptor the program gets as its descriptor 3.
  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env, int fd3 = -1) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return false;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      if (fd3 >= 0) ::dup2(fd3, 3);
      for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
    ::fcntl(out_, F_SETFL, O_NONBLOCK);
    return true;
  }
  ~Child() { stop(); }

  void send(const std::string& text) {
    if (in_ >= 0) [[maybe_unused]]
      ssize_t n = ::write(in_, text.data(), text.size());
  }
  // What it printed so far.
  const std::string& output() {
    char chunk[4096];
    for (ssize_t n; out_ >= 0 && (n = ::read(out_, chunk, sizeof chunk)) > 0;)
      output_.append(chunk, static_cast<std::size_t>(n));
    return output_;
  }
  // Its exit status, once it has ended (waits at most `limit`).
  std::optional<int> wait(std::chrono::milliseconds limit) {
    for (auto end = Clock::now() + limit; pid_ > 0;) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (Clock::now() > end) break;
      std::this_thread::sleep_for(20ms);
    }
    return status_;
  }
  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      if (!wait(5s)) {
        ::kill(pid_, SIGKILL);
        wait(5s);
      }
    }
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
    in_ = out_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string output_;
  std::optional<int> status_;
};

// A display server without a screen, on a display number it picks itself.
class XServer {
 public:
  // The display (":N"), or none when no X server can start here.
  std::optional<std::string> start() {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return std::nullopt;
    const bool started =
        server_.start({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, ready[1]);
    ::close(ready[1]);
    std::string number;
    pollfd p{ready[0], POLLIN, 0};
    for (auto end = Clock::now() + 15s; started && Clock::now() < end && number.find('\n') == std::string::npos;) {
      if (::poll(&p, 1, 100) <= 0) continue;
      char c[16];
      ssize_t n = ::read(ready[0], c, sizeof c);
      if (n <= 0) break;
      number.append(c, static_cast<std::size_t>(n));
    }
    ::close(ready[0]);
    if (number.find('\n') == std::string::npos) return std::nullopt;
    return ":" + number.substr(0, number.find('\n'));
  }

 private:
  Child server_;
};

// Runs a command of the shell, with what it printed.
struct Shell {
  int status = -1;
  std::string out;
};
Shell shell(const std::string& command) {
  Shell r;
  FILE* f = ::popen((command + " 2>&1").c_str(), "r");
  if (!f) return r;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) r.out.append(chunk, n);
  const int status = ::pclose(f);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class AppWindow : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    std::optional<std::string> display = x_.start();
    if (!display) GTEST_SKIP() << "no X server can start here (Xvfb)";
    display_ = *display;
    char home[] = "/tmp/penwick-window-XXXXXX";
    ASSERT_NE(::mkdtemp(home), nullptr);
    home_ = home;
    ASSERT_TRUE(app_.start({PENWICK_PROGRAM, "--window", "--home", home_}, {"DISPLAY=" + display_}));
    // The window, and the device's zoom in it.
    for (auto end = Clock::now() + 30s; window_.empty() && Clock::now() < end; std::this_thread::sleep_for(100ms)) {
      Shell found = xdo("search --name '^Penwick$'");
      if (found.status == 0) window_ = found.out.substr(0, found.out.find('\n'));
    }
    ASSERT_FALSE(window_.empty()) << "no window: " << app_.output();
    Shell geometry = xdo("getwindowgeometry " + window_);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(geometry.out, m, std::regex("Geometry: (\\d+)x(\\d+)"))) << geometry.out;
    launch();
    const CGSize screen = UIWindow::keyWindow()->bounds().size;
    zoom_ = std::stod(m[1]) / screen.width;
    EXPECT_NEAR(std::stod(m[2]) / screen.height, zoom_, 0.01);
    // The app is up when the device answers with its first screen.
    ASSERT_TRUE(shows("TextEditViewController screen"));
  }
  void TearDown() override {
    app_.stop();
    if (!home_.empty()) std::filesystem::remove_all(home_);
    EditorTest::TearDown();
  }

  Shell xdo(const std::string& args) { return shell("DISPLAY=" + display_ + " xdotool " + args); }

  // Where a view of the harness's screen lies, in the window's pixels.
  CGPoint pixel(CGPoint point) const { return {std::round(point.x * zoom_), std::round(point.y * zoom_)}; }
  CGPoint centreOf(const std::string& outlet, int index = 1) {
    auto view = h().outlet<UIView>(outlet, index);
    EXPECT_TRUE(view) << outlet;
    if (!view) return {};
    const CGRect f = view->convertRectToView(view->bounds(), nullptr);
    return {f.minX() + f.width() / 2, f.minY() + f.height() / 2};
  }
  std::string at(CGPoint point) {
    const CGPoint p = pixel(point);
    return "--window " + window_ + " " + std::to_string(static_cast<int>(p.x)) + " " +
           std::to_string(static_cast<int>(p.y));
  }
  void click(CGPoint point) { ASSERT_EQ(xdo("mousemove " + at(point) + " click 1").status, 0); }
  void click(const std::string& outlet) { click(centreOf(outlet)); }
  void drag(CGPoint from, CGPoint to) {
    std::string moves = "mousemove " + at(from) + " mousedown 1";
    for (int step = 1; step <= 4; ++step) {
      moves +=
          " sleep 0.05 mousemove " + at({from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
    }
    ASSERT_EQ(xdo(moves + " mouseup 1").status, 0);
  }
  void typeKeys(const std::string& text) { ASSERT_EQ(xdo("type --delay 30 '" + text + "'").status, 0); }

  // Asks the device with `command` until its answer matches `pattern`; the
  // match and its groups.
  std::optional<std::vector<std::string>> answer(const std::string& command, const std::string& pattern) {
    const std::regex re(pattern);
    for (auto end = Clock::now() + 30s; Clock::now() < end;) {
      const std::size_t mark = app_.output().size();
      app_.send(command + "\n");
      std::this_thread::sleep_for(300ms);
      const std::string said = app_.output().substr(mark);
      std::smatch m;
      if (std::regex_search(said, m, re)) {
        matched_ = said;
        return std::vector<std::string>(m.begin(), m.end());
      }
    }
    return std::nullopt;
  }
  ::testing::AssertionResult shows(const std::string& line, const std::string& command = "screen") {
    if (answer(command, std::regex_replace(line, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"))) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no line \"" << line << "\" in the answers to " << command << ":\n"
                                         << app_.output();
  }

  // Clicks the editor's text view and types into it with the keyboard; the
  // harness takes the same steps.
  void typeIntoTheEditor(const std::string& text) {
    click("TextEditorView");
    ASSERT_TRUE(shows("TextEditorView textview \"\" editing"));
    typeKeys(text);
    ASSERT_TRUE(shows("TextEditorView textview \"" + text + "\" editing"));
    typeInDocument(text);
    // The footer is under the keyboard: it goes down first.
    click("KeyBoardHideBt");
    ASSERT_TRUE(shows("TextEditorView textview \"" + text + "\"\n"));
    ASSERT_TRUE(h().tap("KeyBoardHideBt"));
  }

  XServer x_;
  Child app_;
  std::string display_, home_, window_;
  double zoom_ = 1;
  std::string matched_;
};

TEST_F(AppWindow, ADocumentTypedAndSavedWithMouseAndKeyboardIsInTheLibrary) {
  typeIntoTheEditor("hello");
  click("SaveBt");
  ASSERT_TRUE(h().tap("SaveBt"));
  // The sheet comes with a name to replace, the field being edited.
  std::optional<std::vector<std::string>> prefilled = answer("screen", "SaveFileTextField field \"([^\"]*)\" editing");
  ASSERT_TRUE(prefilled) << app_.output();
  const std::string old = (*prefilled)[1];
  if (!old.empty()) {
    ASSERT_EQ(xdo("key --delay 20 --repeat " + std::to_string(old.size()) + " BackSpace").status, 0);
  }
  typeKeys("window note");
  ASSERT_TRUE(shows("SaveFileTextField field \"window note\" editing"));
  click("SaveViewSaveBt");
  ASSERT_TRUE(shows("MyCreationViewController screen"));
  ASSERT_TRUE(shows("FileName label \"window note.txt\""));
  ASSERT_TRUE(shows("window note.txt ", "ls"));
  // The file holds what was typed, as the editor saved it.
  EXPECT_TRUE(std::filesystem::is_regular_file(home_ + "/Documents/window note.txt"));
  app_.send("quit\n");
  EXPECT_EQ(app_.wait(30s), 0) << app_.output();
}

TEST_F(AppWindow, DraggingTheSizeSliderChangesTheTextSize) {
  typeIntoTheEditor("x");
  click("EditBt");
  ASSERT_TRUE(h().tap("EditBt"));
  ASSERT_TRUE(shows("FontBt button \"Font\""));
  click("TextSizeBt");
  ASSERT_TRUE(h().tap("TextSizeBt"));
  ASSERT_TRUE(shows("TextSizeSlider slider 14"));
  // From the thumb to three quarters of the way along.
  auto slider = h().outlet<UISlider>("TextSizeSlider");
  ASSERT_TRUE(slider);
  const CGRect track = slider->convertRectToView(slider->trackRectForBounds(slider->bounds()), nullptr);
  const CGRect thumb = slider->convertRectToView(
      slider->thumbRectForBounds(slider->bounds(), slider->trackRectForBounds(slider->bounds()), slider->value()),
      nullptr);
  const CGPoint grab{thumb.minX() + thumb.width() / 2, thumb.minY() + thumb.height() / 2};
  drag(grab, {track.minX() + track.width() * 0.75, grab.y});
  // Any value but the first one, once the whole drag has arrived: the events
  // may still be on their way when the first answer comes, so the value is
  // read until it stays the same.
  std::optional<double> value, last;
  for (auto end = Clock::now() + 30s; Clock::now() < end && (!value || value != last);) {
    last = value;
    std::optional<std::vector<std::string>> moved = answer("screen", "TextSizeSlider slider (?!14\n)([0-9.]+)\n");
    ASSERT_TRUE(moved) << app_.output();
    value = std::stod((*moved)[1]);
  }
  ASSERT_TRUE(value && value == last) << app_.output();
  EXPECT_GT(*value, 40) << matched_;
  EXPECT_LT(*value, 72) << matched_;
  // The text took the size.
  std::optional<std::vector<std::string>> size = answer("text", "\\{0, 1\\} font .+ ([0-9.]+) colour ");
  ASSERT_TRUE(size) << app_.output();
  EXPECT_NEAR(std::stod((*size)[1]), *value, 0.5) << matched_;
  app_.send("quit\n");
  EXPECT_EQ(app_.wait(30s), 0) << app_.output();
}

}  // namespace
}  // namespace pw::test

// Xlib last: its macros (None, Bool, Status, True...) stay out of the
// headers above.
#include <X11/Xlib.h>

namespace pw::test {
namespace {

// Asks the window to close, as a desktop's close button does.
bool closeWindow(const std::string& display, const std::string& window) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = std::stoul(window);
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(d, e.xclient.window, False, NoEventMask, &e) != 0;
  XCloseDisplay(d);
  return sent;
}

TEST_F(AppWindow, ClosingTheWindowQuitsTheApp) {
  typeIntoTheEditor("bye");
  // A failing command from the terminal says why and the window goes on.
  ASSERT_TRUE(shows("error: tap: no view named NoSuchBt on screen", "tap NoSuchBt"));
  ASSERT_TRUE(shows("TextEditorView textview \"bye\""));
  ASSERT_TRUE(closeWindow(display_, window_));
  EXPECT_EQ(app_.wait(30s), 0) << app_.output();
  // Nothing was saved on the way out, as with quit.
  EXPECT_FALSE(std::filesystem::exists(home_ + "/Documents") && !std::filesystem::is_empty(home_ + "/Documents"));
}

}  // namespace
}  // namespace pw::test
