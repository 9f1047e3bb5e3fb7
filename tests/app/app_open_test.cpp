// The app-open advertisement when the app becomes active again after the
// splash has handed over to the editor: the network, the remote switch, what
// the request and the presentation get, repeated activations, on both
// lifecycle paths (OS 12 without scenes, OS 13 and later with a scene).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Global.h"
#include "platform/Ads/AdRequest.h"
#include "platform/Ads/AppOpenAd.h"
#include "platform/ProgressHUD/ProgressOverlay.h"
#include "platform/RemoteConfig/RemoteConfig.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIScene.h"
#include "platform/UIKit/UIWindow.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

using Outcome = ServiceSettings::AdAppOpenOutcome;
using Fetch = ServiceSettings::RemoteFetchOutcome;

const char* const kOses[] = {"12", "17"};

class AppOpen : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    resetRemoteSwitchesAndStartUpState();
  }
  void TearDown() override {
    EditorTest::TearDown();
    resetRemoteSwitchesAndStartUpState();
  }

  // Launches on `os`, ending on the editor, then applies `settings` (by
  // default online, the switch on, an advertisement after 2 seconds). The
  // launch itself is offline unless `launchOnline`, so the splash hands over
  // at once and nothing is fetched or requested before the first activation.
  void startOn(const std::string& os, const std::function<void(ServiceSettings&)>& settings = {},
               bool launchOnline = false) {
    h_.reset();
    resetSharedEditorState();
    resetRemoteSwitchesAndStartUpState();
    h_ = std::make_unique<DeviceHarness>(DeviceConfig{.os = os});
    settings_ = ServiceSettings{};
    settings_.networkReachable = true;
    settings_.remoteValues = {{"admob_open_status_penwick", "true"}};
    settings_.adsLoadSeconds = 2;
    if (settings) settings(settings_);
    if (launchOnline) setServiceSettings(settings_);
    DeviceResult r = h_->launch("AppDelegate");
    ASSERT_TRUE(r) << r.reason;
    ASSERT_TRUE(isSplashFinished);
    ASSERT_NE(editor(), nullptr);
    setServiceSettings(settings_);
    h_->clearConsole();
  }
  void change(const std::function<void(ServiceSettings&)>& edit) {
    edit(settings_);
    setServiceSettings(settings_);
  }
  // The user leaves the app and comes back.
  void comeBack() {
    ASSERT_TRUE(h().background());
    ASSERT_TRUE(h().activate());
  }

  // The delegate that answers activations on this path.
  static Ref<FullScreenContentDelegate> activeDelegate() {
    auto app = UIApplication::sharedApplication();
    if (!app) return nullptr;
    if (!app->connectedScenes().empty())
      return std::dynamic_pointer_cast<FullScreenContentDelegate>(app->connectedScenes()[0]->delegate());
    return std::dynamic_pointer_cast<FullScreenContentDelegate>(app->delegate());
  }
  static Ref<UIWindow> window() { return UIWindow::keyWindow(); }
  static Ref<UIViewController> presented() {
    auto w = window();
    return w && w->rootViewController() ? w->rootViewController()->presentedViewController() : nullptr;
  }
  // The held advertisement is what the window's root screen presents.
  static bool showing() { return appOpenAd && appOpenAd->screen() && appOpenAd->screen() == presented(); }
  // Loading: the window ignores touches under the blocking overlay.
  static bool waiting() {
    return !window()->isUserInteractionEnabled() && ProgressOverlay::isVisible() &&
           progressOverlayState().status == std::optional<NSString>(u"Ad Loding...") &&
           progressOverlayState().blocksTouches;
  }
  static bool idle() { return window()->isUserInteractionEnabled() && !ProgressOverlay::isVisible(); }

  long count(const std::string& line) { return std::count(h().console().begin(), h().console().end(), line); }

  ServiceSettings settings_;
};

// Coming back with the switch on and nothing held: the window waits under
// the overlay, the advertisement that loads after 2 seconds shows over the
// root screen, the 5-second deadline changes nothing visible, and closing it
// empties the slot.
TEST_F(AppOpen, AnAdvertisementLoadsShowsAndCloses) {
  for (const char* os : kOses) {
    SCOPED_TRACE(os);
    startOn(os);
    const int fetches = RemoteConfig::remoteConfig()->fetchCount();
    comeBack();
    EXPECT_EQ(RemoteConfig::remoteConfig()->fetchCount(), fetches + 1);
    EXPECT_EQ(h().console(), (std::vector<std::string>{"Internet is available", "Config fetchedddddd!",
                                                       "Global.open_status_Remote_Confi = true"}));
    EXPECT_TRUE(waiting());
    EXPECT_EQ(appOpenAdLoadCount(), 1);
    EXPECT_FALSE(h().tap("FileNameEditBt"));

    h().wait(2);
    ASSERT_TRUE(showing());
    EXPECT_TRUE(idle());
    EXPECT_EQ(appOpenAd->fullScreenContentDelegate(), activeDelegate());
    EXPECT_EQ(appOpenAd->orientation(), UIInterfaceOrientation::portrait);
    EXPECT_EQ(pw::toUTF8(appOpenAd->adUnitID()), settings_.adsAppOpenUnitID);
    EXPECT_EQ(count("Ad is ready"), 1);
    EXPECT_EQ(count("interstitialWillPresentScreen"), 1);

    h().wait(3);  // the deadline
    EXPECT_TRUE(showing());
    EXPECT_TRUE(idle());

    ASSERT_TRUE(h().tap(Target::title("Close")));
    EXPECT_EQ(count("Dismiss"), 1);
    EXPECT_EQ(appOpenAd, nullptr);
    EXPECT_EQ(presented(), nullptr);
    EXPECT_TRUE(idle());
    EXPECT_TRUE(h().tap("FileNameEditBt"));
  }
}

// Without network, or with the switch off, coming back shows nothing; a
// failed fetch keeps the switch on, so the advertisement is requested.
TEST_F(AppOpen, TheNetworkAndTheSwitchDecide) {
  struct Case {
    const char* what;
    std::function<void(ServiceSettings&)> settings;
    std::vector<std::string> console;
    bool requested;
  };
  const std::vector<Case> cases = {
      {"no network", [](ServiceSettings& s) { s.networkReachable = false; }, {}, false},
      {"switch off",
       [](ServiceSettings& s) {
         s.remoteValues = {{"admob_open_status_penwick", "false"}};
       },
       {"Internet is available", "Config fetchedddddd!"},
       false},
      {"fetch fails",
       [](ServiceSettings& s) {
         s.remoteValues = {{"admob_open_status_penwick", "false"}};
         s.remoteFetch = Fetch::Failure;
       },
       {"Internet is available", "Config not fetcheddddddddd", "Error: The server could not be reached.",
        "Global.open_status_Remote_Confi = true"},
       true},
  };
  for (const char* os : kOses) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(os) + ": " + c.what);
      startOn(os, c.settings);
      const int fetches = RemoteConfig::remoteConfig()->fetchCount();
      comeBack();
      EXPECT_EQ(h().console(), c.console);
      EXPECT_EQ(RemoteConfig::remoteConfig()->fetchCount(), fetches + (c.console.empty() ? 0 : 1));
      EXPECT_EQ(appOpenAdLoadCount(), c.requested ? 1 : 0);
      EXPECT_EQ(waiting(), c.requested);
      if (!c.requested) {
        EXPECT_TRUE(idle());
        h().wait(6);
        EXPECT_EQ(appOpenAd, nullptr);
        EXPECT_EQ(presented(), nullptr);
      }
    }
  }
}

// The ways a requested advertisement can go: a failed request ends the wait
// at once, a slow one is cut off by the deadline and still shows when it
// arrives, and one that fails to show gives the window back and stays held.
TEST_F(AppOpen, TheWaitEndsWhateverTheRequestGets) {
  struct Case {
    const char* what;
    Outcome outcome;
    double loadSeconds;
    double idleAt;    // the window takes touches again
    bool shownLater;  // shown at loadSeconds although the wait has ended
    bool held;        // appOpenAd at the end
  };
  const std::vector<Case> cases = {
      {"the request fails", Outcome::Fail, 1, 1, false, false},
      {"no answer within 5 s", Outcome::Fill, 8, 5, true, true},
      {"it fails to show", Outcome::FailPresent, 1, 1, false, true},
  };
  for (const char* os : kOses) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(os) + ": " + c.what);
      startOn(os, [&](ServiceSettings& s) {
        s.adsAppOpen = c.outcome;
        s.adsLoadSeconds = c.loadSeconds;
      });
      comeBack();
      h().wait(c.idleAt - 0.5);
      EXPECT_TRUE(waiting());
      h().wait(0.5);
      EXPECT_TRUE(idle());
      EXPECT_EQ(presented(), nullptr);
      h().wait(c.loadSeconds + 5 - c.idleAt);
      EXPECT_EQ(showing(), c.shownLater);
      EXPECT_TRUE(idle());
      EXPECT_EQ(appOpenAd != nullptr, c.held);
      EXPECT_EQ(count("Ad is ready"), c.held ? 1 : 0);
      EXPECT_EQ(count("didFailToPresentFullScreenContentWithError"), c.outcome == Outcome::FailPresent ? 1 : 0);
      if (c.held) {
        EXPECT_EQ(appOpenAd->fullScreenContentDelegate(), activeDelegate());
      }
    }
  }
}

// An advertisement that failed to show is presented again at once by the
// next activation that finds the switch on, without overlay or blocking, and
// its callbacks still reach the delegate that loaded it. Each activation runs
// a flow of its own.
TEST_F(AppOpen, TheNextActivationPresentsTheHeldAdvertisement) {
  for (const char* os : kOses) {
    SCOPED_TRACE(os);
    startOn(os, [](ServiceSettings& s) { s.adsAppOpen = Outcome::FailPresent; });
    comeBack();
    h().wait(5);
    ASSERT_NE(appOpenAd, nullptr);
    const Ref<AppOpenAd> held = appOpenAd;
    const auto loader = appOpenAd->fullScreenContentDelegate();

    change([](ServiceSettings& s) { s.adsAppOpen = Outcome::Fill; });
    h().clearConsole();
    comeBack();
    EXPECT_TRUE(showing());
    EXPECT_EQ(appOpenAd, held);
    EXPECT_EQ(appOpenAd->fullScreenContentDelegate(), loader);
    EXPECT_TRUE(idle());
    EXPECT_EQ(appOpenAdLoadCount(), 1);
    EXPECT_EQ(count("interstitialWillPresentScreen"), 1);

    // Coming back while it shows: it cannot show twice; it stays held and
    // its closing still empties the slot.
    comeBack();
    EXPECT_EQ(count("didFailToPresentFullScreenContentWithError"), 1);
    EXPECT_TRUE(showing());
    ASSERT_TRUE(h().tap(Target::title("Close")));
    EXPECT_EQ(appOpenAd, nullptr);
    EXPECT_TRUE(idle());

    // Two activations during one wait: two requests and two deadlines; the
    // first advertisement shows, the second cannot show over it, and the
    // window is back after both.
    h().wait(10);  // past the fetch interval, so each activation fetches
    comeBack();
    h().wait(0.5);
    comeBack();
    EXPECT_EQ(appOpenAdLoadCount(), 3);
    EXPECT_TRUE(waiting());
    h().wait(10);
    EXPECT_TRUE(idle());
    EXPECT_NE(presented(), nullptr);
    EXPECT_EQ(count("Ad is ready"), 2);
    EXPECT_EQ(count("didFailToPresentFullScreenContentWithError"), 2);
  }
}

// Two activations whose slow requests overlap: the first advertisement shows,
// and the second arrives while it is on screen. The one on screen stays the
// held one and stays alive, so its Close works: "Dismiss", the screen back,
// and the user's unsaved text still there to edit.
TEST_F(AppOpen, AnAdvertisementArrivingWhileOneShowsLeavesItClosable) {
  for (const char* os : kOses) {
    SCOPED_TRACE(os);
    startOn(
        os, [](ServiceSettings& s) { s.adsLoadSeconds = 8; }, /*launchOnline=*/true);
    typeInDocument("draft");
    ASSERT_TRUE(h().script("background\nactivate\nwait 6\nbackground\nactivate\nwait 2"));
    ASSERT_TRUE(showing());                   // the first advertisement
    const Weak<AppOpenAd> first = appOpenAd;  // held by the app alone, as on the device
    EXPECT_EQ(count("Ad is ready"), 1);

    ASSERT_TRUE(h().wait(6));  // the second loads and cannot show over the first
    EXPECT_EQ(count("Ad is ready"), 2);
    EXPECT_EQ(count("didFailToPresentFullScreenContentWithError"), 1);
    EXPECT_EQ(appOpenAd, first.lock());
    EXPECT_TRUE(showing());
    EXPECT_TRUE(idle());

    ASSERT_TRUE(h().tap(Target::title("Close")));
    EXPECT_EQ(count("Dismiss"), 1);
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(appOpenAd, nullptr);
    EXPECT_TRUE(idle());
    typeInDocument(" kept");
    EXPECT_EQ(documentText(), "draft kept");
  }
}

// Before the hand-over an activation only refreshes the switches; the flow
// of this handling starts only once the editor has replaced the splash.
TEST_F(AppOpen, BeforeTheHandOverAnActivationShowsNothing) {
  for (const char* os : kOses) {
    SCOPED_TRACE(os);
    startOn(os);
    isSplashFinished = false;
    comeBack();
    EXPECT_EQ(h().console(),
              (std::vector<std::string>{"Config fetchedddddd!", "Global.open_status_Remote_Confi = true"}));
    EXPECT_EQ(appOpenAdLoadCount(), 0);
    EXPECT_TRUE(idle());
    h().wait(6);
    EXPECT_EQ(presented(), nullptr);
  }
}

// An advertisement the splash loaded but could not show names the splash as
// its delegate, and the splash is gone after the hand-over. The activation
// that presents it hears it instead, so its closing empties the slot and the
// next activation requests a fresh one rather than presenting a used one.
TEST_F(AppOpen, TheSplashsLeftOverAdvertisementIsHeardByTheActivation) {
  for (const char* os : kOses) {
    SCOPED_TRACE(os);
    startOn(
        os, [](ServiceSettings& s) { s.adsAppOpen = Outcome::FailPresent; }, /*launchOnline=*/true);
    EXPECT_EQ(appOpenAdLoadCount(), 1);
    h().wait(10);  // the splash's own deadline has run: nothing holds the splash now
    ASSERT_NE(appOpenAd, nullptr);
    ASSERT_EQ(appOpenAd->fullScreenContentDelegate(), nullptr);

    change([](ServiceSettings& s) { s.adsAppOpen = Outcome::Fill; });
    comeBack();
    ASSERT_TRUE(showing());
    EXPECT_EQ(appOpenAd->fullScreenContentDelegate(), activeDelegate());
    ASSERT_TRUE(h().tap(Target::title("Close")));
    EXPECT_EQ(count("Dismiss"), 1);
    EXPECT_EQ(appOpenAd, nullptr);

    h().wait(10);
    comeBack();
    EXPECT_EQ(appOpenAdLoadCount(), 2);
    h().wait(2);
    EXPECT_TRUE(showing());
  }
}

// With no window to present from (the application delegate on the scene
// path has none), a loaded advertisement is kept but not presented, and a
// held one is not presented either; the next activation with a window can.
TEST_F(AppOpen, WithoutAWindowNothingIsPresented) {
  startOn("17");
  auto delegate = std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
  ASSERT_NE(delegate, nullptr);
  ASSERT_EQ(delegate->window, nullptr);
  Ref<AppOpenAd> loaded;
  AppOpenAd::loadWithAdUnitID(u"unit", AdRequest::request(), UIInterfaceOrientation::portrait,
                              [&](const Ref<AppOpenAd>& ad, const std::optional<NSError>&) { loaded = ad; });
  h().wait(2);
  ASSERT_NE(loaded, nullptr);
  ProgressOverlay::showWithStatus(u"Ad Loding...");
  delegate->appOpenAdDidLoad(loaded, std::nullopt);
  EXPECT_EQ(appOpenAd, loaded);
  EXPECT_EQ(loaded->fullScreenContentDelegate(), std::static_pointer_cast<FullScreenContentDelegate>(delegate));
  EXPECT_FALSE(ProgressOverlay::isVisible());
  delegate->showAppOpenAdIfAvailable();
  h().wait(0);
  EXPECT_EQ(presented(), nullptr);
  EXPECT_EQ(loaded->screen(), nullptr);
  EXPECT_EQ(appOpenAdLoadCount(), 1);

  comeBack();  // the scene's delegate has the window
  EXPECT_TRUE(showing());
}

}  // namespace
}  // namespace pw::test
