#pragma once
// The advertising SDK's app-open advertisement: a full-screen advertisement
// that the app loads (for an orientation), keeps, and presents from a screen
// when the app opens or comes back.
//
// loadWithAdUnitID runs its completion on the main queue once the request has
// taken its time (`ads.load_seconds`), with an advertisement, or with the
// SDK's error (no identifier or request, network unreachable,
// `ads.app_open = fail`).
//
// presentFromRootViewController shows it over the whole window as a screen
// of its own with a "Close" button. The full-screen delegate (held weakly)
// hears will-present within the call; on Close, did-dismiss once the screen
// is gone. An advertisement shows once. Presenting it again, from no screen
// or from a screen that cannot present (not in a window, already
// presenting), or with `ads.app_open = fail_present`, reports
// did-fail-to-present within the call; an advertisement that failed to show
// can be presented again.

#include <functional>
#include <optional>

#include "platform/Ads/AdRequest.h"
#include "platform/UIKit/UIInterfaceOrientation.h"
#include "platform/UIKit/UIViewController.h"

class AppOpenAd;

// The full-screen callbacks of an app-open advertisement; each takes it.
class AppOpenAdFullScreenContentDelegate {
 public:
  virtual ~AppOpenAdFullScreenContentDelegate() = default;
  // adWillPresentFullScreenContent:
  virtual void adWillPresentFullScreenContent_(AppOpenAd& /*ad*/) {}
  // adDidDismissFullScreenContent:
  virtual void adDidDismissFullScreenContent_(AppOpenAd& /*ad*/) {}
  // ad:didFailToPresentFullScreenContentWithError:
  virtual void ad_didFailToPresentFullScreenContentWithError_(AppOpenAd& /*ad*/, const NSError& /*error*/) {}
};

class AppOpenAd : public NSObject {
 public:
  using LoadCompletion = std::function<void(const Ref<AppOpenAd>& ad, const std::optional<NSError>& error)>;
  static void loadWithAdUnitID(const NSString& adUnitID, const Ref<AdRequest>& request,
                               UIInterfaceOrientation orientation, LoadCompletion completion);

  const NSString& adUnitID() const { return adUnitID_; }
  UIInterfaceOrientation orientation() const { return orientation_; }

  Ref<AppOpenAdFullScreenContentDelegate> fullScreenContentDelegate() const { return delegate_.lock(); }
  void setFullScreenContentDelegate(const Ref<AppOpenAdFullScreenContentDelegate>& delegate) { delegate_ = delegate; }

  void presentFromRootViewController(const Ref<UIViewController>& rootViewController);

  // The screen it shows on while presented (null otherwise).
  Ref<UIViewController> screen() const { return screen_; }
  // Closes it as its Close button does.
  void close();

 private:
  void failToPresent(NSInteger code);

  NSString adUnitID_;
  UIInterfaceOrientation orientation_ = UIInterfaceOrientation::portrait;
  Weak<AppOpenAdFullScreenContentDelegate> delegate_;
  bool used_ = false;
  Ref<UIViewController> screen_;
};

namespace pw {
// Number of app-open requests since the start (or the last reset), for the
// device's reports and tests.
int appOpenAdLoadCount();
void resetAppOpenAds();
}  // namespace pw
