#pragma once
// The advertising SDK's app-open advertisement: a full-screen advertisement
// (FullScreenPresentingAd) that the app loads for an orientation, keeps, and
// presents from a screen when the app opens or comes back.
//
// loadWithAdUnitID runs its completion on the main queue once the request has
// taken its time (`ads.load_seconds`), with an advertisement, or with the
// SDK's error (no identifier or request, network unreachable,
// `ads.app_open = fail`). `ads.app_open = fail_present` makes its
// presentation fail.

#include <functional>
#include <optional>

#include "platform/Ads/FullScreenPresentingAd.h"
#include "platform/UIKit/UIInterfaceOrientation.h"

class AppOpenAd : public FullScreenPresentingAd {
 public:
  using LoadCompletion = std::function<void(const Ref<AppOpenAd>& ad, const std::optional<NSError>& error)>;
  static void loadWithAdUnitID(const NSString& adUnitID, const Ref<AdRequest>& request,
                               UIInterfaceOrientation orientation, LoadCompletion completion);

  UIInterfaceOrientation orientation() const { return orientation_; }

  NSString screenLine() const override { return u"Test app-open ad " + adUnitID(); }

 protected:
  bool presentationFails() const override;

 private:
  UIInterfaceOrientation orientation_ = UIInterfaceOrientation::portrait;
};

namespace pw {
// Number of app-open requests since the start (or the last reset), for the
// device's reports and tests.
int appOpenAdLoadCount();
void resetAppOpenAds();
}  // namespace pw
