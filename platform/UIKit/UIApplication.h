#pragma once
// The application: the shared object, its delegate and the process entry.
//
// The simulated device separates launching from running: it sets the device
// profile, calls pw::Application::launch with the delegate's class name, then
// runs the main queue. The lifecycle follows the system version:
//
// OS 13 and later (scenes):
//   launch:     application:didFinishLaunchingWithOptions:,
//               application:configurationForConnectingSceneSession:options:,
//               (the scene delegate is created, its window built from the
//               configuration's storyboard) scene:willConnectToSession:options:,
//               the window becomes key and visible;
//               then, first on the next turn (before anything queued
//               during the launch), sceneWillEnterForeground:,
//               sceneDidBecomeActive:
//   background: sceneWillResignActive:, sceneDidEnterBackground:
//   foreground: sceneWillEnterForeground:, sceneDidBecomeActive:
//   disconnect: sceneDidDisconnect:
//   discard:    application:didDiscardSceneSessions:
// OS 12 (no scenes): the window is built from the main storyboard before
//   application:didFinishLaunchingWithOptions: (in the delegate's `window`),
//   made key and visible after it; then, first on the next turn (before
//   anything queued during the launch), applicationDidBecomeActive:.
//   Background: applicationWillResignActive:,
//   applicationDidEnterBackground:; foreground:
//   applicationWillEnterForeground:, applicationDidBecomeActive:.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Foundation/NSURL.h"
#include "platform/UIKit/UIResponder.h"
#include "platform/UIKit/UIScene.h"

class UIApplication;
class UIWindow;

enum class UIApplicationState : NSInteger { active = 0, inactive = 1, background = 2 };

// Launch options: nothing is passed (no URL, no notification).
using UIApplicationLaunchOptions = std::map<std::string, NSString>;

// The application delegate protocol; every method is optional.
class UIApplicationDelegate {
 public:
  virtual ~UIApplicationDelegate() = default;
  virtual bool application_didFinishLaunchingWithOptions_(UIApplication* /*application*/,
                                                          const UIApplicationLaunchOptions& /*options*/) {
    return true;
  }
  virtual void applicationDidBecomeActive_(UIApplication* /*application*/) {}
  virtual void applicationWillResignActive_(UIApplication* /*application*/) {}
  virtual void applicationDidEnterBackground_(UIApplication* /*application*/) {}
  virtual void applicationWillEnterForeground_(UIApplication* /*application*/) {}
  // The default: the manifest's "Default Configuration".
  virtual Ref<UISceneConfiguration> application_configurationForConnectingSceneSession_options_(
      UIApplication* application, UISceneSession* session, UISceneConnectionOptions* options);
  virtual void application_didDiscardSceneSessions_(UIApplication* /*application*/,
                                                    const std::vector<Ref<UISceneSession>>& /*sessions*/) {}

  // The window on the path without scenes; the platform fills it.
  Ref<UIWindow> window;
};

class UIApplication : public UIResponder {
 public:
  // Null before launch.
  static Ref<UIApplication> sharedApplication();

  Ref<UIApplicationDelegate> delegate() const { return delegate_; }
  UIApplicationState applicationState() const { return state_; }

  bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
  void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

  // True when some app on the device handles the URL's scheme
  // (pw::Application::setOpenableSchemes).
  bool canOpenURL(const NSURL& url) const;
  // openURL:options:completionHandler: — the URL is recorded
  // (openedURLs()); the completion gets whether it could be opened.
  void openURL(const NSURL& url, std::function<void(bool)> completion = {});
  const std::vector<NSURL>& openedURLs() const { return openedURLs_; }

  // The connected scenes (one window scene on OS 13+, none before).
  std::vector<Ref<UIScene>> connectedScenes() const;
  std::vector<Ref<UISceneSession>> openSessions() const { return sessions_; }
  // The key window of the app.
  Ref<UIWindow> keyWindow() const;
  std::vector<Ref<UIWindow>> windows() const;

 private:
  friend struct pw_ApplicationAccess;
  Ref<UIApplicationDelegate> delegate_;
  Ref<NSObject> delegateObject_;
  UIApplicationState state_ = UIApplicationState::inactive;
  bool idleTimerDisabled_ = false;
  std::vector<NSURL> openedURLs_;
  std::vector<Ref<UISceneSession>> sessions_;
  std::vector<Ref<UIScene>> scenes_;
  Ref<UIWindow> window_;  // the path without scenes
};

// UIApplicationMain: hands the process to the system that runs the app, which
// launches it with the delegate class. The simulated device defines it
// (platform/Device/UIApplicationMain.cpp).
int UIApplicationMain(int argc, char* argv[], const std::optional<NSString>& principalClassName,
                      const NSString& delegateClassName);
// The same with the delegate's class name as UTF-8 (a plain string literal).
int UIApplicationMain(int argc, char* argv[], const std::optional<NSString>& principalClassName,
                      std::string_view delegateClassName);

namespace pw {

// What the app declares about itself (what an app's information file says).
struct AppManifest {
  struct SceneConfiguration {
    std::string name;
    std::string delegateClassName;
    std::string storyboardName;
  };
  // The storyboard of the window on the path without scenes.
  std::string mainStoryboardName = "Main";
  std::vector<SceneConfiguration> sceneConfigurations{{"Default Configuration", "SceneDelegate", "Main"}};
  // Where the storyboards named here are read from; empty: the resource
  // directory (UIStoryboard::storyboardWithName).
  std::string storyboardDirectory;
  const SceneConfiguration* sceneConfiguration(const std::string& name) const;
};

namespace Application {

struct LaunchResult {
  bool ok = true;
  std::string error;  // why the launch failed
};

// The manifest of the app to launch (set before launch).
void setManifest(const AppManifest& manifest);
const AppManifest& manifest();

// URL schemes the device can open (canOpenURL). Default: http, https,
// itms-apps.
void setOpenableSchemes(std::set<std::string> schemes);

// Creates the shared application and the delegate of that class, and runs the
// launch for the current device profile (see above). Fails, changing nothing,
// when the class is unknown or no application delegate, or when an app is
// already launched.
LaunchResult launch(const std::string& delegateClassName);
bool isLaunched();

// The transitions the device can trigger, in the platform's order for the
// system version. Each does nothing when the app is already in that state.
void resignActive();     // active -> inactive
void enterBackground();  // -> background (resigning first when active)
void enterForeground();  // background -> inactive -> active
void becomeActive();     // inactive -> active
// OS 13+: the scene disconnects (its delegate and window go), and its
// session is later reported discarded by discardSceneSessions().
void disconnectScene();
void discardSceneSessions();

// Drops the shared application, its delegate, scenes and windows, puts the
// keyboard down and forgets the first responder (tests, repeated launches).
void reset();

}  // namespace Application
}  // namespace pw
