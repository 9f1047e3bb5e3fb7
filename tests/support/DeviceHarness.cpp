/*
 * Drives one simulated device inside the test process, either command by command through
 * DeviceHarness or as a whole program run through runDeviceProgram. Both paths reset the platform
 * before and after, because its state belongs to the process and would leak from one test into the
 * next. The harness gathers console lines through its capture and device reports through an event
 * sink. The program run swaps the three standard streams for files and reads the output ones back.
 */
#include "tests/support/DeviceHarness.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Ads/AppOpenAd.h"
#include "platform/Ads/MobileAds.h"
#include "platform/CloudCore/CloudCore.h"
#include "platform/Device/DeviceMain.h"
#include "platform/Dispatch/Clock.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/NSUserDefaults.h"
#include "platform/ProgressHUD/ProgressOverlay.h"
#include "platform/RemoteConfig/RemoteConfig.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/StoreKit/SKStoreReviewController.h"
#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UIResponder.h"
#include "platform/UIKit/UIView.h"

namespace pw {

namespace {

// Everything a launch leaves behind in the process, back to its start.
// The app's manifest is what the app declares, not state: it is kept.
void resetPlatform() {
  // Read before Application::reset() and put back right after it, so a test can set its manifest
  // before it builds a harness.
  const AppManifest manifest = Application::manifest();
  Application::reset();
  Application::setManifest(manifest);
  runloop::reset();
  layout::reset();
  resetFirstResponder();
  Keyboard::reset();
  clearAnimationRecords();
  resetDeviceProfile();
  resetServiceSettings();
  resetStoreReviewRequests();
  resetCloudCore();
  resetProgressOverlay();
  MobileAds::sharedInstance().resetForTesting();
  resetRemoteConfig();
  resetAppOpenAds();
  NSUserDefaults::resetStandardUserDefaults();
  setClockMode(ClockMode::Virtual);
}

}  // namespace

DeviceHarness::DeviceHarness(DeviceConfig config) {
  resetPlatform();
  if (config.home.empty()) {
    ownHome_.emplace("penwick-device-");
    config.home = ownHome_->string();
  }
  home_ = config.home;
  capture_ = std::make_unique<ConsoleCapture>();
  // The sink keeps a raw `this`, which stays valid because the harness can be neither copied nor
  // assigned.
  device_.setEventSink([this](const std::string& line) { events_.push_back(line); });
  // A constructor has no result to return, so a refused configuration is kept here and launch()
  // reports it.
  configError_ = device_.configure(config);
}

DeviceHarness::~DeviceHarness() {
  capture_.reset();
  resetPlatform();
  // The folder outlives the platform reset. With a home given by the caller ownHome_ is empty, so
  // that folder is left in place.
  ownHome_.reset();
}

HarnessResult DeviceHarness::launch(const std::string& delegateClassName) {
  if (configError_) return DeviceResult::failure(*configError_);
  return device_.launch(delegateClassName);
}

HarnessResult DeviceHarness::script(std::string_view lines) {
  DeviceResult last;
  std::size_t start = 0;
  // With `<=`, empty text still runs one empty line, and "a\n" runs "a" and then an empty line,
  // whose result is the one returned.
  while (start <= lines.size()) {
    std::size_t nl = lines.find('\n', start);
    std::string_view line = lines.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    last = device_.runLine(line);
    // A quit ends the script as a failure does, even though its result may be ok.
    if (!last.ok || last.quit) return last;
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return last;
}

double DeviceHarness::now() const { return clockNow(); }

// ---- the program ------------------------------------------------------------------

namespace {

// Points a standard stream at a file for the lifetime of the object.
class Redirect {
 public:
  Redirect(int fd, const std::string& path, int flags) : fd_(fd) {
    // Text already buffered must reach the old target before the descriptor changes.
    std::fflush(nullptr);
    saved_ = ::dup(fd);
    int f = ::open(path.c_str(), flags, 0600);
    ::dup2(f, fd);
    ::close(f);
  }
  ~Redirect() {
    // Flushed while the descriptor still points at the file, or the last buffered output would
    // land in the restored stream.
    std::fflush(nullptr);
    ::dup2(saved_, fd_);
    ::close(saved_);
  }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

 private:
  int fd_;
  int saved_;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  // An empty file inserts nothing and sets ss's fail bit, but str() still gives an empty string.
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

ProgramRun runDeviceProgram(const std::vector<std::string>& args, const std::string& delegateClassName,
                            std::string_view input) {
  resetPlatform();
  ProgramRun run;
  std::optional<test::TempFolder> dir(std::in_place, "penwick-device-");
  const std::string in = dir->string() + "/stdin", out = dir->string() + "/stdout", err = dir->string() + "/stderr";
  { std::ofstream(in, std::ios::binary) << input; }
  std::vector<std::string> argStrings = {"penwick"};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken only once argStrings is complete, since growing it could move the strings.
  // Two arguments give a count of 3 and four argv entries, the last one null.
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  {
    Redirect rin(STDIN_FILENO, in, O_RDONLY);
    Redirect rout(STDOUT_FILENO, out, O_WRONLY | O_CREAT | O_TRUNC);
    Redirect rerr(STDERR_FILENO, err, O_WRONLY | O_CREAT | O_TRUNC);
    run.status = deviceMain(static_cast<int>(argStrings.size()), argv.data(), delegateClassName);
  }
  // Read after the block above has closed, because the Redirect destructors do the final flush.
  run.out = readAll(out);
  run.err = readAll(err);
  dir.reset();
  resetPlatform();
  return run;
}

}  // namespace pw
