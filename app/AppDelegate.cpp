#include "app/AppDelegate.h"

#include <limits>
#include <string>

#include "app/Global.h"
#include "platform/Ads/MobileAds.h"
#include "platform/CloudCore/CloudCore.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSUserDefaults.h"
#include "platform/ProgressHUD/ProgressOverlay.h"
#include "platform/StoreKit/SKStoreReviewController.h"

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
  return true;
}

void AppDelegate::applicationDidBecomeActive_(UIApplication* /*application*/) {
  // Before the splash screen has handed over, an activation only refreshes
  // the remote switches; afterwards it may show the app-open advertisement.
  if (isSplashFinished) {
    startResumeAdFlow();
    return;
  }
  if (!Connectivity::isNetworkReachable()) {
    pw::consoleWrite("No Internet");
    return;
  }
  auto self = std::dynamic_pointer_cast<AppDelegate>(ref());
  fetchRemoteConfig([self](bool openStatus) { self->logOpenStatus(openStatus); });
}

void AppDelegate::startResumeAdFlow() {
  // The app-open advertisement on activation after the hand-over comes here.
}

void AppDelegate::fetchRemoteConfig(std::function<void(bool)> completion) {
  auto self = std::dynamic_pointer_cast<AppDelegate>(ref());
  pw::startRemoteConfigFetch(remoteConfig, [self, completion = std::move(completion)](RemoteConfigFetchStatus status,
                                                                                       const NSError* error) {
    self->remoteConfigDidFetch(status, error, completion);
  });
}

void AppDelegate::remoteConfigDidFetch(RemoteConfigFetchStatus status, const NSError* error,
                                       const std::function<void(bool)>& completion) {
  if (!pw::logRemoteConfigFetch(status, error)) {
    if (completion) completion(Global::openStatus);
    return;
  }
  auto self = std::dynamic_pointer_cast<AppDelegate>(ref());
  auto client = remoteConfig ? remoteConfig : RemoteConfig::remoteConfig();
  client->activateWithCompletion(
      [self, completion](bool /*changed*/, const NSError* /*error*/) { self->applyRemoteConfig(completion); });
}

void AppDelegate::applyRemoteConfig(const std::function<void(bool)>& completion) {
  pw::copyRemoteConfig(*(remoteConfig ? remoteConfig : RemoteConfig::remoteConfig()));
  if (completion) completion(Global::openStatus);
}

void AppDelegate::logOpenStatus(bool /*openStatus*/) { pw::logOpenStatusLine(); }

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

void SceneDelegate::sceneDidBecomeActive_(UIScene* /*scene*/) {
  // The same steps as the application delegate's activation.
  if (isSplashFinished) {
    startResumeAdFlow();
    return;
  }
  if (!Connectivity::isNetworkReachable()) {
    pw::consoleWrite("No Internet");
    return;
  }
  auto self = std::dynamic_pointer_cast<SceneDelegate>(ref());
  fetchRemoteConfig([self](bool openStatus) { self->logOpenStatus(openStatus); });
}

void SceneDelegate::startResumeAdFlow() {
  // The app-open advertisement on activation after the hand-over comes here.
}

void SceneDelegate::fetchRemoteConfig(std::function<void(bool)> completion) {
  auto self = std::dynamic_pointer_cast<SceneDelegate>(ref());
  pw::startRemoteConfigFetch(remoteConfig, [self, completion = std::move(completion)](RemoteConfigFetchStatus status,
                                                                                       const NSError* error) {
    self->remoteConfigDidFetch(status, error, completion);
  });
}

void SceneDelegate::remoteConfigDidFetch(RemoteConfigFetchStatus status, const NSError* error,
                                         const std::function<void(bool)>& completion) {
  if (!pw::logRemoteConfigFetch(status, error)) {
    if (completion) completion(Global::openStatus);
    return;
  }
  auto self = std::dynamic_pointer_cast<SceneDelegate>(ref());
  auto client = remoteConfig ? remoteConfig : RemoteConfig::remoteConfig();
  client->activateWithCompletion(
      [self, completion](bool /*changed*/, const NSError* /*error*/) { self->applyRemoteConfig(completion); });
}

void SceneDelegate::applyRemoteConfig(const std::function<void(bool)>& completion) {
  pw::copyRemoteConfig(*(remoteConfig ? remoteConfig : RemoteConfig::remoteConfig()));
  if (completion) completion(Global::openStatus);
}

void SceneDelegate::logOpenStatus(bool /*openStatus*/) { pw::logOpenStatusLine(); }

void SceneDelegate::sceneWillResignActive_(UIScene* /*scene*/) {}

void SceneDelegate::sceneWillEnterForeground_(UIScene* /*scene*/) {}

void SceneDelegate::sceneDidEnterBackground_(UIScene* /*scene*/) {
  auto application = UIApplication::sharedApplication();
  if (!application) return;
  if (auto delegate = std::dynamic_pointer_cast<AppDelegate>(application->delegate())) delegate->saveContext();
}
