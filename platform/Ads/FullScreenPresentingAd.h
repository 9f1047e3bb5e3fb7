#pragma once
// What the advertising SDK's full-screen advertisements (the interstitial and
// the app-open advertisement) share: a unit identifier, a full-screen
// delegate held weakly, and one presentation.
//
// presentFromRootViewController shows the advertisement over the whole window
// as a screen of its own (`_AdFullScreenViewController`: a line naming the
// kind and the unit, and a "Close" button). That screen keeps the
// advertisement alive until it has been dismissed, also when the app no
// longer holds it, so Close always works. The delegate hears will-present
// within the call, then the impression once the screen is up; on Close,
// will-dismiss, then did-dismiss once the screen is gone. An advertisement
// shows once. Presenting it again, from no screen or from a screen that
// cannot present (not in a window, already presenting), or when the
// services' settings make presentation fail, reports did-fail-to-present
// within the call instead; one that failed to show can be presented again.

#include "platform/Ads/AdRequest.h"
#include "platform/UIKit/UIViewController.h"

class FullScreenPresentingAd;

// The full-screen callbacks; each takes the advertisement.
class FullScreenContentDelegate {
 public:
  virtual ~FullScreenContentDelegate() = default;
  // adWillPresentFullScreenContent:
  virtual void adWillPresentFullScreenContent_(FullScreenPresentingAd& /*ad*/) {}
  // adDidRecordImpression:
  virtual void adDidRecordImpression_(FullScreenPresentingAd& /*ad*/) {}
  // adWillDismissFullScreenContent:
  virtual void adWillDismissFullScreenContent_(FullScreenPresentingAd& /*ad*/) {}
  // adDidDismissFullScreenContent:
  virtual void adDidDismissFullScreenContent_(FullScreenPresentingAd& /*ad*/) {}
  // ad:didFailToPresentFullScreenContentWithError:
  virtual void ad_didFailToPresentFullScreenContentWithError_(FullScreenPresentingAd& /*ad*/,
                                                              const NSError& /*error*/) {}
};

class FullScreenPresentingAd : public NSObject {
 public:
  const NSString& adUnitID() const { return adUnitID_; }

  Ref<FullScreenContentDelegate> fullScreenContentDelegate() const { return delegate_.lock(); }
  void setFullScreenContentDelegate(const Ref<FullScreenContentDelegate>& delegate) { delegate_ = delegate; }

  void presentFromRootViewController(const Ref<UIViewController>& rootViewController);

  // The screen it shows on while presented (null otherwise).
  Ref<UIViewController> screen() const { return screen_.lock(); }
  // Closes it as its Close button does.
  void close();

  // The line its screen shows: the kind of advertisement and its unit.
  virtual NSString screenLine() const = 0;

 protected:
  // Whether the services' settings make this kind fail to present.
  virtual bool presentationFails() const = 0;

  NSString adUnitID_;

 private:
  void failToPresent(NSInteger code);

  Weak<FullScreenContentDelegate> delegate_;
  bool used_ = false;
  // Weak: the screen holds the advertisement.
  Weak<UIViewController> screen_;
};
