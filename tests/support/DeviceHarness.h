#pragma once
// The simulated device for tests: one call per device command (same
// semantics as the `penwick` program's commands), the screens and their
// outlets, the captured console and the virtual clock.
//
//   pw::DeviceHarness h({.device = "phone", .os = "17"});
//   ASSERT_TRUE(h.launch("AppDelegate"));
//   EXPECT_TRUE(h.tap("SaveBt"));
//   EXPECT_TRUE(h.type("abc"));
//   EXPECT_EQ(h.console(), (std::vector<std::string>{"File saved at: ..."}));
//
// Each harness starts from a clean platform (main queue, virtual clock,
// first responder, application) and, unless a home is given, a fresh
// container in a temporary folder that is removed afterwards. The platform
// is one per process: use one harness at a time.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Device/Device.h"
#include "platform/Foundation/Console.h"
#include "platform/UIKit/Render/ScreenRenderer.h"
#include "platform/UIKit/UIView.h"
#include "platform/UIKit/UIViewController.h"
#include "tests/support/TempFolder.h"

namespace pw {

// A command's result that gtest's EXPECT_TRUE / ASSERT_TRUE print with its
// reason when the command failed.
struct HarnessResult : DeviceResult {
  HarnessResult() = default;
  HarnessResult(DeviceResult r) : DeviceResult(std::move(r)) {}  // NOLINT: implicit
  operator ::testing::AssertionResult() const {                  // NOLINT: implicit
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << reason;
  }
};

class DeviceHarness {
 public:
  explicit DeviceHarness(DeviceConfig config = {});
  ~DeviceHarness();
  DeviceHarness(const DeviceHarness&) = delete;
  DeviceHarness& operator=(const DeviceHarness&) = delete;

  // Fails with the configuration's error when the configuration was refused.
  HarnessResult launch(const std::string& delegateClassName);

  // One command line in the program's syntax, or several lines run in order
  // up to the first failure (whose result is returned).
  HarnessResult run(std::string_view line) { return device_.runLine(line); }
  HarnessResult script(std::string_view lines);

  HarnessResult screen() { return device_.screen(); }
  HarnessResult tap(const Target& t) { return device_.tap(t); }
  HarnessResult focus(const Target& t) { return device_.focus(t); }
  HarnessResult type(const std::string& text) { return device_.type(text); }
  HarnessResult deleteBackward(int count = 1) { return device_.deleteBackward(count); }
  HarnessResult select(long long location, long long length) { return device_.select(location, length); }
  HarnessResult row(const Target& t, long long n) { return device_.row(t, n); }
  HarnessResult item(const Target& t, long long n) { return device_.item(t, n); }
  HarnessResult button(const Target& t, long long n) { return device_.button(t, n); }
  HarnessResult swipe(const Target& t, SwipeDirection d) { return device_.swipe(t, d); }
  HarnessResult slide(const Target& t, double value) { return device_.slide(t, value); }
  HarnessResult alert(const std::string& button) { return device_.alert(button); }
  HarnessResult pick(const std::vector<std::string>& paths) { return device_.pick(paths); }
  HarnessResult pickCancel() { return device_.pickCancel(); }
  HarnessResult colour(const std::string& hex, double alpha = 1.0) { return device_.colour(hex, alpha); }
  HarnessResult keyboardHide() { return device_.keyboardHide(); }
  HarnessResult wait(double seconds) { return device_.wait(seconds); }
  HarnessResult background() { return device_.background(); }
  HarnessResult activate() { return device_.activate(); }
  HarnessResult text() { return device_.text(); }
  HarnessResult ls() { return device_.ls(); }
  HarnessResult shot(const std::string& path) { return device_.shot(path); }
  // The window's input: points of the screen, keys of a desktop keyboard.
  HarnessResult touchAt(CGPoint point) { return device_.touchAt(point); }
  HarnessResult drag(CGPoint from, CGPoint to) { return device_.drag(from, to); }
  HarnessResult scrollAt(CGPoint point, CGSize delta) { return device_.scrollAt(point, delta); }
  HarnessResult press(KeyPress key) { return device_.press(key); }
  // The screen as `shot` draws it, without a file (pixel checks).
  render::Picture picture(double scale = 2) const { return render::drawScreen(scale); }

  // ---- what the app did -------------------------------------------------------
  // The console lines written since the harness started (or the last clear).
  const std::vector<std::string>& console() const { return capture_->lines(); }
  std::string consoleText() const { return capture_->text(); }
  void clearConsole() { capture_->clear(); }
  // What the device reported besides the console (print jobs, shares,
  // review requests, opened links), one line each, as the program prints it.
  const std::vector<std::string>& events() const { return events_; }
  void clearEvents() { events_.clear(); }

  // The clock (virtual unless configured otherwise), in seconds since 1970.
  double now() const;
  // The container folder and its Documents folder (with no trailing '/').
  const std::string& home() const { return home_; }
  std::string documentsPath() const { return home_ + "/Documents"; }

  Ref<UIViewController> topViewController() const { return device_.topViewController(); }
  template <class T = UIViewController>
  Ref<T> top() const {
    return std::dynamic_pointer_cast<T>(device_.topViewController());
  }
  // What an outlet of the top screen (or of a visible cell) holds.
  template <class T = NSObject>
  Ref<T> outlet(const std::string& name, int index = 1) const {
    return std::dynamic_pointer_cast<T>(device_.outlet(name, index));
  }
  std::vector<Ref<UIView>> resolve(const Target& t) const { return device_.resolve(t); }

  Device& device() { return device_; }

 private:
  Device device_;
  std::unique_ptr<ConsoleCapture> capture_;
  std::optional<std::string> configError_;
  std::vector<std::string> events_;
  std::string home_;
  std::optional<test::TempFolder> ownHome_;  // the fresh container, when no home was given
};

// Runs the `penwick` program's entry with these arguments (without the
// program name) and standard input from `input`, capturing what it prints.
struct ProgramRun {
  int status = 0;
  std::string out;
  std::string err;
};
ProgramRun runDeviceProgram(const std::vector<std::string>& args, const std::string& delegateClassName,
                            std::string_view input = {});

}  // namespace pw
