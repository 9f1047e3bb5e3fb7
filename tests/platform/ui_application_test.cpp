/*
 * Launches an application in the test process and checks which delegate callbacks arrive and in
 * what order. The delegates and screens append to one log that outlives a test; a test acts, lets
 * the run loop go idle, then drains the log and compares. They are registered by class name,
 * because a launch and its manifest name them as strings. The device profile's system version
 * chooses the path: scenes on 17.0, the application delegate alone on 12.4. Manifest and profile
 * therefore have to be set before the launch. The last two tests cover URLs and device values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Dispatch/DispatchQueue.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIDevice.h"
#include "platform/UIKit/UINavigationController.h"
#include "platform/UIKit/UIScreen.h"
#include "platform/UIKit/UIViewController.h"
#include "platform/UIKit/UIWindow.h"
#include "tests/support/ui_screens_fixture.h"

namespace {
// The launch makes the delegates itself from their class names, so a test can't pass them a log;
// they find it through this function. The static is built on first use and lasts for the whole
// process, which is why SetUp empties it.
std::vector<std::string>& lifecycle() {
  static std::vector<std::string> log;
  return log;
}
}  // namespace

// Entries for the application's own lifecycle start with "app.", which keeps them apart from the
// scene's callbacks of the same meaning.
struct LifecycleAppDelegate : UIResponder, UIApplicationDelegate {
  bool application_didFinishLaunchingWithOptions_(UIApplication* app, const UIApplicationLaunchOptions&) override {
    lifecycle().push_back("didFinishLaunching");
    app->setIdleTimerDisabled(true);
    return true;
  }
  void applicationDidBecomeActive_(UIApplication*) override { lifecycle().push_back("app.didBecomeActive"); }
  void applicationWillResignActive_(UIApplication*) override { lifecycle().push_back("app.willResignActive"); }
  void applicationDidEnterBackground_(UIApplication*) override { lifecycle().push_back("app.didEnterBackground"); }
  void applicationWillEnterForeground_(UIApplication*) override { lifecycle().push_back("app.willEnterForeground"); }
  Ref<UISceneConfiguration> application_configurationForConnectingSceneSession_options_(
      UIApplication*, UISceneSession* session, UISceneConnectionOptions*) override {
    lifecycle().push_back("configuration");
    // The name has to match an entry in the manifest's sceneConfigurations; that entry supplies
    // the scene delegate's class.
    return UISceneConfiguration::configurationWithName("Default Configuration", session->role());
  }
  void application_didDiscardSceneSessions_(UIApplication*, const std::vector<Ref<UISceneSession>>& s) override {
    lifecycle().push_back("discarded " + std::to_string(s.size()));
  }
};
PW_REGISTER_CLASS(LifecycleAppDelegate, UIResponder, c) {}

struct LifecycleSceneDelegate : UIResponder, UIWindowSceneDelegate {
  void scene_willConnectToSession_options_(UIScene* scene, UISceneSession*, UISceneConnectionOptions*) override {
    lifecycle().push_back("willConnect");
    // No storyboard: the scene's window is made here.
    auto ws = std::dynamic_pointer_cast<UIWindowScene>(scene->ref<UIScene>());
    // The window is not made key here. The launch does that after the callback, as
    // TheScenesWindowBecomesKeyWithItsRootShown checks.
    window = std::make_shared<UIWindow>(ws);
    window->setRootViewController(std::make_shared<UIViewController>());
  }
  void sceneDidDisconnect_(UIScene*) override { lifecycle().push_back("didDisconnect"); }
  void sceneDidBecomeActive_(UIScene*) override { lifecycle().push_back("didBecomeActive"); }
  void sceneWillResignActive_(UIScene*) override { lifecycle().push_back("willResignActive"); }
  void sceneWillEnterForeground_(UIScene*) override { lifecycle().push_back("willEnterForeground"); }
  void sceneDidEnterBackground_(UIScene*) override { lifecycle().push_back("didEnterBackground"); }
};
PW_REGISTER_CLASS(LifecycleSceneDelegate, UIResponder, c) {}

// A first screen, and delegates, that queue work on the main queue while
// the app launches.
struct QueueingScreen : UIViewController {
  void viewDidLoad() override {
    UIViewController::viewDidLoad();
    DispatchQueue::main().async([] { lifecycle().push_back("queued by the first screen"); });
  }
};
PW_REGISTER_CLASS(QueueingScreen, UIViewController, c) {}

struct QueueingAppDelegate : LifecycleAppDelegate {
  bool application_didFinishLaunchingWithOptions_(UIApplication* app, const UIApplicationLaunchOptions& o) override {
    LifecycleAppDelegate::application_didFinishLaunchingWithOptions_(app, o);
    DispatchQueue::main().async([] { lifecycle().push_back("queued at launch"); });
    // From 13 on the scene delegate supplies the window; before that this delegate has to. The
    // launch entry was queued before the screen existed, so it comes out ahead of the screen's.
    if (!pw::systemVersionAtLeast(13)) {
      window = std::make_shared<UIWindow>();
      window->setRootViewController(std::make_shared<QueueingScreen>());
    }
    return true;
  }
};
PW_REGISTER_CLASS(QueueingAppDelegate, LifecycleAppDelegate, c) {}

struct QueueingSceneDelegate : LifecycleSceneDelegate {
  void scene_willConnectToSession_options_(UIScene* scene, UISceneSession* s, UISceneConnectionOptions* o) override {
    // The base call makes the window, so it has to come first; its plain root is then replaced by
    // the queueing one.
    LifecycleSceneDelegate::scene_willConnectToSession_options_(scene, s, o);
    window->setRootViewController(std::make_shared<QueueingScreen>());
  }
};
PW_REGISTER_CLASS(QueueingSceneDelegate, LifecycleSceneDelegate, c) {}

// Neither of the two plain delegates makes a window, so a window in a test that uses them can come
// only from the manifest's storyboard.
struct PlainAppDelegate : UIResponder, UIApplicationDelegate {};
PW_REGISTER_CLASS(PlainAppDelegate, UIResponder, c) {}
struct PlainSceneDelegate : UIResponder, UIWindowSceneDelegate {};
PW_REGISTER_CLASS(PlainSceneDelegate, UIResponder, c) {}

// A class the registry knows but that is no application delegate, to set it apart from a name the
// registry doesn't know.
struct NotADelegate : NSObject {};
PW_REGISTER_CLASS(NotADelegate, NSObject, c) {}

namespace {

using Log = std::vector<std::string>;

class ApplicationTest : public pw::testing::UIScreensTest {
 protected:
  void SetUp() override {
    UIScreensTest::SetUp();
    lifecycle().clear();
    pw::AppManifest manifest;
    // With no main storyboard the delegates have to make the windows themselves. A test that needs
    // another manifest sets its own afterwards, before it launches.
    manifest.mainStoryboardName.clear();
    manifest.sceneConfigurations = {{"Default Configuration", "LifecycleSceneDelegate", ""}};
    pw::Application::setManifest(manifest);
  }
  // Drains the log, so that each comparison covers only what happened since the last one.
  Log take() {
    Log out = lifecycle();
    lifecycle().clear();
    return out;
  }
};

struct Step {
  std::function<void()> action;
  Log expected;
};

// Runs the steps one after another on the same application, so a step starts in the state the last
// one left. The run loop goes idle before the log is read, because the activation comes on a later
// turn. A failed ASSERT inside an action leaves that lambda only; the later steps still run.
void runSteps(const std::vector<Step>& steps, const std::function<Log()>& take) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    steps[i].action();
    pw::runloop::runUntilIdle();
    EXPECT_EQ(take(), steps[i].expected);
  }
}

TEST_F(ApplicationTest, WithScenesTheSceneDelegateFollowsThePlatformsOrder) {
  // The second enterBackground expects nothing, as the scene is already there. disconnectScene
  // starts from an active scene and takes it through inactive and background before the
  // disconnect. No "app." entry appears: with scenes the application delegate doesn't hear these
  // changes.
  const std::vector<Step> steps = {
      {[] { ASSERT_TRUE(pw::Application::launch("LifecycleAppDelegate").ok); },
       {"didFinishLaunching", "configuration", "willConnect", "willEnterForeground", "didBecomeActive"}},
      {pw::Application::enterBackground, {"willResignActive", "didEnterBackground"}},
      {pw::Application::enterBackground, {}},
      {pw::Application::enterForeground, {"willEnterForeground", "didBecomeActive"}},
      {pw::Application::resignActive, {"willResignActive"}},
      {pw::Application::becomeActive, {"didBecomeActive"}},
      {pw::Application::disconnectScene, {"willResignActive", "didEnterBackground", "didDisconnect"}},
      {pw::Application::discardSceneSessions, {"discarded 1"}},
  };
  runSteps(steps, [this] { return take(); });
}

TEST_F(ApplicationTest, OnOs12TheApplicationDelegateAloneHearsTheLifecycle) {
  // Has to precede the launch, which picks the path by this version.
  pw::setDeviceProfile(pw::DeviceProfile::phone().withSystemVersion("12.4"));
  const std::vector<Step> steps = {
      {[] { ASSERT_TRUE(pw::Application::launch("LifecycleAppDelegate").ok); },
       {"didFinishLaunching", "app.didBecomeActive"}},
      {pw::Application::enterBackground, {"app.willResignActive", "app.didEnterBackground"}},
      {pw::Application::enterForeground, {"app.willEnterForeground", "app.didBecomeActive"}},
      {pw::Application::disconnectScene, {}},
  };
  runSteps(steps, [this] { return take(); });
  EXPECT_TRUE(UIApplication::sharedApplication()->connectedScenes().empty());
}

TEST_F(ApplicationTest, TheActivationComesOnATurnAfterTheLaunch) {
  ASSERT_TRUE(pw::Application::launch("LifecycleAppDelegate").ok);
  // No turn has run yet, so the log holds the launch's own callbacks and nothing of the
  // activation.
  EXPECT_EQ(take(), (Log{"didFinishLaunching", "configuration", "willConnect"}));
  EXPECT_EQ(UIApplication::sharedApplication()->applicationState(), UIApplicationState::inactive);
  pw::runloop::runUntilIdle();
  EXPECT_EQ(UIApplication::sharedApplication()->applicationState(), UIApplicationState::active);
}

// The launch's activation comes first on that turn: before anything the
// delegate's launch steps or the first screen's view queued.
TEST_F(ApplicationTest, TheLaunchsActivationRunsBeforeWorkQueuedDuringTheLaunch) {
  struct Case {
    std::string os;
    Log expected;
  };
  const std::vector<Case> cases = {
      {"17.0",
       {"didFinishLaunching", "configuration", "willConnect", "willEnterForeground", "didBecomeActive",
        "queued at launch", "queued by the first screen"}},
      {"12.4", {"didFinishLaunching", "app.didBecomeActive", "queued at launch", "queued by the first screen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    // A launch fails while an application is up, so every case starts the fixture afresh. SetUp
    // installs its own manifest, so this case's profile and manifest have to come after it.
    clean();
    SetUp();
    pw::setDeviceProfile(pw::DeviceProfile::phone().withSystemVersion(c.os));
    pw::AppManifest manifest;
    manifest.mainStoryboardName.clear();
    manifest.sceneConfigurations = {{"Default Configuration", "QueueingSceneDelegate", ""}};
    pw::Application::setManifest(manifest);
    ASSERT_TRUE(pw::Application::launch("QueueingAppDelegate").ok);
    // Exactly one turn: the application has to be active after it, whatever else was queued during
    // the launch.
    pw::runloop::runOneTurn();
    EXPECT_EQ(UIApplication::sharedApplication()->applicationState(), UIApplicationState::active);
    pw::runloop::runUntilIdle();
    EXPECT_EQ(take(), c.expected);
  }
}

TEST_F(ApplicationTest, TheScenesWindowBecomesKeyWithItsRootShown) {
  ASSERT_TRUE(pw::Application::launch("LifecycleAppDelegate").ok);
  pw::runloop::runUntilIdle();
  auto app = UIApplication::sharedApplication();
  ASSERT_EQ(app->connectedScenes().size(), 1u);
  auto scene = std::dynamic_pointer_cast<UIWindowScene>(app->connectedScenes()[0]);
  ASSERT_TRUE(scene);
  auto delegate = std::dynamic_pointer_cast<LifecycleSceneDelegate>(scene->delegate());
  ASSERT_TRUE(delegate && delegate->window);
  EXPECT_EQ(UIWindow::keyWindow(), delegate->window);
  EXPECT_EQ(delegate->window->windowScene(), scene);
  EXPECT_TRUE(delegate->window->rootViewController()->isVisible());
  EXPECT_EQ(scene->activationState(), UISceneActivationState::foregroundActive);
  EXPECT_EQ(scene->session()->configuration()->delegateClassName(), "LifecycleSceneDelegate");
  EXPECT_TRUE(app->isIdleTimerDisabled());
}

TEST_F(ApplicationTest, TheManifestsStoryboardBuildsTheWindowOnBothPaths) {
  struct Case {
    std::string os;
    bool scenes;
  };
  for (const auto& c : std::vector<Case>{{"17.0", true}, {"12.4", false}}) {
    SCOPED_TRACE(c.os);
    clean();
    SetUp();
    pw::setDeviceProfile(pw::DeviceProfile::phone().withSystemVersion(c.os));
    pw::AppManifest manifest;  // the same storyboard for the window and for the scene's window
    manifest.storyboardDirectory = std::string(PENWICK_TEST_DATA_DIR) + "/storyboards";
    manifest.mainStoryboardName = "app_window";
    // The third field names the storyboard for the scene's window; mainStoryboardName serves the
    // path without scenes.
    manifest.sceneConfigurations = {{"Default Configuration", "PlainSceneDelegate", "app_window"}};
    pw::Application::setManifest(manifest);
    ASSERT_TRUE(pw::Application::launch("PlainAppDelegate").ok);
    pw::runloop::runUntilIdle();

    auto app = UIApplication::sharedApplication();
    Ref<UIWindow> window = app->delegate()->window;
    if (c.scenes) {
      // With scenes the window belongs to the scene's delegate, and the application delegate's
      // stays null.
      ASSERT_EQ(window, nullptr);
      auto sd = std::dynamic_pointer_cast<UIWindowSceneDelegate>(app->connectedScenes().at(0)->delegate());
      ASSERT_TRUE(sd);
      window = sd->window;
    }
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isKeyWindow());
    auto nav = std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
    ASSERT_TRUE(nav);
    ASSERT_TRUE(nav->topViewController());
    EXPECT_TRUE(nav->topViewController()->isVisible());
    EXPECT_EQ(nav->topViewController()->storyboard()->identifiers(), (std::vector<NSString>{u"Root", u"First"}));
  }
}

// The process entry takes the delegate's class name as a UTF-16 string or as
// a plain literal.
static_assert(std::is_same_v<decltype(UIApplicationMain(0, nullptr, std::nullopt, "AppDelegate")), int>);
// decltype doesn't evaluate its operand: the call is only checked by the compiler and the entry
// point never runs.
static_assert(std::is_same_v<decltype(UIApplicationMain(0, nullptr, std::nullopt, u"AppDelegate")), int>);

TEST_F(ApplicationTest, ALaunchFailsForAClassThatIsNoApplicationDelegate) {
  for (const std::string name : {"NoSuchClass", "NotADelegate"}) {
    auto result = pw::Application::launch(name);
    EXPECT_FALSE(result.ok) << name;
    EXPECT_NE(result.error.find(name), std::string::npos) << result.error;
    // A failed launch leaves nothing behind, so the valid launch below succeeds; a second one on
    // top of it is refused.
    EXPECT_FALSE(pw::Application::isLaunched());
  }
  ASSERT_TRUE(pw::Application::launch("LifecycleAppDelegate").ok);
  EXPECT_FALSE(pw::Application::launch("LifecycleAppDelegate").ok);
}

TEST_F(ApplicationTest, UrlsOpenByTheSchemesTheDeviceHandles) {
  ASSERT_TRUE(pw::Application::launch("LifecycleAppDelegate").ok);
  auto app = UIApplication::sharedApplication();
  struct Case {
    const char* url;
    bool openable;
  };
  const std::vector<Case> cases = {
      {"https://apps.example.com/app/id1", true},
      {"itms-apps://apps.example.com/app/id1", true},
      {"mailto:someone@example.com", false},
  };
  for (const auto& c : cases) EXPECT_EQ(app->canOpenURL(*NSURL::URLWithString(c.url)), c.openable) << c.url;
  // Replaces the schemes the device handles with none, so https can't be opened from here on.
  pw::Application::setOpenableSchemes({});
  EXPECT_FALSE(app->canOpenURL(*NSURL::URLWithString("https://example.com")));

  // Tells apart a completion that was not called (empty) from one that was called with false; an
  // empty optional doesn't equal false.
  std::optional<bool> opened;
  app->openURL(*NSURL::URLWithString("https://example.com"), [&](bool ok) { opened = ok; });
  pw::runloop::runUntilIdle();
  EXPECT_EQ(opened, false);
  // openURL records the request even when it fails, while the canOpenURL calls above add nothing.
  EXPECT_EQ(app->openedURLs().size(), 1u);
}

TEST_F(ApplicationTest, ScreenAndDeviceFollowTheProfile) {
  struct Case {
    pw::DeviceProfile profile;
    CGRect bounds;
    UIUserInterfaceIdiom idiom;
    NSString model;
  };
  const std::vector<Case> cases = {
      {pw::DeviceProfile::smallPhone(), CGRectMake(0, 0, 320, 568), UIUserInterfaceIdiom::phone, u"iPhone"},
      {pw::DeviceProfile::phone(), CGRectMake(0, 0, 390, 844), UIUserInterfaceIdiom::phone, u"iPhone"},
      {pw::DeviceProfile::pad().withSystemVersion("12.4"), CGRectMake(0, 0, 820, 1180), UIUserInterfaceIdiom::pad,
       u"iPad"},
  };
  for (const auto& c : cases) {
    pw::setDeviceProfile(c.profile);
    EXPECT_EQ(UIScreen::mainScreen()->bounds(), c.bounds) << c.profile.name;
    EXPECT_EQ(UIDevice::currentDevice()->userInterfaceIdiom(), c.idiom);
    EXPECT_EQ(UIDevice::currentDevice()->model(), c.model);
    EXPECT_EQ(UIDevice::currentDevice()->systemVersion(), pw::fromUTF8(c.profile.systemVersion));
  }
  // Relies on the last row, whose profile has version 12.4.
  EXPECT_FALSE(pw::systemVersionAtLeast(13));
}

}  // namespace
