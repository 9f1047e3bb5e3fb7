/*
 * Holds the one running application and moves it through launch, activation, background and the
 * end of its scenes. launch creates the application and its delegate, queues the activation, then
 * sets up the first window: through a scene from system version 13 on, from the main storyboard
 * before that. The transitions store the new state first and then call the delegates, so a
 * delegate runs with the new state in place. All of it rests on the single AppState behind
 * state(), which reset replaces as a whole.
 */
#include "platform/UIKit/UIApplication.h"

#include <algorithm>

#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/Console.h"
#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/UIDevice.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UIStoryboard.h"
#include "platform/UIKit/UIViewController.h"
#include "platform/UIKit/UIWindow.h"

namespace {

// application is null until launch creates it, and isLaunched tests just that. The manifest and
// the schemes can be set before there is an application.
struct AppState {
  Ref<UIApplication> application;
  pw::AppManifest manifest;
  // setOpenableSchemes replaces the whole set, these three included.
  std::set<std::string> schemes{"http", "https", "itms-apps"};
  int sessionCounter = 0;
};

AppState& state() {
  static AppState s;
  return s;
}

// Decides whether scene delegates or the application delegate hear of a transition.
bool usesScenes() { return pw::systemVersionAtLeast(13); }

}  // namespace

// The launch and the transitions reach the application's state through this.
struct pw_ApplicationAccess {
  // Dereferences the application, so it must exist: launch creates it before using Access, and the
  // transitions test isLaunched first.
  static UIApplication& app() { return *state().application; }
  // Stores the same object twice, as a plain object and under its delegate interface.
  static void setDelegate(const Ref<NSObject>& object, const Ref<UIApplicationDelegate>& delegate) {
    app().delegateObject_ = object;
    app().delegate_ = delegate;
  }
  static UIApplicationState& appState() { return app().state_; }
  static std::vector<Ref<UISceneSession>>& sessions() { return app().sessions_; }
  static std::vector<Ref<UIScene>>& scenes() { return app().scenes_; }
  static Ref<UIWindow>& window() { return app().window_; }
};

namespace {

using Access = pw_ApplicationAccess;

// A window whose root is the storyboard's initial screen.
Ref<UIWindow> windowFromStoryboard(const std::string& storyboardName, const Ref<UIWindowScene>& scene) {
  // An empty name means that no storyboard is configured; the caller gets no window and goes on
  // without one.
  if (storyboardName.empty()) return nullptr;
  // With the directory "/app" and the name "Main" the path is "/app/Main.storyboard"; without a
  // directory the storyboard is looked up by name.
  const std::string& directory = state().manifest.storyboardDirectory;
  auto storyboard = directory.empty()
                        ? UIStoryboard::storyboardWithName(pw::fromUTF8(storyboardName))
                        : UIStoryboard::storyboardWithPath(directory + "/" + storyboardName + ".storyboard");
  if (!storyboard) return nullptr;
  auto root = std::dynamic_pointer_cast<UIViewController>(storyboard->instantiateInitialViewController());
  auto window = scene ? std::make_shared<UIWindow>(scene) : std::make_shared<UIWindow>();
  window->setRootViewController(root);
  return window;
}

// Calls a scene-delegate method on every connected scene after setting its state.
void eachScene(UISceneActivationState newState, void (UISceneDelegate::*method)(UIScene*)) {
  // Walks a copy of the list, because a delegate method may connect or disconnect scenes while the
  // loop runs.
  for (const auto& scene : std::vector<Ref<UIScene>>(Access::scenes())) {
    scene->setActivationState(newState);
    if (auto delegate = scene->delegate()) (delegate.get()->*method)(scene.get());
  }
}

void appDelegateCall(void (UIApplicationDelegate::*method)(UIApplication*)) {
  // The local reference keeps the application alive through the call, even if the delegate resets
  // the state.
  auto app = state().application;
  if (auto delegate = app->delegate()) (delegate.get()->*method)(app.get());
}

// Order matters here: the session and scene are recorded first, then the scene delegate is made
// and given the storyboard's window, so that the window is there when
// scene_willConnectToSession_options_ runs. Only after that call is a window made key, since the
// delegate may have replaced it.
void connectScene() {
  auto app = state().application;
  auto delegate = app->delegate();
  auto session = std::make_shared<UISceneSession>(UIWindowSceneSessionRoleApplication);
  auto options = std::make_shared<UISceneConnectionOptions>();
  auto configuration =
      delegate->application_configurationForConnectingSceneSession_options_(app.get(), session.get(), options.get());
  auto scene = std::make_shared<UIWindowScene>();
  // The counter is raised before use, so the first identifier is "session-1" and the next
  // "session-2".
  session->attach("session-" + std::to_string(++state().sessionCounter), scene, configuration);
  scene->setSession(session);
  Access::sessions().push_back(session);
  Access::scenes().push_back(scene);

  Ref<UISceneDelegate> sceneDelegate;
  // A configuration without a class name gives a scene with no delegate and no message. A name
  // that can't be created, or whose object is no scene delegate, is logged, and the connection
  // goes on without a delegate.
  if (configuration && !configuration->delegateClassName().empty()) {
    auto object = pw::ClassRegistry::shared().create(configuration->delegateClassName());
    sceneDelegate = std::dynamic_pointer_cast<UISceneDelegate>(object);
    if (!sceneDelegate) {
      pw::consoleWrite("[SceneConfiguration] Info.plist configuration \"" + configuration->name() +
                       "\" names no scene delegate class \"" + configuration->delegateClassName() + "\"");
    }
  }
  scene->setDelegate(sceneDelegate);
  // Null when the delegate is not a window scene delegate; the storyboard's window is then held by
  // the scene alone.
  auto windowDelegate = std::dynamic_pointer_cast<UIWindowSceneDelegate>(sceneDelegate);
  if (configuration) {
    if (auto window = windowFromStoryboard(configuration->storyboardName(), scene)) {
      scene->addWindow(window);
      if (windowDelegate) windowDelegate->window = window;
    }
  }
  if (sceneDelegate) sceneDelegate->scene_willConnectToSession_options_(scene.get(), session.get(), options.get());
  // The delegate may have made a window of its own.
  if (windowDelegate && windowDelegate->window) {
    auto window = windowDelegate->window;
    if (!window->windowScene()) window->setWindowScene(scene);
    // addWindow skips a window it already holds, so the storyboard's window, added above, is not
    // listed twice.
    scene->addWindow(window);
    window->makeKeyAndVisible();
  } else if (!scene->windows().empty()) {
    // With no window on the delegate, the scene's first one is shown.
    scene->windows().front()->makeKeyAndVisible();
  }
}

}  // namespace

// ---- UIApplication -------------------------------------------------------------------

Ref<UIApplication> UIApplication::sharedApplication() { return state().application; }

// Looks at the scheme alone; the rest of the URL plays no part.
bool UIApplication::canOpenURL(const NSURL& url) const { return state().schemes.count(url.scheme()) != 0; }

// Records the URL whether or not its scheme can be opened. The outcome is fixed now, so a later
// setOpenableSchemes does not change it, and the completion is queued on the main queue instead of
// being called here.
void UIApplication::openURL(const NSURL& url, std::function<void(bool)> completion) {
  openedURLs_.push_back(url);
  if (completion) {
    const bool opened = canOpenURL(url);
    DispatchQueue::main().async([completion = std::move(completion), opened] { completion(opened); });
  }
}

std::vector<Ref<UIScene>> UIApplication::connectedScenes() const { return scenes_; }

Ref<UIWindow> UIApplication::keyWindow() const { return UIWindow::keyWindow(); }

std::vector<Ref<UIWindow>> UIApplication::windows() const {
  std::vector<Ref<UIWindow>> all;
  // launch fills window_ only when scenes are not in use; otherwise the windows come from the
  // scenes.
  if (window_) all.push_back(window_);
  for (const auto& scene : scenes_) {
    if (auto ws = std::dynamic_pointer_cast<UIWindowScene>(scene)) {
      for (const auto& w : ws->windows()) all.push_back(w);
    }
  }
  return all;
}

// A delegate that does not override this gets the manifest's entry named "Default Configuration",
// which the configuration's constructor looks up.
Ref<UISceneConfiguration> UIApplicationDelegate::application_configurationForConnectingSceneSession_options_(
    UIApplication* /*application*/, UISceneSession* session, UISceneConnectionOptions* /*options*/) {
  return UISceneConfiguration::configurationWithName("Default Configuration", session->role());
}

// ---- scenes ----------------------------------------------------------------------------

UISceneConfiguration::UISceneConfiguration(std::string name, UISceneSessionRole role)
    : name_(std::move(name)), role_(std::move(role)) {
  // A name the manifest lacks leaves the class and storyboard names unset, and connectScene then
  // makes neither a delegate nor a storyboard window.
  if (const auto* c = pw::Application::manifest().sceneConfiguration(name_)) {
    delegateClassName_ = c->delegateClassName;
    storyboardName_ = c->storyboardName;
  }
}

Ref<UISceneConfiguration> UISceneConfiguration::configurationWithName(std::string name, UISceneSessionRole role) {
  return std::make_shared<UISceneConfiguration>(std::move(name), std::move(role));
}

void UIWindowScene::addWindow(const Ref<UIWindow>& window) {
  if (window && std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

// ---- the launch and the transitions -------------------------------------------------------

namespace pw {

// The first entry with the name wins. The pointer leads into this manifest's own list, so it must
// not be kept across a setManifest or reset.
const AppManifest::SceneConfiguration* AppManifest::sceneConfiguration(const std::string& name) const {
  for (const auto& c : sceneConfigurations) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

namespace Application {

void setManifest(const AppManifest& manifest) { state().manifest = manifest; }
const AppManifest& manifest() { return state().manifest; }
void setOpenableSchemes(std::set<std::string> schemes) { state().schemes = std::move(schemes); }
bool isLaunched() { return state().application != nullptr; }

// The checks come before any state is changed, so a failed launch leaves nothing behind and can be
// tried again with another class name.
LaunchResult launch(const std::string& delegateClassName) {
  if (state().application) return {false, "an app is already launched"};
  auto object = ClassRegistry::shared().create(delegateClassName);
  if (!object) return {false, "no class named \"" + delegateClassName + "\""};
  auto delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(object);
  if (!delegate) return {false, "\"" + delegateClassName + "\" is not an application delegate"};

  state().application = std::make_shared<UIApplication>();
  auto app = state().application;
  Access::setDelegate(object, delegate);
  Access::appState() = UIApplicationState::inactive;
  Keyboard::reset();

  // The app becomes active on the first turn after the launch, before any
  // work that the launch itself queues (the delegate's launch steps, the
  // first screens' viewDidLoad) runs: the platform delivers the activation
  // before the main queue is first served. So it is queued ahead of them.
  DispatchQueue::main().async([] {
    // reset may have dropped the application before this block gets its turn.
    if (!isLaunched()) return;
    if (usesScenes()) {
      eachScene(UISceneActivationState::foregroundInactive, &UISceneDelegate::sceneWillEnterForeground_);
    }
    becomeActive();
  });
  if (usesScenes()) {
    delegate->application_didFinishLaunchingWithOptions_(app.get(), {});
    connectScene();
  } else {
    auto window = windowFromStoryboard(manifest().mainStoryboardName, nullptr);
    // Set before the delegate's launch method, which may use this window or put its own in its
    // place; the window is therefore read back afterwards.
    delegate->window = window;
    delegate->application_didFinishLaunchingWithOptions_(app.get(), {});
    Access::window() = delegate->window;
    if (delegate->window) delegate->window->makeKeyAndVisible();
  }
  return {};
}

// Works from inactive only: in the background it does nothing, which is why enterForeground moves
// to inactive first.
void becomeActive() {
  if (!isLaunched() || Access::appState() != UIApplicationState::inactive) return;
  Access::appState() = UIApplicationState::active;
  if (usesScenes()) {
    eachScene(UISceneActivationState::foregroundActive, &UISceneDelegate::sceneDidBecomeActive_);
  } else {
    appDelegateCall(&UIApplicationDelegate::applicationDidBecomeActive_);
  }
}

void resignActive() {
  if (!isLaunched() || Access::appState() != UIApplicationState::active) return;
  Access::appState() = UIApplicationState::inactive;
  if (usesScenes()) {
    eachScene(UISceneActivationState::foregroundInactive, &UISceneDelegate::sceneWillResignActive_);
  } else {
    appDelegateCall(&UIApplicationDelegate::applicationWillResignActive_);
  }
}

void enterBackground() {
  if (!isLaunched() || Access::appState() == UIApplicationState::background) return;
  // An active app passes through inactive, so its delegates hear of resigning before they hear of
  // the background. For an inactive app this call does nothing.
  resignActive();
  Access::appState() = UIApplicationState::background;
  if (usesScenes()) {
    eachScene(UISceneActivationState::background, &UISceneDelegate::sceneDidEnterBackground_);
  } else {
    appDelegateCall(&UIApplicationDelegate::applicationDidEnterBackground_);
  }
}

// From the background the delegates are told of the foreground and then of the activation; an
// inactive app is only activated, and an active one is left alone.
void enterForeground() {
  if (!isLaunched()) return;
  if (Access::appState() == UIApplicationState::background) {
    Access::appState() = UIApplicationState::inactive;
    if (usesScenes()) {
      eachScene(UISceneActivationState::foregroundInactive, &UISceneDelegate::sceneWillEnterForeground_);
    } else {
      appDelegateCall(&UIApplicationDelegate::applicationWillEnterForeground_);
    }
  }
  becomeActive();
}

// Sends the app to the background, then takes every scene apart. The sessions stay in the list
// without a scene, which is how discardSceneSessions finds them.
void disconnectScene() {
  if (!isLaunched() || Access::scenes().empty()) return;
  enterBackground();
  // The list is copied and cleared first, so a delegate called from the loop already sees no
  // connected scenes.
  const auto scenes = Access::scenes();
  Access::scenes().clear();
  for (const auto& scene : scenes) {
    scene->setActivationState(UISceneActivationState::unattached);
    if (auto delegate = scene->delegate()) delegate->sceneDidDisconnect_(scene.get());
    if (auto session = scene->session()) session->detachScene();
    if (auto ws = std::dynamic_pointer_cast<UIWindowScene>(scene)) ws->removeAllWindows();
    // Has to come before the scene's delegate is cleared, as the delegate is reached through the
    // scene.
    if (auto wd = std::dynamic_pointer_cast<UIWindowSceneDelegate>(scene->delegate())) wd->window.reset();
    scene->setDelegate(nullptr);
  }
}

void discardSceneSessions() {
  if (!isLaunched()) return;
  auto& sessions = Access::sessions();
  // Gathered before the erase, because the delegate is handed the dropped sessions once they are
  // out of the list. Sessions that still have a scene are kept.
  std::vector<Ref<UISceneSession>> discarded;
  for (const auto& s : sessions) {
    if (!s->scene()) discarded.push_back(s);
  }
  if (discarded.empty()) return;
  sessions.erase(std::remove_if(sessions.begin(), sessions.end(), [](const auto& s) { return !s->scene(); }),
                 sessions.end());
  auto app = state().application;
  if (auto delegate = app->delegate()) delegate->application_didDiscardSceneSessions_(app.get(), discarded);
}

// Also drops the manifest and restores the default schemes, so both must be set again before the
// next launch; session numbers start over at 1.
void reset() {
  state() = AppState{};
  pw::resetFirstResponder();
  Keyboard::reset();
}

}  // namespace Application
}  // namespace pw

PW_REGISTER_CLASS(UIApplication, UIResponder, c) {}
PW_REGISTER_CLASS(UIScene, UIResponder, c) {}
PW_REGISTER_CLASS(UIWindowScene, UIScene, c) {}
PW_REGISTER_CLASS(UISceneSession, NSObject, c) {}
PW_REGISTER_CLASS(UISceneConfiguration, NSObject, c) {}
