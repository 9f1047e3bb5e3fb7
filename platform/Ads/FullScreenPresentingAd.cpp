#include "platform/Ads/FullScreenPresentingAd.h"

#include <utility>

#include "platform/UIKit/SystemScreenView.h"

namespace {

// The screen of a presented full-screen advertisement. It keeps its
// advertisement: the SDK holds a presented advertisement until it has been
// dismissed, whatever the app still holds, so its Close always works.
class AdFullScreenViewController : public UIViewController {
 public:
  Ref<FullScreenPresentingAd> ad;
  void loadView() override {
    auto v = std::make_shared<pw::SystemScreenView>();
    if (ad) v->addLine(ad->screenLine(), true);
    Weak<FullScreenPresentingAd> weak = ad;
    v->addButton(u"Close", [weak] {
      if (auto a = weak.lock()) a->close();
    });
    setView(v);
  }
};

// Registered under the SDK's private name, so that the platform's console
// lines do not take it for one of the app's screens.
void describeAdScreen(pw::ClassBuilder<AdFullScreenViewController>& /*c*/) {}
[[maybe_unused]] const bool kAdScreenRegistered = pw::registerClass<AdFullScreenViewController, UIViewController>(
    "_AdFullScreenViewController", "UIViewController", &describeAdScreen);

}  // namespace

void FullScreenPresentingAd::failToPresent(NSInteger code) {
  auto keep = ref<FullScreenPresentingAd>();
  if (auto d = fullScreenContentDelegate()) d->ad_didFailToPresentFullScreenContentWithError_(*this, pw::adError(code));
}

void FullScreenPresentingAd::presentFromRootViewController(const Ref<UIViewController>& rootViewController) {
  if (used_) return failToPresent(AdErrorAdAlreadyUsed);
  if (presentationFails() || !rootViewController) return failToPresent(AdErrorCannotPresent);

  auto screen = std::make_shared<AdFullScreenViewController>();
  screen->ad = ref<FullScreenPresentingAd>();
  screen->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
  auto keep = ref<FullScreenPresentingAd>();
  Weak<FullScreenPresentingAd> weak = keep;
  rootViewController->presentViewController(screen, true, [weak] {
    auto self = weak.lock();
    if (!self || !self->screen()) return;
    if (auto d = self->fullScreenContentDelegate()) d->adDidRecordImpression_(*self);
  });
  // The platform refuses (with its console line) a screen that cannot
  // present now; then the advertisement has not shown and can still be.
  if (!screen->presentingViewController()) return failToPresent(AdErrorCannotPresent);
  used_ = true;
  screen_ = screen;
  if (auto d = fullScreenContentDelegate()) d->adWillPresentFullScreenContent_(*this);
}

void FullScreenPresentingAd::close() {
  Ref<UIViewController> screen = screen_.lock();
  if (!screen) return;
  screen_.reset();
  auto keep = ref<FullScreenPresentingAd>();
  if (auto d = fullScreenContentDelegate()) d->adWillDismissFullScreenContent_(*this);
  // The screen goes with the dismissal; the advertisement lives on until its
  // delegate has heard that it is gone.
  screen->dismissViewController(true, [keep] {
    if (auto d = keep->fullScreenContentDelegate()) d->adDidDismissFullScreenContent_(*keep);
  });
}
