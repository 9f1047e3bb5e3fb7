#pragma once
// Configuration shared by the splash screen, the lifecycle delegates and the
// editor. For now it holds only the action that waits for an interstitial
// advertisement; the ad unit identifiers and the remote switches join it
// with the advertising code.

#include "platform/Foundation/NSString.h"

class Global {
 public:
  // What to do once the interstitial before an action has closed or failed
  // ("btnsave": save the document). Empty when nothing waits.
  static inline NSString pendingAdAction;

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
