/*
 * Reads the ad unit identifiers from the service settings, checks reachability and carries remote
 * values into the static members of Global. A fetch runs through three steps:
 * startRemoteConfigFetch begins it, logRemoteConfigFetch tells its completion whether it
 * succeeded, and copyRemoteConfig reads the client after the fetched values have been activated.
 * Until that copy, Global keeps its earlier values.
 */
#include "app/Global.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/Foundation/Console.h"
#include "platform/Network/NetworkReachability.h"
#include "platform/Settings/ServiceSettings.h"

NSString Global::appOpenAdUnitID() { return pw::fromUTF8(pw::serviceSettings().adsAppOpenUnitID); }

NSString Global::bannerAdUnitID() { return pw::fromUTF8(pw::serviceSettings().adsBannerUnitID); }

NSString Global::interstitialAdUnitID() { return pw::fromUTF8(pw::serviceSettings().adsInterstitialUnitID); }

bool Connectivity::isNetworkReachable() {
  const auto monitor = NetworkReachability::make();
  return monitor && monitor->isReachable();
}

namespace pw {

void startRemoteConfigFetch(Ref<RemoteConfig>& owner, RemoteConfig::FetchCompletion didFetch) {
  owner = RemoteConfig::remoteConfig();
  auto settings = std::make_shared<RemoteConfigSettings>();
  settings->minimumFetchInterval = 10.0;
  // Set before the fetch starts, so that the interval already applies to this one.
  owner->setConfigSettings(settings);
  owner->fetchWithCompletionHandler(std::move(didFetch));
}

bool logRemoteConfigFetch(RemoteConfigFetchStatus status, const NSError* error) {
  if (status == RemoteConfigFetchStatus::success) {
    consoleWrite("Config fetchedddddd!");
    return true;
  }
  consoleWrite("Config not fetcheddddddddd");
  consoleWrite("Error: " + (error ? error->localizedDescription() : std::string("No error available.")));
  return false;
}

NSInteger remoteCounterValue(double number) {
  // A counter the service got wrong must not stop the app: the conversion
  // of a value outside NSInteger's range is held at its ends.
  if (std::isnan(number)) return 0;
  // A double holds 2^63 exactly but not NSInteger's maximum, 2^63 - 1. So the upper test includes
  // the limit, while -2^63 itself fits and passes the lower one.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (number >= kLimit) return std::numeric_limits<NSInteger>::max();
  if (number < -kLimit) return std::numeric_limits<NSInteger>::min();
  // Rounds toward zero: 4.9 gives 4 and -4.9 gives -4.
  return static_cast<NSInteger>(std::trunc(number));
}

void copyRemoteConfig(const RemoteConfig& client) {
  Global::openStatus = client.configValueForKey(kRemoteOpenStatusKey).boolValue();
  Global::bannerStatus = client.configValueForKey(kRemoteBannerStatusKey).boolValue();
  Global::fullStatus = client.configValueForKey(kRemoteFullStatusKey).boolValue();
  Global::fullAdCounterNumber = remoteCounterValue(client.configValueForKey(kRemoteFullAdCounterKey).numberValue());
  Global::moreAppStatus = client.configValueForKey(kRemoteMoreAppStatusKey).boolValue();
}

void logOpenStatusLine() {
  consoleWrite(std::string("Global.open_status_Remote_Confi = ") + (Global::openStatus ? "true" : "false"));
}

// These values repeat the initialisers in the header; a default changed there must be changed here
// too, or a reset would differ from a real launch.
void resetRemoteSwitchesAndStartUpState() {
  Global::openStatus = true;
  Global::bannerStatus = true;
  Global::fullStatus = true;
  Global::moreAppStatus = true;
  Global::fullAdCounterNumber = 4;
  Global::pendingAdAction.clear();
  appOpenAd = nullptr;
  isSplashAdSettled = false;
  isSplashFinished = false;
}

}  // namespace pw
