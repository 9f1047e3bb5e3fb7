#pragma once
// Settings of the platform's small services (speech, printing, the persistent
// store, the network and the advertisements). Every service reads them from
// here; the device fills them from its settings file, a plain text file of
// `key = value` lines. `#` starts a comment, blank lines are skipped. Every
// key can be overridden by an environment variable named PENWICK_ + the key
// upper-cased with dots turned into underscores (`speech.backend` ->
// PENWICK_SPEECH_BACKEND). An unknown key or a value that does not fit its key
// is an error naming the line (or the variable). The keys are declared once,
// in one table, which parses them and prints them.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/CoreGraphics/CGGeometry.h"

namespace pw {

enum class SpeechBackend { Auto, Espeak, Silent };
enum class SpeechOutput { Auto, Device, File };

struct ServiceSettings {
  // auto: espeak-ng on the real clock when its voice data is installed;
  // silent on the virtual clock (tests, scripts) or without espeak-ng.
  SpeechBackend speechBackend = SpeechBackend::Auto;
  // Where espeak-ng speaks to: auto picks the sound device when one exists,
  // else a WAV file in the container's tmp/.
  SpeechOutput speechOutput = SpeechOutput::Auto;
  // espeak-ng voice used when an utterance names none.
  std::string speechVoice = "en";
  // Speaking speed at the default utterance rate (0.5), in words per minute.
  // The silent backend takes words / speed minutes per utterance.
  double speechWordsPerMinute = 180.0;
  // Page size of printed documents, in points.
  CGSize printPaperSize{612.0, 792.0};
  // Margin around the printed text on every side, in points.
  double printMargin = 72.0;
  // URL schemes the device can open (lower case). Unset: the device's own
  // list stays as it is.
  std::optional<std::set<std::string>> openableSchemes;

  // ---- remote configuration and the app-open advertisement ----
  // The values the remote-configuration service holds for the app, by key,
  // as text. A key the service does not hold reads as the client's static
  // value (false, 0, empty).
  std::map<std::string, std::string> remoteValues;
  // What a fetch reports: success, or a failure or throttling with an error.
  enum class RemoteFetchOutcome { Success, Failure, Throttled };
  RemoteFetchOutcome remoteFetch = RemoteFetchOutcome::Success;
  // How long a fetch takes on the clock, in seconds.
  double remoteFetchSeconds = 0.0;
  // The app's app-open ad unit identifier, as the advertising network issues it.
  std::string adsAppOpenUnitID = "ca-app-pub-0000000000000000/0000000001";
  // What an app-open request gets: an advertisement, a failed load (no
  // fill), or an advertisement that then fails to show. It takes
  // adsLoadSeconds like the other requests.
  enum class AdAppOpenOutcome { Fill, Fail, FailPresent };
  AdAppOpenOutcome adsAppOpen = AdAppOpenOutcome::Fill;

  // Fault injection for the persistent store: loading or saving fails.
  bool storeFailLoad = false;
  bool storeFailSave = false;

  // ---- network and advertising ----
  // Whether the network is reachable. The simulated device has none unless
  // the settings give it one, so by default no advertisement is requested.
  bool networkReachable = false;
  // The app's ad unit identifiers, as the advertising network issues them.
  std::string adsBannerUnitID = "ca-app-pub-0000000000000000/0000000002";
  std::string adsInterstitialUnitID = "ca-app-pub-0000000000000000/0000000003";
  // What a banner request gets: an advertisement, or a failure (no fill).
  enum class AdBannerOutcome { Fill, Fail };
  AdBannerOutcome adsBanner = AdBannerOutcome::Fill;
  // What an interstitial gets: an advertisement, a failed load (no fill),
  // or an advertisement that then fails to show.
  enum class AdInterstitialOutcome { Fill, Fail, FailPresent };
  AdInterstitialOutcome adsInterstitial = AdInterstitialOutcome::Fill;
  // How long an advertisement request takes on the clock, in seconds.
  double adsLoadSeconds = 1.0;
  // The store's web address of an app page, to which a promoted app's store
  // identifier is appended (so the identifier completes the last path
  // segment). An absolute http, https or itms-apps address without query or
  // fragment.
  std::string appStoreAppPageAddress = "https://apps.apple.com/app/id";
};

struct SettingsError {
  int line = 0;       // 1-based line of the file; 0 for a variable
  std::string where;  // "settings line 3" or "PENWICK_SPEECH_BACKEND"
  std::string message;
  // "<where>: <message>"
  std::string description() const;
};

struct SettingsResult {
  ServiceSettings settings;
  std::optional<SettingsError> error;
  bool ok() const { return !error; }
};

// Looks up an environment variable; nullopt when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
// The process environment.
EnvironmentLookup processEnvironment();

// Parses settings text, then applies the environment's overrides.
SettingsResult parseSettings(std::string_view text, const EnvironmentLookup& env = processEnvironment());
// Reads and parses a file; an unreadable file is an error (line 0).
SettingsResult loadSettingsFile(const std::string& path, const EnvironmentLookup& env = processEnvironment());

// Every key with what it takes, its default and what it does, for people.
std::string describeSettings();
// The settings as `key = value` lines, in the table's order; parsing the
// text gives the same settings.
std::string printSettings(const ServiceSettings& settings);

// The settings in force for the services. Until set, the defaults with the
// process environment's overrides (an invalid override is ignored there).
const ServiceSettings& serviceSettings();
void setServiceSettings(const ServiceSettings& settings);
// Back to the defaults with the environment's overrides (tests).
void resetServiceSettings();

}  // namespace pw
