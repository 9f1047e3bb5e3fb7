#pragma once
// The remote-configuration client: it fetches the values that the service
// holds for the app, and activate makes the last fetched values the active
// ones, which configValueForKey reads.
//
// The simulated service is the services' settings: `remote.values` (what the
// service holds), `remote.fetch` (success, failure, throttled),
// `remote.fetch_seconds` (how long a fetch takes), and the network
// (`network.reachable`, read when the fetch completes). Completions run on
// the main queue, never inside the call.
//
// A fetch within the settings' minimum fetch interval of the last successful
// one is answered from the values fetched then, with success, without asking
// the service again.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSObject.h"
#include "platform/Foundation/NSString.h"

enum class RemoteConfigFetchStatus : NSInteger { noFetchYet = 0, success = 1, failure = 2, throttled = 3 };

// Where a value comes from: the active fetched values, or neither (static).
enum class RemoteConfigSource : NSInteger { remote = 0, defaultValue = 1, staticValue = 2 };

inline constexpr const char RemoteConfigErrorDomain[] = "RemoteConfigErrorDomain";
enum : NSInteger {
  RemoteConfigErrorUnknown = 8001,
  RemoteConfigErrorThrottled = 8002,
  RemoteConfigErrorInternalError = 8003,
};

class RemoteConfigSettings : public NSObject {
 public:
  // Seconds during which a new fetch is answered from the last successful
  // one. 12 hours by default.
  double minimumFetchInterval = 43200.0;
  // How long a fetch may take before it fails (not modelled beyond keeping it).
  double fetchTimeout = 60.0;
};

// One value as the client answers it.
class RemoteConfigValue {
 public:
  RemoteConfigValue() = default;
  RemoteConfigValue(std::optional<std::string> text, RemoteConfigSource source);

  // The text; empty for a static value.
  const std::string& stringValue() const { return text_; }
  // True for "true", "yes", "on" and "1" in any case (blanks around are
  // ignored); false for anything else and for a static value.
  bool boolValue() const;
  // The text as a decimal number; 0 when it is not one (or not finite).
  double numberValue() const;
  RemoteConfigSource source() const { return source_; }

 private:
  std::string text_;
  RemoteConfigSource source_ = RemoteConfigSource::staticValue;
};

class RemoteConfig : public NSObject {
 public:
  using FetchCompletion = std::function<void(RemoteConfigFetchStatus status, const NSError* error)>;
  using ActivateCompletion = std::function<void(bool changed, const NSError* error)>;

  // The one client of the process.
  static Ref<RemoteConfig> remoteConfig();

  Ref<RemoteConfigSettings> configSettings() const { return settings_; }
  void setConfigSettings(const Ref<RemoteConfigSettings>& settings);

  void fetchWithCompletionHandler(FetchCompletion completion);
  // Makes the last fetched values the active ones; `changed` tells whether
  // they differ from the values active before.
  void activateWithCompletion(ActivateCompletion completion);

  RemoteConfigValue configValueForKey(const std::string& key) const;

  // What the client has seen, for tests.
  RemoteConfigFetchStatus lastFetchStatus() const { return lastStatus_; }
  int fetchCount() const { return fetchCount_; }

 private:
  void completeFetch(const FetchCompletion& completion);

  Ref<RemoteConfigSettings> settings_ = std::make_shared<RemoteConfigSettings>();
  std::optional<std::map<std::string, std::string>> fetched_;
  std::map<std::string, std::string> active_;
  std::optional<double> lastSuccess_;
  RemoteConfigFetchStatus lastStatus_ = RemoteConfigFetchStatus::noFetchYet;
  int fetchCount_ = 0;
};

namespace pw {
// A fresh client: nothing fetched or active, default settings (tests).
void resetRemoteConfig();
}  // namespace pw
