#pragma once
// The first screen of every launch. It decides about the app-open
// advertisement (network reachable, the remote app-open switch on), waits at
// most 5 seconds for it to load, shows it, and then hands over to the
// editor: a new TextEditViewController becomes the root navigation
// controller's only screen and isSplashFinished is set.
//
// Everything runs on the main thread. "Scheduling" an operation queues it on
// the main queue with the splash kept alive until it has run.

#include <optional>

#include "app/Global.h"
#include "platform/Ads/AppOpenAd.h"
#include "platform/Foundation/NSBundle.h"
#include "platform/RemoteConfig/RemoteConfig.h"
#include "platform/UIKit/UIViewController.h"

class SplashViewController : public UIViewController, public FullScreenContentDelegate {
 public:
  // The storyboard's initialiser.
  SplashViewController() = default;
  // The programmatic initialiser (nib name and bundle): the same state.
  SplashViewController(std::optional<NSString> nibName, const NSBundle* bundle);

  // The remote-configuration client, set by the first fetch.
  Ref<RemoteConfig> remoteConfig;

  void viewDidLoad() override;

  // ---- the remote switch ----
  void fetchRemoteConfig(std::function<void(bool)> completion);
  void remoteConfigDidFetch(RemoteConfigFetchStatus status, const NSError* error,
                            const std::function<void(bool)>& completion);
  // Reads the app-open switch only, then hands it to the completion.
  void remoteConfigDidActivate(const std::function<void(bool)>& completion);
  // The decision: the advertisement when the switch is on, else the editor.
  void handleRemoteConfig(bool openStatus);

  // ---- the advertisement ----
  void loadAppOpenAd();
  void appOpenAdDidLoad(const Ref<AppOpenAd>& ad, const std::optional<NSError>& error);
  void openEditorIfAdUnsettled();
  void adWillPresentFullScreenContent_(FullScreenPresentingAd& ad) override;
  void adDidDismissFullScreenContent_(FullScreenPresentingAd& ad) override;
  void ad_didFailToPresentFullScreenContentWithError_(FullScreenPresentingAd& ad, const NSError& error) override;

  // ---- the hand-over ----
  void openEditor();
  void openEditorAfterAdDismissal();
  void openEditorAfterAdFailure();

 private:
  // Queues `step` on the main queue, keeping the splash until it has run.
  void schedule(void (SplashViewController::*step)(), double delay = -1);
};
