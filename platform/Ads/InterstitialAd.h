#pragma once
// The advertising SDK's interstitial: a full-screen advertisement that the
// app loads, then presents once from a screen.
//
// loadWithAdUnitID runs its completion on the main queue once the request has
// taken its time (`ads.load_seconds`), with an advertisement, or with the
// SDK's error (no identifier, network unreachable, `ads.interstitial = fail`).
//
// presentFromRootViewController shows it over the whole window as a screen
// of its own with a "Close" button. The full-screen delegate (held weakly)
// hears: will-present, then the impression once it is on screen; on Close,
// will-dismiss, then did-dismiss once it is gone. An advertisement shows
// once: presenting it again, presenting from a screen that cannot present
// (not in a window, already presenting), or `ads.interstitial =
// fail_present` reports did-fail-to-present instead, within the call.

#include <functional>
#include <optional>

#include "platform/Ads/AdRequest.h"
#include "platform/UIKit/UIViewController.h"

class InterstitialAd;

// The full-screen callbacks; each takes the advertisement.
class FullScreenContentDelegate {
 public:
  virtual ~FullScreenContentDelegate() = default;
  // adWillPresentFullScreenContent:
  virtual void adWillPresentFullScreenContent_(InterstitialAd& /*ad*/) {}
  // adDidRecordImpression:
  virtual void adDidRecordImpression_(InterstitialAd& /*ad*/) {}
  // adWillDismissFullScreenContent:
  virtual void adWillDismissFullScreenContent_(InterstitialAd& /*ad*/) {}
  // adDidDismissFullScreenContent:
  virtual void adDidDismissFullScreenContent_(InterstitialAd& /*ad*/) {}
  // ad:didFailToPresentFullScreenContentWithError:
  virtual void ad_didFailToPresentFullScreenContentWithError_(InterstitialAd& /*ad*/, const NSError& /*error*/) {}
};

class InterstitialAd : public NSObject {
 public:
  using LoadCompletion = std::function<void(const Ref<InterstitialAd>& ad, const std::optional<NSError>& error)>;
  static void loadWithAdUnitID(const NSString& adUnitID, const Ref<AdRequest>& request, LoadCompletion completion);

  const NSString& adUnitID() const { return adUnitID_; }

  Ref<FullScreenContentDelegate> fullScreenContentDelegate() const { return delegate_.lock(); }
  void setFullScreenContentDelegate(const Ref<FullScreenContentDelegate>& delegate) { delegate_ = delegate; }

  void presentFromRootViewController(const Ref<UIViewController>& rootViewController);

  // The screen it shows on while presented (null otherwise).
  Ref<UIViewController> screen() const { return screen_; }
  // Closes it as its Close button does.
  void close();

 private:
  void failToPresent(NSInteger code);

  NSString adUnitID_;
  Weak<FullScreenContentDelegate> delegate_;
  bool used_ = false;
  Ref<UIViewController> screen_;
};
