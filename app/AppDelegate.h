#pragma once
// The application's lifecycle: the application delegate (the only path on
// OS 12) and the window-scene delegate (OS 13 and later).
//
// At launch the application delegate prepares the platform components and
// advances the launch counter "APP_OPENED_COUNT"; every new editor screen asks
// requestReviewIfAppropriate, which reads that counter. The window and its
// first screens come from the storyboard "Main". The persistent store
// "Penwick" is created and saved only when a scene enters the background; it
// holds nothing.
//
// Each activation (the application's on OS 12, the scene's from OS 13, by
// the same steps) refreshes the remote switches in Global while the splash
// screen is still up; after the hand-over it goes to startResumeAdFlow, which
// refreshes them again and, with the app-open switch on, presents the kept
// app-open advertisement over the window's root screen or loads one first
// (the window ignoring touches under the progress overlay for at most 5
// seconds). The delegate that loads an advertisement is its full-screen
// delegate. Everything runs on the main thread; "scheduling" a step queues
// it on the main queue with the delegate kept alive until it has run.

#include <functional>
#include <optional>
#include <vector>

#include "platform/Ads/AppOpenAd.h"
#include "platform/CoreData/NSPersistentContainer.h"
#include "platform/RemoteConfig/RemoteConfig.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIScene.h"

// The activation steps that the application delegate and the scene delegate
// share, with the operations each of them offers by name: the remote
// switches and the app-open advertisement. `Delegate` is the delegate class
// itself; the steps use its `window`.
template <class Delegate>
class ActivationHandling : public FullScreenContentDelegate {
 public:
  // ---- remote switches ----
  // The remote-configuration client, set by the first fetch.
  Ref<RemoteConfig> remoteConfig;
  // Fetches the remote configuration and copies all five values into
  // Global; the completion gets Global.openStatus (unchanged after a
  // failed fetch).
  void fetchRemoteConfig(std::function<void(bool)> completion);
  void remoteConfigDidFetch(RemoteConfigFetchStatus status, const NSError* error,
                            const std::function<void(bool)>& completion);
  void applyRemoteConfig(const std::function<void(bool)>& completion);
  // The completion of an activation before the splash has handed over: it
  // only logs the app-open switch.
  void logOpenStatus(bool openStatus);
  // The activation after the hand-over: the app-open advertisement.
  void startResumeAdFlow();

  // ---- the app-open advertisement on activation ----
  // The decision, as the fetch's completion: with the switch on, schedules
  // showAppOpenAdIfAvailable and the end of the 5-second wait.
  void handleRemoteConfig(bool openStatus);
  // Presents the kept advertisement from the window's root screen, or
  // blocks the window's touches and requests one.
  void showAppOpenAdIfAvailable();
  // The overlay "Ad Loding..." and the app-open request.
  void loadAppOpenAd();
  // Keeps and presents a loaded advertisement (one already on screen stays
  // the kept one); a failed request ends the wait at once.
  void appOpenAdDidLoad(const Ref<AppOpenAd>& ad, const std::optional<NSError>& error);
  // Touches back on and the overlay gone; runs at the 5-second deadline in
  // every case.
  void endAppOpenAdWait();
  void adWillPresentFullScreenContent_(FullScreenPresentingAd& ad) override;
  void adDidDismissFullScreenContent_(FullScreenPresentingAd& ad) override;
  void ad_didFailToPresentFullScreenContentWithError_(FullScreenPresentingAd& ad, const NSError& error) override;
  // After closing: touches on, overlay gone, appOpenAd cleared.
  void cleanUpAfterAdDismissal();
  // After a failure to present: overlay gone, touches on; the advertisement
  // stays in appOpenAd for the next activation.
  void cleanUpAfterAdFailure();

 protected:
  // What an activation does: before the hand-over it refreshes the remote
  // switches, afterwards it runs startResumeAdFlow.
  void activate();

 private:
  Delegate& self() { return static_cast<Delegate&>(*this); }
};

class AppDelegate : public UIResponder, public UIApplicationDelegate, public ActivationHandling<AppDelegate> {
 public:
  // The preference key of the launch counter.
  static constexpr const char* kAppOpenedCountKey = "APP_OPENED_COUNT";
  // The name of the persistent store and of its data model.
  static constexpr const char* kPersistentStoreName = "Penwick";

  AppDelegate() = default;

  // `window` (inherited from the delegate protocol) is filled by the
  // platform on the path without scenes.

  bool application_didFinishLaunchingWithOptions_(UIApplication* application,
                                                  const UIApplicationLaunchOptions& options) override;
  void applicationDidBecomeActive_(UIApplication* application) override;
  Ref<UISceneConfiguration> application_configurationForConnectingSceneSession_options_(
      UIApplication* application, UISceneSession* session, UISceneConnectionOptions* options) override;
  void application_didDiscardSceneSessions_(UIApplication* application,
                                            const std::vector<Ref<UISceneSession>>& sessions) override;

  // The container, created and loaded on first use. A load that fails is
  // written to the console and the app goes on without a store.
  Ref<NSPersistentContainer> persistentContainer();
  // Saves the view context when it has changes; a failure is written to the
  // console and the changes stay pending.
  void saveContext();

  // Advances the launch counter: 1, 2, ..., 10, then 1 again.
  static void incrementAppOpenedCount();
  // Asks the store for a review on launch counts 3, 5 and 10 and on every
  // multiple of 100.
  static void requestReviewIfAppropriate();

 private:
  Ref<NSPersistentContainer> persistentContainer_;
};

class SceneDelegate : public UIResponder, public UIWindowSceneDelegate, public ActivationHandling<SceneDelegate> {
 public:
  SceneDelegate() = default;

  // `window` (inherited) is filled by the platform from the storyboard that
  // the scene configuration names.

  void scene_willConnectToSession_options_(UIScene* scene, UISceneSession* session,
                                           UISceneConnectionOptions* options) override;
  void sceneDidDisconnect_(UIScene* scene) override;
  void sceneDidBecomeActive_(UIScene* scene) override;
  void sceneWillResignActive_(UIScene* scene) override;
  void sceneWillEnterForeground_(UIScene* scene) override;
  void sceneDidEnterBackground_(UIScene* scene) override;
};

// Two empty types kept with the app delegate; nothing uses them.
struct HelperFunction {};
struct UserDefaultsHelper {};
