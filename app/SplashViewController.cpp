#include "app/SplashViewController.h"

#include "app/AppConstants.h"
#include "app/RootNavigationViewController.h"
#include "app/TextEditViewController.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/Console.h"
#include "platform/ProgressHUD/ProgressOverlay.h"

PW_REGISTER_CLASS(SplashViewController, UIViewController, c) {}

namespace {
// The wait for the app-open advertisement, in seconds.
constexpr double kAdWaitSeconds = 5.0;
// The hand-over's transition: 0.45 s, begin from the current state (raw
// value 4), no transition style and nothing to animate.
constexpr double kHandOverDuration = 0.45;
}  // namespace

SplashViewController::SplashViewController(std::optional<NSString> /*nibName*/, const NSBundle* /*bundle*/) {}

void SplashViewController::schedule(void (SplashViewController::*step)(), double delay) {
  auto self = ref<SplashViewController>();
  auto task = [self, step] { ((*self).*step)(); };
  if (delay < 0)
    DispatchQueue::main().async(task);
  else
    DispatchQueue::main().asyncAfter(delay, task);
}

// ---- start and decision -------------------------------------------------------------

void SplashViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  if (Connectivity::isNetworkReachable()) {
    pw::consoleWrite("Internet is available");
    auto self = ref<SplashViewController>();
    fetchRemoteConfig([self](bool openStatus) { self->handleRemoteConfig(openStatus); });
    return;
  }
  schedule(&SplashViewController::openEditor);
}

void SplashViewController::fetchRemoteConfig(std::function<void(bool)> completion) {
  auto self = ref<SplashViewController>();
  pw::startRemoteConfigFetch(
      remoteConfig, [self, completion = std::move(completion)](RemoteConfigFetchStatus status, const NSError* error) {
        self->remoteConfigDidFetch(status, error, completion);
      });
}

void SplashViewController::remoteConfigDidFetch(RemoteConfigFetchStatus status, const NSError* error,
                                                const std::function<void(bool)>& completion) {
  if (!pw::logRemoteConfigFetch(status, error)) {
    if (completion) completion(Global::openStatus);
    return;
  }
  auto self = ref<SplashViewController>();
  auto client = remoteConfig ? remoteConfig : RemoteConfig::remoteConfig();
  client->activateWithCompletion(
      [self, completion](bool /*changed*/, const NSError* /*error*/) { self->remoteConfigDidActivate(completion); });
}

void SplashViewController::remoteConfigDidActivate(const std::function<void(bool)>& completion) {
  auto client = remoteConfig ? remoteConfig : RemoteConfig::remoteConfig();
  Global::openStatus = client->configValueForKey(pw::kRemoteOpenStatusKey).boolValue();
  if (completion) completion(Global::openStatus);
}

void SplashViewController::handleRemoteConfig(bool openStatus) {
  if (!openStatus) {
    schedule(&SplashViewController::openEditor);
    return;
  }
  pw::consoleWrite("Global.open_status_Remote_Confi = true");
  schedule(&SplashViewController::loadAppOpenAd);
  schedule(&SplashViewController::openEditorIfAdUnsettled, kAdWaitSeconds);
}

// ---- the advertisement ------------------------------------------------------------

void SplashViewController::loadAppOpenAd() {
  ProgressOverlay::showWithStatus(u"Ad Loding...");
  auto self = ref<SplashViewController>();
  AppOpenAd::loadWithAdUnitID(
      Global::appOpenAdUnitID(), AdRequest::request(), UIInterfaceOrientation::portrait,
      [self](const Ref<AppOpenAd>& ad, const std::optional<NSError>& error) { self->appOpenAdDidLoad(ad, error); });
}

void SplashViewController::appOpenAdDidLoad(const Ref<AppOpenAd>& ad, const std::optional<NSError>& /*error*/) {
  // A result that comes after the hand-over is dropped: the splash is no
  // longer on screen to show it from, and the editor must not be replaced
  // a second time under the user.
  if (!navigationController()) return;
  if (!ad) {
    schedule(&SplashViewController::openEditorAfterAdFailure);
    return;
  }
  ProgressOverlay::dismiss();
  appOpenAd = ad;
  ad->setFullScreenContentDelegate(std::dynamic_pointer_cast<FullScreenContentDelegate>(ref()));
  pw::consoleWrite("Ad is ready");
  isSplashAdSettled = true;
  ad->presentFromRootViewController(ref<SplashViewController>());
}

void SplashViewController::openEditorIfAdUnsettled() {
  if (isSplashAdSettled) return;
  ProgressOverlay::dismiss();
  openEditor();
}

void SplashViewController::adWillPresentFullScreenContent_(FullScreenPresentingAd& /*ad*/) {
  pw::consoleWrite("interstitialWillPresentScreen");
}

void SplashViewController::adDidDismissFullScreenContent_(FullScreenPresentingAd& /*ad*/) {
  pw::consoleWrite("Dismiss");
  schedule(&SplashViewController::openEditorAfterAdDismissal);
}

void SplashViewController::ad_didFailToPresentFullScreenContentWithError_(FullScreenPresentingAd& /*ad*/,
                                                                          const NSError& /*error*/) {
  pw::consoleWrite("didFailToPresentFullScreenContentWithError");
  schedule(&SplashViewController::openEditorAfterAdFailure);
}

// ---- the hand-over ----------------------------------------------------------------

void SplashViewController::openEditor() {
  // The editor becomes the only screen of the container's root navigation
  // controller, as the side menu's rows replace it. Without that structure
  // nothing is handed over and the splash has not finished (so no later
  // activation shows advertisements over it); once handed over the splash
  // is off the stack, so a late report cannot replace the editor a second
  // time.
  if (!RootNavigationViewController::replaceRootStack<TextEditViewController>(*this, pw::kEditorScreenIdentifier,
                                                                              kHandOverDuration)) {
    return;
  }
  isSplashFinished = true;
}

void SplashViewController::openEditorAfterAdDismissal() {
  ProgressOverlay::dismiss();
  appOpenAd = nullptr;
  openEditor();
}

void SplashViewController::openEditorAfterAdFailure() {
  isSplashAdSettled = true;
  ProgressOverlay::dismiss();
  openEditor();
}
