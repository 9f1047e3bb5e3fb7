#include "app/AppDelegate.h"

#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "app/Global.h"
#include "platform/Ads/MobileAds.h"
#include "platform/CloudCore/CloudCore.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Foundation/NSUserDefaults.h"
#include "platform/ProgressHUD/ProgressOverlay.h"
#include "platform/StoreKit/SKStoreReviewController.h"
#include "platform/UIKit/UIWindow.h"

PW_REGISTER_CLASS(AppDelegate, UIResponder, c) {}
PW_REGISTER_CLASS(SceneDelegate, UIResponder, c) {}

namespace {

// A user-information value as the platform language prints it inside a
// dictionary: texts quoted, numbers bare, lists bracketed.
std::string describeUserInfoValue(const NSErrorValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return pw::quoteString(*s);
  if (auto* n = std::get_if<NSInteger>(&value)) return std::to_string(*n);
  if (auto* u = std::get_if<NSURL>(&value)) return u->absoluteString();
  if (auto* list = std::get_if<std::vector<std::string>>(&value)) {
    std::string out = "[";
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (i) out += ", ";
      out += pw::quoteString((*list)[i]);
    }
    return out + "]";
  }
  const auto& error = std::get<std::shared_ptr<const NSError>>(value);
  return error ? error->description() : std::string("nil");
}

// "Unresolved error <error>, <user information>".
void writeUnresolvedError(const NSError& error) {
  std::string info = "[";
  const auto& entries = error.userInfo();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) info += ", ";
    info += pw::quoteString(entries[i].key) + ": " + describeUserInfoValue(entries[i].value);
  }
  info += entries.empty() ? ":]" : "]";
  pw::consoleWrite("Unresolved error " + error.description() + ", " + info);
}

// The counter as stored, when it is a whole number.
std::optional<NSInteger> storedOpenedCount() {
  auto value = NSUserDefaults::standardUserDefaults().objectForKey(AppDelegate::kAppOpenedCountKey);
  if (!value) return std::nullopt;
  if (const NSInteger* n = value->get<NSInteger>()) return *n;
  return std::nullopt;
}

}  // namespace

// ---- activation: the remote switches and the app-open advertisement -------------------------
// The steps are the same on both delegates, the application's (OS 12) and
// the scene's; each works with its own window and remote-configuration
// client. ActivationHandling gives both delegates the named operations, one
// call each into these steps.

namespace activation {
namespace {

// The wait for an advertisement requested on activation, in seconds.
constexpr double kWaitSeconds = 5.0;

template <class Delegate>
Ref<Delegate> strong(Delegate& delegate) {
  return std::dynamic_pointer_cast<Delegate>(delegate.ref());
}

// Queues `step` on the main queue (after `delay` seconds when one is given),
// keeping the delegate alive until it has run.
template <class Delegate, class Step>
void schedule(Delegate& delegate, Step step, double delay = -1) {
  auto self = strong(delegate);
  auto task = [self, step] { step(*self); };
  if (delay < 0)
    DispatchQueue::main().async(std::move(task));
  else
    DispatchQueue::main().asyncAfter(delay, std::move(task));
}

void setTouches(const Ref<UIWindow>& window, bool on) {
  if (window) window->setUserInteractionEnabled(on);
}

template <class Delegate>
void start(Delegate& delegate) {
  if (!Connectivity::isNetworkReachable()) return;
  pw::consoleWrite("Internet is available");
  auto self = strong(delegate);
  delegate.fetchRemoteConfig([self](bool openStatus) { self->handleRemoteConfig(openStatus); });
}

template <class Delegate>
void decide(Delegate& delegate, bool openStatus) {
  if (!openStatus) return;
  pw::consoleWrite("Global.open_status_Remote_Confi = true");
  schedule(delegate, [](Delegate& d) { d.showAppOpenAdIfAvailable(); });
  schedule(
      delegate, [](Delegate& d) { d.endAppOpenAdWait(); }, kWaitSeconds);
}

template <class Delegate>
void showOrLoad(Delegate& delegate) {
  const Ref<UIWindow>& window = delegate.window;
  if (Ref<AppOpenAd> ad = appOpenAd) {
    if (!window || !window->rootViewController()) return;
    // An advertisement whose delegate is gone (the splash's, once it has
    // been released) would close unheard and stay kept: every later
    // activation would present a used advertisement and none would be
    // requested again. This delegate hears it instead.
    if (!ad->fullScreenContentDelegate()) ad->setFullScreenContentDelegate(strong(delegate));
    ad->presentFromRootViewController(window->rootViewController());
    return;
  }
  setTouches(window, false);
  delegate.loadAppOpenAd();
}

template <class Delegate>
void load(Delegate& delegate) {
  ProgressOverlay::showWithStatus(u"Ad Loding...");
  auto self = strong(delegate);
  AppOpenAd::loadWithAdUnitID(
      Global::appOpenAdUnitID(), AdRequest::request(), UIInterfaceOrientation::portrait,
      [self](const Ref<AppOpenAd>& ad, const std::optional<NSError>& error) { self->appOpenAdDidLoad(ad, error); });
}

template <class Delegate>
void didLoad(Delegate& delegate, const Ref<AppOpenAd>& ad) {
  if (!ad) {
    schedule(delegate, [](Delegate& d) { d.endAppOpenAdWait(); });
    return;
  }
  ProgressOverlay::dismiss();
  // An advertisement on screen stays the held one until it closes: its
  // closing empties the slot. A later one (an earlier activation's slow
  // request) cannot show over it and is not kept.
  if (!(appOpenAd && appOpenAd->screen())) appOpenAd = ad;
  ad->setFullScreenContentDelegate(strong(delegate));
  pw::consoleWrite("Ad is ready");
  const Ref<UIWindow> window = delegate.window;
  if (!window) return;
  window->setUserInteractionEnabled(true);
  if (!window->rootViewController()) return;
  ad->presentFromRootViewController(window->rootViewController());
}

template <class Delegate>
void endWait(Delegate& delegate) {
  setTouches(delegate.window, true);
  ProgressOverlay::dismiss();
}

template <class Delegate>
void didDismiss(Delegate& delegate) {
  pw::consoleWrite("Dismiss");
  schedule(delegate, [](Delegate& d) { d.cleanUpAfterAdDismissal(); });
}

template <class Delegate>
void didFailToPresent(Delegate& delegate) {
  pw::consoleWrite("didFailToPresentFullScreenContentWithError");
  schedule(delegate, [](Delegate& d) { d.cleanUpAfterAdFailure(); });
}

template <class Delegate>
void cleanUpAfterDismissal(Delegate& delegate) {
  setTouches(delegate.window, true);
  ProgressOverlay::dismiss();
  appOpenAd = nullptr;
}

template <class Delegate>
void cleanUpAfterFailure(Delegate& delegate) {
  ProgressOverlay::dismiss();
  setTouches(delegate.window, true);
}

// ---- the remote switches on activation ----

template <class Delegate>
void activate(Delegate& delegate) {
  // Before the splash screen has handed over, an activation only refreshes
  // the remote switches; afterwards it may show the app-open advertisement.
  if (isSplashFinished) {
    delegate.startResumeAdFlow();
    return;
  }
  if (!Connectivity::isNetworkReachable()) {
    pw::consoleWrite("No Internet");
    return;
  }
  auto self = strong(delegate);
  delegate.fetchRemoteConfig([self](bool openStatus) { self->logOpenStatus(openStatus); });
}

template <class Delegate>
void fetch(Delegate& delegate, std::function<void(bool)> completion) {
  auto self = strong(delegate);
  pw::startRemoteConfigFetch(delegate.remoteConfig, [self, completion = std::move(completion)](
                                                        RemoteConfigFetchStatus status, const NSError* error) {
    self->remoteConfigDidFetch(status, error, completion);
  });
}

template <class Delegate>
void didFetch(Delegate& delegate, RemoteConfigFetchStatus status, const NSError* error,
              const std::function<void(bool)>& completion) {
  if (!pw::logRemoteConfigFetch(status, error)) {
    if (completion) completion(Global::openStatus);
    return;
  }
  auto self = strong(delegate);
  auto client = delegate.remoteConfig ? delegate.remoteConfig : RemoteConfig::remoteConfig();
  client->activateWithCompletion(
      [self, completion](bool /*changed*/, const NSError* /*error*/) { self->applyRemoteConfig(completion); });
}

template <class Delegate>
void apply(Delegate& delegate, const std::function<void(bool)>& completion) {
  pw::copyRemoteConfig(*(delegate.remoteConfig ? delegate.remoteConfig : RemoteConfig::remoteConfig()));
  if (completion) completion(Global::openStatus);
}

}  // namespace
}  // namespace activation

template <class Delegate>
void ActivationHandling<Delegate>::activate() {
  activation::activate(self());
}

template <class Delegate>
void ActivationHandling<Delegate>::fetchRemoteConfig(std::function<void(bool)> completion) {
  activation::fetch(self(), std::move(completion));
}

template <class Delegate>
void ActivationHandling<Delegate>::remoteConfigDidFetch(RemoteConfigFetchStatus status, const NSError* error,
                                                        const std::function<void(bool)>& completion) {
  activation::didFetch(self(), status, error, completion);
}

template <class Delegate>
void ActivationHandling<Delegate>::applyRemoteConfig(const std::function<void(bool)>& completion) {
  activation::apply(self(), completion);
}

template <class Delegate>
void ActivationHandling<Delegate>::logOpenStatus(bool /*openStatus*/) {
  pw::logOpenStatusLine();
}

template <class Delegate>
void ActivationHandling<Delegate>::startResumeAdFlow() {
  activation::start(self());
}

template <class Delegate>
void ActivationHandling<Delegate>::handleRemoteConfig(bool openStatus) {
  activation::decide(self(), openStatus);
}

template <class Delegate>
void ActivationHandling<Delegate>::showAppOpenAdIfAvailable() {
  activation::showOrLoad(self());
}

template <class Delegate>
void ActivationHandling<Delegate>::loadAppOpenAd() {
  activation::load(self());
}

template <class Delegate>
void ActivationHandling<Delegate>::appOpenAdDidLoad(const Ref<AppOpenAd>& ad, const std::optional<NSError>& /*error*/) {
  activation::didLoad(self(), ad);
}

template <class Delegate>
void ActivationHandling<Delegate>::endAppOpenAdWait() {
  activation::endWait(self());
}

template <class Delegate>
void ActivationHandling<Delegate>::adWillPresentFullScreenContent_(FullScreenPresentingAd& /*ad*/) {
  pw::consoleWrite("interstitialWillPresentScreen");
}

template <class Delegate>
void ActivationHandling<Delegate>::adDidDismissFullScreenContent_(FullScreenPresentingAd& /*ad*/) {
  activation::didDismiss(self());
}

template <class Delegate>
void ActivationHandling<Delegate>::ad_didFailToPresentFullScreenContentWithError_(FullScreenPresentingAd& /*ad*/,
                                                                                  const NSError& /*error*/) {
  activation::didFailToPresent(self());
}

template <class Delegate>
void ActivationHandling<Delegate>::cleanUpAfterAdDismissal() {
  activation::cleanUpAfterDismissal(self());
}

template <class Delegate>
void ActivationHandling<Delegate>::cleanUpAfterAdFailure() {
  activation::cleanUpAfterFailure(self());
}

template class ActivationHandling<AppDelegate>;
template class ActivationHandling<SceneDelegate>;

// ---- AppDelegate ------------------------------------------------------------------------

bool AppDelegate::application_didFinishLaunchingWithOptions_(UIApplication* application,
                                                             const UIApplicationLaunchOptions& /*options*/) {
  // Every overlay dims the screen and blocks touches until the first
  // interstitial chooses the gradient mask.
  ProgressOverlay::setDefaultMaskType(ProgressOverlayMaskType::black);
  // The screen stays on while the app runs.
  if (application) application->setIdleTimerDisabled(true);
  CloudCore::configure();
  // The launch does not wait for the advertising SDK.
  MobileAds::sharedInstance().startWithCompletionHandler(nullptr);
  incrementAppOpenedCount();
  // A save that was cut off before its rename (the process ended) left its
  // hidden temporary in Documents, a full copy that nothing would ever use.
  const auto documents = NSFileManager::defaultManager().URLsForDirectory(NSDocumentDirectory, NSUserDomainMask);
  if (!documents.empty()) pw::removeStaleWriteTemporaries(documents.front());
  return true;
}

void AppDelegate::applicationDidBecomeActive_(UIApplication* /*application*/) { activate(); }

Ref<UISceneConfiguration> AppDelegate::application_configurationForConnectingSceneSession_options_(
    UIApplication* /*application*/, UISceneSession* session, UISceneConnectionOptions* /*options*/) {
  return UISceneConfiguration::configurationWithName("Default Configuration",
                                                     session ? session->role() : UIWindowSceneSessionRoleApplication);
}

void AppDelegate::application_didDiscardSceneSessions_(UIApplication* /*application*/,
                                                       const std::vector<Ref<UISceneSession>>& /*sessions*/) {}

Ref<NSPersistentContainer> AppDelegate::persistentContainer() {
  if (!persistentContainer_) {
    auto container = NSPersistentContainer::persistentContainerWithName(kPersistentStoreName);
    container->loadPersistentStoresWithCompletionHandler(
        [](const NSPersistentStoreDescription& /*description*/, const NSError* error) {
          // The store holds nothing, so the app goes on without it.
          if (error) writeUnresolvedError(*error);
        });
    persistentContainer_ = container;
  }
  return persistentContainer_;
}

void AppDelegate::saveContext() {
  const auto& context = persistentContainer()->viewContext();
  if (!context->hasChanges()) return;
  NSError error;
  if (!context->save(&error)) writeUnresolvedError(error);
}

void AppDelegate::incrementAppOpenedCount() {
  auto& defaults = NSUserDefaults::standardUserDefaults();
  const std::optional<NSInteger> count = storedOpenedCount();
  NSInteger next = 1;
  // A counter at the largest whole number starts again instead of
  // overflowing; one that something else set above 10 keeps counting.
  if (count && *count != 10 && *count != std::numeric_limits<NSInteger>::max()) next = *count + 1;
  defaults.setInteger(next, kAppOpenedCountKey);
}

void AppDelegate::requestReviewIfAppropriate() {
  const std::optional<NSInteger> count = storedOpenedCount();
  if (!count) {
    NSUserDefaults::standardUserDefaults().setInteger(1, kAppOpenedCountKey);
    return;
  }
  const NSInteger n = *count;
  if (n == 3 || n == 5 || n == 10 || n % 100 == 0) SKStoreReviewController::requestReview();
}

// ---- SceneDelegate ----------------------------------------------------------------------

void SceneDelegate::scene_willConnectToSession_options_(UIScene* /*scene*/, UISceneSession* /*session*/,
                                                        UISceneConnectionOptions* /*options*/) {
  // The window and its first screens come from the storyboard that the
  // scene configuration names.
}

void SceneDelegate::sceneDidDisconnect_(UIScene* /*scene*/) {}

void SceneDelegate::sceneDidBecomeActive_(UIScene* /*scene*/) { activate(); }

void SceneDelegate::sceneWillResignActive_(UIScene* /*scene*/) {}

void SceneDelegate::sceneWillEnterForeground_(UIScene* /*scene*/) {}

void SceneDelegate::sceneDidEnterBackground_(UIScene* /*scene*/) {
  auto application = UIApplication::sharedApplication();
  if (!application) return;
  if (auto delegate = std::dynamic_pointer_cast<AppDelegate>(application->delegate())) delegate->saveContext();
}
