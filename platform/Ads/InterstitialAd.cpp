#include "platform/Ads/InterstitialAd.h"

#include <utility>

#include "platform/Device/Settings.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/UIKit/SystemScreenView.h"

namespace {

// The screen of a presented interstitial.
class InterstitialAdViewController : public UIViewController {
 public:
  Weak<InterstitialAd> ad;
  void loadView() override {
    auto v = std::make_shared<pw::SystemScreenView>();
    if (auto a = ad.lock()) v->addLine(u"Test interstitial " + a->adUnitID(), true);
    Weak<InterstitialAd> weak = ad;
    v->addButton(u"Close", [weak] {
      if (auto a = weak.lock()) a->close();
    });
    setView(v);
  }
};

// Registered under the SDK's private name, so that the platform's console
// lines do not take it for one of the app's screens.
void describeAdScreen(pw::ClassBuilder<InterstitialAdViewController>& /*c*/) {}
[[maybe_unused]] const bool kAdScreenRegistered =
    pw::registerClass<InterstitialAdViewController, UIViewController>("_AdFullScreenViewController",
                                                                        "UIViewController", &describeAdScreen);

}  // namespace

PW_REGISTER_CLASS(InterstitialAd, NSObject, c) {}

void InterstitialAd::loadWithAdUnitID(const NSString& adUnitID, const Ref<AdRequest>& request,
                                      LoadCompletion completion) {
  if (!completion) return;
  const bool hasRequest = request != nullptr;
  DispatchQueue::main().asyncAfter(
      pw::serviceSettings().adsLoadSeconds, [adUnitID, hasRequest, completion = std::move(completion)] {
        const pw::ServiceSettings& settings = pw::serviceSettings();
        std::optional<NSError> error;
        if (adUnitID.empty() || !hasRequest) error = pw::adError(AdErrorInvalidRequest);
        else if (!settings.networkReachable) error = pw::adError(AdErrorNetworkError);
        else if (settings.adsInterstitial == pw::ServiceSettings::AdInterstitialOutcome::Fail)
          error = pw::adError(AdErrorNoFill);
        if (error) {
          completion(nullptr, error);
          return;
        }
        auto ad = std::make_shared<InterstitialAd>();
        ad->adUnitID_ = adUnitID;
        completion(ad, std::nullopt);
      });
}

void InterstitialAd::failToPresent(NSInteger code) {
  auto keep = ref<InterstitialAd>();
  if (auto d = fullScreenContentDelegate()) d->ad_didFailToPresentFullScreenContentWithError_(*this, pw::adError(code));
}

void InterstitialAd::presentFromRootViewController(const Ref<UIViewController>& rootViewController) {
  if (used_) return failToPresent(AdErrorAdAlreadyUsed);
  if (pw::serviceSettings().adsInterstitial == pw::ServiceSettings::AdInterstitialOutcome::FailPresent ||
      !rootViewController)
    return failToPresent(AdErrorCannotPresent);

  auto screen = std::make_shared<InterstitialAdViewController>();
  screen->ad = weakRef<InterstitialAd>();
  screen->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
  auto keep = ref<InterstitialAd>();
  Weak<InterstitialAd> weak = keep;
  rootViewController->presentViewController(screen, true, [weak] {
    auto self = weak.lock();
    if (!self || !self->screen_) return;
    if (auto d = self->fullScreenContentDelegate()) d->adDidRecordImpression_(*self);
  });
  // The platform refuses (with its console line) a screen that cannot
  // present now; then the advertisement has not shown and can still be.
  if (!screen->presentingViewController()) return failToPresent(AdErrorCannotPresent);
  used_ = true;
  screen_ = screen;
  if (auto d = fullScreenContentDelegate()) d->adWillPresentFullScreenContent_(*this);
}

void InterstitialAd::close() {
  if (!screen_) return;
  auto keep = ref<InterstitialAd>();
  auto screen = std::move(screen_);
  screen_ = nullptr;
  if (auto d = fullScreenContentDelegate()) d->adWillDismissFullScreenContent_(*this);
  Weak<InterstitialAd> weak = keep;
  screen->dismissViewController(true, [weak] {
    if (auto self = weak.lock()) {
      if (auto d = self->fullScreenContentDelegate()) d->adDidDismissFullScreenContent_(*self);
    }
  });
}
