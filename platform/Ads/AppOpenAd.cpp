#include "platform/Ads/AppOpenAd.h"

#include <utility>

#include "platform/Device/Settings.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/UIKit/SystemScreenView.h"

namespace {

int& loadCount() {
  static int n = 0;
  return n;
}

// The screen of a presented app-open advertisement.
class AppOpenAdViewController : public UIViewController {
 public:
  Weak<AppOpenAd> ad;
  void loadView() override {
    auto v = std::make_shared<pw::SystemScreenView>();
    if (auto a = ad.lock()) v->addLine(u"Test app-open ad " + a->adUnitID(), true);
    Weak<AppOpenAd> weak = ad;
    v->addButton(u"Close", [weak] {
      if (auto a = weak.lock()) a->close();
    });
    setView(v);
  }
};

// Registered under the SDK's private name, so that the platform's console
// lines do not take it for one of the app's screens.
void describeAdScreen(pw::ClassBuilder<AppOpenAdViewController>& /*c*/) {}
[[maybe_unused]] const bool kAdScreenRegistered =
    pw::registerClass<AppOpenAdViewController, UIViewController>("_AppOpenAdFullScreenViewController",
                                                                 "UIViewController", &describeAdScreen);

}  // namespace

PW_REGISTER_CLASS(AppOpenAd, NSObject, c) {}

void AppOpenAd::loadWithAdUnitID(const NSString& adUnitID, const Ref<AdRequest>& request,
                                 UIInterfaceOrientation orientation, LoadCompletion completion) {
  ++loadCount();
  if (!completion) return;
  const bool hasRequest = request != nullptr;
  DispatchQueue::main().asyncAfter(
      pw::serviceSettings().adsLoadSeconds, [adUnitID, hasRequest, orientation, completion = std::move(completion)] {
        const pw::ServiceSettings& settings = pw::serviceSettings();
        std::optional<NSError> error;
        if (adUnitID.empty() || !hasRequest) error = pw::adError(AdErrorInvalidRequest);
        else if (!settings.networkReachable) error = pw::adError(AdErrorNetworkError);
        else if (settings.adsAppOpen == pw::ServiceSettings::AdAppOpenOutcome::Fail)
          error = pw::adError(AdErrorNoFill);
        if (error) {
          completion(nullptr, error);
          return;
        }
        auto ad = std::make_shared<AppOpenAd>();
        ad->adUnitID_ = adUnitID;
        ad->orientation_ = orientation;
        completion(ad, std::nullopt);
      });
}

void AppOpenAd::failToPresent(NSInteger code) {
  auto keep = ref<AppOpenAd>();
  if (auto d = fullScreenContentDelegate()) d->ad_didFailToPresentFullScreenContentWithError_(*this, pw::adError(code));
}

void AppOpenAd::presentFromRootViewController(const Ref<UIViewController>& rootViewController) {
  if (used_) return failToPresent(AdErrorAdAlreadyUsed);
  if (pw::serviceSettings().adsAppOpen == pw::ServiceSettings::AdAppOpenOutcome::FailPresent || !rootViewController)
    return failToPresent(AdErrorCannotPresent);

  auto screen = std::make_shared<AppOpenAdViewController>();
  screen->ad = weakRef<AppOpenAd>();
  screen->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
  auto keep = ref<AppOpenAd>();
  rootViewController->presentViewController(screen, true);
  // The platform refuses (with its console line) a screen that cannot
  // present now; then the advertisement has not shown and can still be.
  if (!screen->presentingViewController()) return failToPresent(AdErrorCannotPresent);
  used_ = true;
  screen_ = screen;
  if (auto d = fullScreenContentDelegate()) d->adWillPresentFullScreenContent_(*this);
}

void AppOpenAd::close() {
  if (!screen_) return;
  auto keep = ref<AppOpenAd>();
  auto screen = std::move(screen_);
  screen_ = nullptr;
  Weak<AppOpenAd> weak = keep;
  screen->dismissViewController(true, [weak] {
    if (auto self = weak.lock()) {
      if (auto d = self->fullScreenContentDelegate()) d->adDidDismissFullScreenContent_(*self);
    }
  });
}

namespace pw {

int appOpenAdLoadCount() { return loadCount(); }

void resetAppOpenAds() { loadCount() = 0; }

}  // namespace pw
