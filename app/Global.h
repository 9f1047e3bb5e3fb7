#pragma once
// Configuration shared by the splash screen, the lifecycle delegates and the
// editor: the ad unit identifiers, the four switches that the remote
// configuration can turn off, the interstitial counter and the action that
// waits behind an interstitial. Nothing of it is stored: every launch starts
// from the values below, and fetched values live in memory only.
//
// Also here: the reachability check, the start-up state of the app-open
// advertisement, and the fetch-and-copy steps that the splash screen and the
// two lifecycle delegates share. All of it belongs to the main thread.

#include <functional>

#include "platform/Ads/AppOpenAd.h"
#include "platform/Foundation/NSString.h"
#include "platform/RemoteConfig/RemoteConfig.h"

class Global {
 public:
  // The app-open advertisement's unit identifier: a build setting
  // (`ads.app_open_unit_id`), never changed by the app.
  static NSString appOpenAdUnitID();
  // The app-open advertisement's switch.
  static inline bool openStatus = true;
  // The more-apps switch and the interstitial counter: kept up to date from
  // the remote configuration, read by nothing yet.
  static inline bool moreAppStatus = true;
  static inline NSInteger fullAdCounterNumber = 4;

  // What to do once the interstitial before an action has closed or failed
  // (kSaveDocumentAction: save the document). Empty when nothing waits.
  static inline NSString pendingAdAction;
  // The pending action of the save sheet's Save button, as pendingAdAction
  // holds it.
  static constexpr const char16_t* kSaveDocumentAction = u"btnsave";
  // Whether the action waiting is the save.
  static bool isSavePending() { return pendingAdAction == kSaveDocumentAction; }

  Global() = delete;

  // ---- read by the editor's banner and interstitial ----
  // The switches of the editor's banner and of the interstitial before a
  // save (on until the remote configuration says otherwise).
  static inline bool bannerStatus = true;
  static inline bool fullStatus = true;
  // The ad unit identifiers of the banner and of the interstitial: build
  // settings (`ads.banner_unit_id`, `ads.interstitial_unit_id`), never
  // changed by the app.
  static NSString bannerAdUnitID();
  static NSString interstitialAdUnitID();
};

// The reachability check before every advertisement request: a new monitor
// asked once, then released; no monitor means no network.
class Connectivity {
 public:
  static bool isNetworkReachable();

  Connectivity() = delete;
};

// ---- start-up state of the app-open advertisement ----------------------------
// The one loaded app-open advertisement the app keeps (empty when none).
inline Ref<AppOpenAd> appOpenAd;
// The splash screen's own advertisement has arrived or failed; from then on
// its 5-second wait does nothing.
inline bool isSplashAdSettled = false;
// The splash screen has handed over to the editor; activations may show
// advertisements from then on.
inline bool isSplashFinished = false;

namespace pw {

// The remote keys, as the service names them.
inline constexpr const char kRemoteOpenStatusKey[] = "admob_open_status_penwick";
inline constexpr const char kRemoteBannerStatusKey[] = "admob_banner_status_penwick";
inline constexpr const char kRemoteFullStatusKey[] = "admob_full_status_penwick";
inline constexpr const char kRemoteFullAdCounterKey[] = "full_ad_counter_number_penwick";
inline constexpr const char kRemoteMoreAppStatusKey[] = "more_app_status_penwick";

// The steps of the fetch that the splash screen and the delegates share.
// Each owner keeps the client in its own `remoteConfig`.
//
// Points `owner` at the shared client, sets the minimum fetch interval to 10
// seconds and starts a fetch whose completion is `didFetch`.
void startRemoteConfigFetch(Ref<RemoteConfig>& owner, RemoteConfig::FetchCompletion didFetch);
// The logging half of a fetch completion: true when the values were
// fetched ("Config fetchedddddd!"); otherwise the failure and its error are
// logged and false is returned.
bool logRemoteConfigFetch(RemoteConfigFetchStatus status, const NSError* error);
// Copies the five remote values into Global, in the order of the keys above.
void copyRemoteConfig(const RemoteConfig& client);
// The remote counter as a whole number: the fraction dropped, values beyond
// the range of NSInteger held at its ends, anything not a number 0.
NSInteger remoteCounterValue(double number);
// "Global.open_status_Remote_Confi = true|false", as Global.openStatus stands.
void logOpenStatusLine();

// Every launch of the process starts from the values above; tests that
// launch the app more than once in one process put them back with this.
void resetRemoteSwitchesAndStartUpState();

}  // namespace pw
