#pragma once
// Scenes (OS 13 and later): the app runs its window in one window scene.
// The application delegate names the scene configuration; the configuration
// (from the app's manifest, pw::AppManifest) names the scene delegate's class
// and the storyboard that builds the scene's window.

#include <string>
#include <vector>

#include "platform/UIKit/UIResponder.h"

class UIScene;
class UISceneSession;
class UIWindow;

using UISceneSessionRole = std::string;
inline const UISceneSessionRole UIWindowSceneSessionRoleApplication = "UIWindowSceneSessionRoleApplication";

enum class UISceneActivationState : NSInteger {
  unattached = -1,
  foregroundActive = 0,
  foregroundInactive = 1,
  background = 2,
};

// Nothing is passed at connection: no URLs, no user activities.
class UISceneConnectionOptions : public NSObject {};

class UISceneConfiguration : public NSObject {
 public:
  UISceneConfiguration() = default;
  // initWithName:sessionRole: takes the delegate class and storyboard of
  // the manifest's configuration with that name (none when it has none).
  UISceneConfiguration(std::string name, UISceneSessionRole role);
  static Ref<UISceneConfiguration> configurationWithName(std::string name, UISceneSessionRole role);

  const std::string& name() const { return name_; }
  const UISceneSessionRole& role() const { return role_; }
  const std::string& delegateClassName() const { return delegateClassName_; }
  void setDelegateClassName(std::string name) { delegateClassName_ = std::move(name); }
  const std::string& storyboardName() const { return storyboardName_; }
  void setStoryboardName(std::string name) { storyboardName_ = std::move(name); }

 private:
  std::string name_;
  UISceneSessionRole role_;
  std::string delegateClassName_;
  std::string storyboardName_;
};

class UISceneSession : public NSObject {
 public:
  explicit UISceneSession(UISceneSessionRole role) : role_(std::move(role)) {}
  UISceneSession() = default;
  const UISceneSessionRole& role() const { return role_; }
  const std::string& persistentIdentifier() const { return identifier_; }
  Ref<UIScene> scene() const { return scene_.lock(); }
  Ref<UISceneConfiguration> configuration() const { return configuration_; }

  // Set by the application as it connects the session.
  void attach(std::string identifier, const Ref<UIScene>& scene, Ref<UISceneConfiguration> configuration) {
    identifier_ = std::move(identifier);
    scene_ = scene;
    configuration_ = std::move(configuration);
  }
  void detachScene() { scene_.reset(); }

 private:
  UISceneSessionRole role_ = UIWindowSceneSessionRoleApplication;
  std::string identifier_;
  Weak<UIScene> scene_;
  Ref<UISceneConfiguration> configuration_;
};

// The scene delegate protocol; every method is optional.
class UISceneDelegate {
 public:
  virtual ~UISceneDelegate() = default;
  virtual void scene_willConnectToSession_options_(UIScene* /*scene*/, UISceneSession* /*session*/,
                                                   UISceneConnectionOptions* /*options*/) {}
  virtual void sceneDidDisconnect_(UIScene* /*scene*/) {}
  virtual void sceneDidBecomeActive_(UIScene* /*scene*/) {}
  virtual void sceneWillResignActive_(UIScene* /*scene*/) {}
  virtual void sceneWillEnterForeground_(UIScene* /*scene*/) {}
  virtual void sceneDidEnterBackground_(UIScene* /*scene*/) {}
};

// A window scene's delegate holds the scene's window: the platform fills it
// from the storyboard before scene:willConnectToSession:options:.
class UIWindowSceneDelegate : public UISceneDelegate {
 public:
  Ref<UIWindow> window;
};

class UIScene : public UIResponder {
 public:
  Ref<UISceneSession> session() const { return session_.lock(); }
  // The scene keeps its delegate alive.
  Ref<UISceneDelegate> delegate() const { return delegate_; }
  void setDelegate(const Ref<UISceneDelegate>& delegate) { delegate_ = delegate; }
  UISceneActivationState activationState() const { return state_; }

  // Set by the application as the scene connects and changes state.
  void setSession(const Ref<UISceneSession>& session) { session_ = session; }
  void setActivationState(UISceneActivationState state) { state_ = state; }

 private:
  Weak<UISceneSession> session_;
  Ref<UISceneDelegate> delegate_;
  UISceneActivationState state_ = UISceneActivationState::unattached;
};

class UIWindowScene : public UIScene {
 public:
  // The windows of the scene (the storyboard's one).
  const std::vector<Ref<UIWindow>>& windows() const { return windows_; }
  void addWindow(const Ref<UIWindow>& window);
  void removeAllWindows() { windows_.clear(); }

 private:
  std::vector<Ref<UIWindow>> windows_;
};
