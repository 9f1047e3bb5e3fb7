/*
 * Drives the simulated device: configure turns a configuration into process-wide state (profile,
 * locale, time zone, settings, clock), and run dispatches parsed commands to the method for each.
 * A command answers with a DeviceResult, either lines of output or a one-line reason. What the app
 * does on its own, such as printing, sharing or opening links, goes to the event sink instead,
 * through observers set by watchServices and through settle.
 */
#include "platform/Device/Device.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/Device/DeviceScreen.h"
#include "platform/Dispatch/Clock.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Foundation/NSLocale.h"
#include "platform/Foundation/NSTimeZone.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/StoreKit/SKStoreReviewController.h"
#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/UIActivityViewController.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIPrintInteractionController.h"

namespace pw {

// ---- results --------------------------------------------------------------------

DeviceResult DeviceResult::success(std::vector<std::string> lines) {
  DeviceResult r;
  r.lines = std::move(lines);
  return r;
}

// Line breaks are written out as backslash escapes, so a reason that quotes a two-line text still
// prints as one line.
DeviceResult DeviceResult::failure(std::string reason) {
  DeviceResult r;
  r.ok = false;
  // A reason is one line, whatever text it quotes.
  for (char c : reason) {
    if (c == '\n')
      r.reason += "\\n";
    else if (c == '\r')
      r.reason += "\\r";
    else
      r.reason += c;
  }
  return r;
}

// Joins the lines with newlines between them and none at the end; a success without lines gives an
// empty string.
std::string DeviceResult::text() const {
  if (!ok) return reason;
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

// ---- what the system reports ---------------------------------------------------------

Device::~Device() {
  // The observers capture this, so they must be gone before the object is. A device that never
  // watched leaves them alone, since they may have been set by someone else.
  if (watching_) {
    setStoreReviewObserver({});
    setPrintObserver({});
    setShareObserver({});
  }
}

void Device::report(const std::string& line) const {
  // Without a sink the line is dropped, not kept for later.
  if (eventSink_) eventSink_(line);
}

void Device::watchServices() {
  // A second call changes nothing; the flag also tells the destructor that there are observers to
  // clear.
  if (watching_) return;
  watching_ = true;
  setStoreReviewObserver([this] { report("store review requested"); });
  setPrintObserver([this](const PrintJob& job) {
    report("printed \"" + job.jobName + "\" (" + std::to_string(job.pageCount) +
           (job.pageCount == 1 ? " page) to " : " pages) to ") + job.path);
  });
  setShareObserver([this](const ShareReport& share) {
    // Builds a line such as: shared "Hi", "Bye" (excluded: X Y) from NAME. The separator starts as
    // a space and turns into a comma after the first item.
    std::string line = "shared";
    const char* sep = " ";
    for (const UIActivityItem& item : share.items) {
      line += sep;
      sep = ", ";
      if (const NSString* text = std::get_if<NSString>(&item))
        line += screen::quoted(*text);
      else
        line += std::get<NSURL>(item).absoluteString();
    }
    if (!share.excludedActivityTypes.empty()) {
      line += " (excluded:";
      for (const UIActivityType& t : share.excludedActivityTypes) line += " " + t;
      line += ")";
    }
    // The source view is held weakly; if it has gone, the line simply ends without a "from" part.
    // Its name comes from a snapshot of the windows taken at this moment.
    if (auto source = share.sourceView.lock())
      line += " from " + screen::nameOf(screen::snapshot(screen::windowRoots()), *source);
    report(line);
  });
}

// ---- set-up ---------------------------------------------------------------------

std::optional<std::string> Device::configure(const DeviceConfig& config) {
  // The profile is built in a local and nothing global changes until the checks have passed, so a
  // rejected configuration leaves the previous device in place. A returned string is the reason
  // for refusal; nullopt means success.
  DeviceProfile profile;
  if (config.device == "small")
    profile = DeviceProfile::smallPhone();
  else if (config.device == "phone")
    profile = DeviceProfile::phone();
  else if (config.device == "pad")
    profile = DeviceProfile::pad();
  else
    return "unknown device '" + config.device + "' (small, phone or pad)";
  // An empty version becomes "17.0" and "16" becomes "16.0", while "15.2" stays as it is. Major
  // versions below 12 are refused.
  std::string version = config.os.empty() ? std::string("17") : config.os;
  if (version.find('.') == std::string::npos) version += ".0";
  profile = profile.withSystemVersion(version);
  if (profile.systemMajorVersion() < 12) return "the device runs version 12 or later, not " + version;

  if (!config.timeZone.empty() && !NSTimeZone::timeZoneWithName(config.timeZone))
    return "unknown time zone '" + config.timeZone + "'";

  // Loaded into a local before the container home is set, so a bad settings file is reported
  // without moving the container.
  ServiceSettings settings;
  if (!config.settingsFile.empty()) {
    SettingsResult s = loadSettingsFile(config.settingsFile);
    if (!s.ok()) return config.settingsFile + ": " + s.error->description();
    settings = s.settings;
  }
  // The last step that can fail, and the first that touches global state; the assignments below
  // follow only once it has succeeded.
  if (!config.home.empty() && !setContainerHome(config.home))
    return "cannot use '" + config.home + "' as the app container";

  setDeviceProfile(profile);
  setCurrentLocale(config.locale);
  setCurrentTimeZone(config.timeZone);
  // Without a settings file the settings are reset, so nothing carries over from an earlier
  // configuration.
  if (config.settingsFile.empty()) {
    resetServiceSettings();
  } else {
    setServiceSettings(settings);
    // The scheme list is optional: a file that does not give one makes no call here.
    if (settings.openableSchemes) Application::setOpenableSchemes(*settings.openableSchemes);
  }
  setClockMode(config.clock);
  splashScreenClass_ = config.splashScreenClass;
  stopOnSplash_ = config.stopOnSplash;
  return std::nullopt;
}

void Device::settle() {
  runloop::runOneTurn();
  runloop::runUntilIdle();
  // Links the app opened (store pages, web pages) are kept, not followed.
  if (Ref<UIApplication> app = UIApplication::sharedApplication()) {
    // Read after the run loop has worked, so links opened by that work are included. reportedURLs_
    // counts those already reported: with 2 reported and 3 in the list, only the third is sent. A
    // list shorter than the count cannot be the same one continued, so counting restarts at 0.
    const std::vector<NSURL>& urls = app->openedURLs();
    if (reportedURLs_ > urls.size()) reportedURLs_ = 0;
    for (; reportedURLs_ < urls.size(); ++reportedURLs_) report("opened " + urls[reportedURLs_].absoluteString());
  }
}

// ---- commands ---------------------------------------------------------------------

DeviceResult Device::runLine(std::string_view line) {
  // A line that parses to no command succeeds with no output; a parse error becomes the failure
  // reason and nothing runs.
  ParseResult p = parseCommandLine(line);
  if (!p.ok()) return DeviceResult::failure(*p.error);
  if (!p.command) return DeviceResult::success();
  return run(*p.command);
}

DeviceResult Device::run(const DeviceCommand& command) {
  return std::visit(
      [this](const auto& c) -> DeviceResult {
        using C = std::decay_t<decltype(c)>;
        // if constexpr compiles only the branch for the command's own type, which is what lets
        // each branch use members, such as c.row, that other commands lack.
        if constexpr (std::is_same_v<C, cmd::Screen>)
          return screen();
        else if constexpr (std::is_same_v<C, cmd::Tap>)
          return tap(c.target);
        else if constexpr (std::is_same_v<C, cmd::Focus>)
          return focus(c.target);
        else if constexpr (std::is_same_v<C, cmd::Type>)
          return type(c.text);
        else if constexpr (std::is_same_v<C, cmd::Delete>)
          return deleteBackward(c.count);
        else if constexpr (std::is_same_v<C, cmd::Select>)
          return select(c.location, c.length);
        else if constexpr (std::is_same_v<C, cmd::Row>)
          return row(c.target, c.row);
        else if constexpr (std::is_same_v<C, cmd::Item>)
          return item(c.target, c.item);
        else if constexpr (std::is_same_v<C, cmd::Button>)
          return button(c.target, c.row);
        else if constexpr (std::is_same_v<C, cmd::Swipe>)
          return swipe(c.target, c.direction);
        else if constexpr (std::is_same_v<C, cmd::Slide>)
          return slide(c.target, c.value);
        else if constexpr (std::is_same_v<C, cmd::Alert>)
          return alert(c.button);
        else if constexpr (std::is_same_v<C, cmd::Pick>)
          return c.cancel ? pickCancel() : pick(c.paths);
        else if constexpr (std::is_same_v<C, cmd::Colour>)
          return colour(c.hex, c.alpha);
        else if constexpr (std::is_same_v<C, cmd::KeyboardHide>)
          return keyboardHide();
        else if constexpr (std::is_same_v<C, cmd::Wait>)
          return wait(c.seconds);
        else if constexpr (std::is_same_v<C, cmd::Background>)
          return background();
        else if constexpr (std::is_same_v<C, cmd::Activate>)
          return activate();
        else if constexpr (std::is_same_v<C, cmd::Text>)
          return text();
        else if constexpr (std::is_same_v<C, cmd::Ls>)
          return ls();
        else if constexpr (std::is_same_v<C, cmd::Shot>)
          return shot(c.path);
        else {
          // A command type added to the variant without a branch above lands here and stops the
          // build. Quit itself only sets a flag for the caller to act on.
          static_assert(std::is_same_v<C, cmd::Quit>);
          DeviceResult r;
          r.quit = true;
          return r;
        }
      },
      command);
}

DeviceResult Device::wait(double seconds) {
  // The isfinite test is needed for not-a-number, which would pass the comparison with 0. Zero is
  // accepted and still settles the app.
  if (!std::isfinite(seconds) || seconds < 0) return DeviceResult::failure("wait: SECONDS must not be negative");
  runloop::advanceBy(seconds);
  settle();
  return DeviceResult::success();
}

DeviceResult Device::ls() {
  std::vector<NSURL> dirs = NSFileManager::defaultManager().URLsForDirectory(NSDocumentDirectory, NSUserDomainMask);
  if (dirs.empty()) return DeviceResult::failure("ls: the app has no Documents folder");
  NSError error;
  auto entries = NSFileManager::defaultManager().contentsOfDirectoryAtURL(
      dirs[0], {NSURLNameKey, NSURLTotalFileSizeKey, NSURLIsDirectoryKey}, NSDirectoryEnumerationNone, &error);
  // An empty folder is not an error: it succeeds with no lines.
  if (!entries) return DeviceResult::failure("ls: " + error.localizedDescription());
  struct Entry {
    std::string name;
    std::string size;
  };
  std::vector<Entry> list;
  for (const NSURL& url : *entries) {
    auto values = NSFileManager::defaultManager().resourceValuesForURL(
        url, {NSURLNameKey, NSURLTotalFileSizeKey, NSURLIsDirectoryKey});
    // Each entry falls back rather than failing: the name comes from the URL when the values lack
    // it, and an unknown size shows as "?". A folder shows as "Photos/ -", a file as "a.txt 12".
    Entry e;
    e.name = values && values->name ? *values->name : url.lastPathComponent();
    if (values && values->isDirectory.value_or(false)) {
      e.name += "/";
      e.size = "-";
    } else {
      e.size = values && values->totalFileSize ? std::to_string(*values->totalFileSize) : "?";
    }
    list.push_back(std::move(e));
  }
  // Sorting makes the output independent of the order the folder is read in. It compares bytes,
  // with the folder's slash already added: capitals come before small letters, and "notes.txt"
  // before "notes/".
  std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  std::vector<std::string> lines;
  for (const Entry& e : list) lines.push_back(e.name + " " + e.size);
  return DeviceResult::success(std::move(lines));
}

}  // namespace pw
