#include "app/AppDelegate.h"

#include <limits>
#include <string>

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
  // The activation handling comes here: the remote switches are fetched
  // again and, once the splash screen has handed over, the app-open
  // advertisement is shown over the window's root screen.
}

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
  // The activation handling comes here, by the same steps as the
  // application delegate's: the remote switches, then the app-open
  // advertisement once the splash screen has handed over.
}

void SceneDelegate::sceneWillResignActive_(UIScene* /*scene*/) {}

void SceneDelegate::sceneWillEnterForeground_(UIScene* /*scene*/) {}

void SceneDelegate::sceneDidEnterBackground_(UIScene* /*scene*/) {
  auto application = UIApplication::sharedApplication();
  if (!application) return;
  if (auto delegate = std::dynamic_pointer_cast<AppDelegate>(application->delegate())) delegate->saveContext();
}
