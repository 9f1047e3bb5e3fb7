// The splash screen and its hand-over to the editor, with the remote
// switches that the splash and the activations fetch: the network, what the
// remote service holds, and what the app-open request gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Global.h"
#include "app/RootNavigationViewController.h"
#include "app/SplashViewController.h"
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

class Splash : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    resetRemoteSwitchesAndStartUpState();
  }
  void TearDown() override {
    EditorTest::TearDown();
    resetRemoteSwitchesAndStartUpState();
  }

  // Launches with these service settings; `stop` ends the launch on the
  // splash screen.
  void start(const std::function<void(ServiceSettings&)>& change, bool stop = true, std::string os = "17") {
    h_ = std::make_unique<DeviceHarness>(DeviceConfig{.os = std::move(os), .stopOnSplash = stop});
    ServiceSettings s;
    change(s);
    setServiceSettings(s);
    start_ = h_->now();
    DeviceResult r = h_->launch("AppDelegate");
    ASSERT_TRUE(r) << r.reason;
  }
  static void online(ServiceSettings& s) { s.networkReachable = true; }

  // The root navigation controller, wherever the window's root holds it.
  static Ref<RootNavigationViewController> rootIn(const Ref<UIViewController>& c) {
    if (!c) return nullptr;
    if (auto nav = std::dynamic_pointer_cast<RootNavigationViewController>(c)) return nav;
    for (const auto& child : c->childViewControllers()) {
      if (auto nav = rootIn(child)) return nav;
    }
    return nullptr;
  }
  Ref<RootNavigationViewController> root() const {
    auto window = UIWindow::keyWindow();
    return window ? rootIn(window->rootViewController()) : nullptr;
  }
  // What is presented over the window's root screen.
  Ref<UIViewController> presented() const {
    auto window = UIWindow::keyWindow();
    return window && window->rootViewController() ? window->rootViewController()->presentedViewController() : nullptr;
  }
  // The stack is one fresh editor, and nothing is presented over it.
  void expectHandedOver() {
    ASSERT_NE(root(), nullptr);
    ASSERT_EQ(root()->viewControllers().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<TextEditViewController>(root()->viewControllers()[0]), nullptr);
    EXPECT_EQ(presented(), nullptr);
    EXPECT_TRUE(isSplashFinished);
    EXPECT_FALSE(ProgressOverlay::isVisible());
  }
  bool onSplash() const { return h_->top<SplashViewController>() != nullptr; }
  long count(const std::string& line) const { return std::count(h_->console().begin(), h_->console().end(), line); }

  double start_ = 0;
};

TEST_F(Splash, WithoutNetworkTheEditorReplacesTheSplashAtOnce) {
  start([](ServiceSettings&) {}, /*stop=*/false);
  expectHandedOver();
  EXPECT_EQ(h().now(), start_);
  EXPECT_EQ(appOpenAdLoadCount(), 0);
  EXPECT_EQ(RemoteConfig::remoteConfig()->fetchCount(), 0);
  EXPECT_EQ(count("Internet is available"), 0);
  EXPECT_TRUE(Global::openStatus && Global::bannerStatus && Global::fullStatus && Global::moreAppStatus);
  EXPECT_EQ(Global::fullAdCounterNumber, 4);

  // An activation before the hand-over without network fetches nothing.
  isSplashFinished = false;
  auto delegate = std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
  ASSERT_NE(delegate, nullptr);
  h().clearConsole();
  delegate->applicationDidBecomeActive_(nullptr);
  h().wait(0);
  EXPECT_EQ(count("No Internet"), 1);
  EXPECT_EQ(RemoteConfig::remoteConfig()->fetchCount(), 0);
}

// The launch's own activation reaches the delegate before the splash's
// queued hand-over runs, so without network it finds the splash still up
// and logs "No Internet", once, on both lifecycle paths.
TEST_F(Splash, WithoutNetworkTheLaunchsActivationLogsNoInternetOnce) {
  for (const char* os : {"12", "17"}) {
    SCOPED_TRACE(os);
    start([](ServiceSettings&) {}, /*stop=*/false, os);
    expectHandedOver();
    const auto& console = h().console();
    EXPECT_EQ(count("No Internet"), 1);
    const auto noInternet = std::find(console.begin(), console.end(), "No Internet") - console.begin();
    const auto editorLine =
        std::find_if(console.begin(), console.end(),
                     [](const std::string& line) { return line.rfind("Date Time Month:-", 0) == 0; }) -
        console.begin();
    EXPECT_LT(noInternet, editorLine);  // logged before the editor's view loaded
    EXPECT_EQ(RemoteConfig::remoteConfig()->fetchCount(), 0);
    h_.reset();
    resetSharedEditorState();
    resetRemoteSwitchesAndStartUpState();
  }
}

// What the splash's fetch leaves decides whether the app-open advertisement
// is requested: the switch as the service holds it, or kept on when the
// fetch fails.
TEST_F(Splash, TheOpenSwitchDecidesTheRequest) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> values;
    Fetch fetch;
    bool requested;
    std::vector<std::string> lines;  // in this order among the console lines
  };
  const std::vector<Case> cases = {
      {"switch off", {{"admob_open_status_penwick", "false"}}, Fetch::Success, false, {"Config fetchedddddd!"}},
      {"key not held: the client's false", {}, Fetch::Success, false, {"Config fetchedddddd!"}},
      {"switch on",
       {{"admob_open_status_penwick", "true"}},
       Fetch::Success,
       true,
       {"Config fetchedddddd!", "Global.open_status_Remote_Confi = true"}},
      {"fetch fails: the default stays on",
       {{"admob_open_status_penwick", "false"}},
       Fetch::Failure,
       true,
       {"Config not fetcheddddddddd", "Error: The server could not be reached.",
        "Global.open_status_Remote_Confi = true"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start([&](ServiceSettings& s) {
      online(s);
      s.remoteValues = c.values;
      s.remoteFetch = c.fetch;
      s.adsAppOpen = Outcome::Fail;
    });
    const auto& console = h().console();
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console.front(), "Internet is available");
    auto at = console.begin();
    for (const std::string& line : c.lines) {
      at = std::find(at, console.end(), line);
      EXPECT_NE(at, console.end()) << line;
    }
    EXPECT_EQ(appOpenAdLoadCount(), c.requested ? 1 : 0);
    if (c.requested) {
      // Loading: the splash under the blocking overlay.
      EXPECT_TRUE(onSplash());
      EXPECT_EQ(progressOverlayState().status, std::optional<NSString>(u"Ad Loding..."));
      EXPECT_TRUE(progressOverlayState().blocksTouches);
      EXPECT_FALSE(isSplashFinished);
      h().wait(1);
    }
    expectHandedOver();
    h_.reset();
    resetSharedEditorState();
    resetRemoteSwitchesAndStartUpState();
  }
}

TEST_F(Splash, AnAdvertisementThatArrivesShowsAndItsClosingHandsOver) {
  start([](ServiceSettings& s) {
    online(s);
    s.remoteValues = {{"admob_open_status_penwick", "true"}};
    s.adsLoadSeconds = 2;
  });
  EXPECT_TRUE(onSplash());
  EXPECT_TRUE(ProgressOverlay::isVisible());
  h().wait(2);
  EXPECT_FALSE(ProgressOverlay::isVisible());
  ASSERT_NE(appOpenAd, nullptr);
  EXPECT_EQ(appOpenAd->screen(), presented());
  EXPECT_TRUE(isSplashAdSettled);
  EXPECT_EQ(count("Ad is ready"), 1);
  EXPECT_EQ(count("interstitialWillPresentScreen"), 1);
  h().wait(3);  // the 5-second wait ends without effect
  EXPECT_NE(presented(), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<SplashViewController>(root()->viewControllers()[0]), nullptr);
  EXPECT_FALSE(isSplashFinished);

  ASSERT_TRUE(h().tap(Target::title("Close")));
  EXPECT_EQ(count("Dismiss"), 1);
  expectHandedOver();
  EXPECT_EQ(appOpenAd, nullptr);
  EXPECT_EQ(h().top<TextEditViewController>(), root()->viewControllers()[0]);
}

// Every other way out of the wait hands over exactly once; a late
// advertisement or failure leaves the editor the user has.
TEST_F(Splash, FailuresAndTimeoutsHandOverOnce) {
  struct Case {
    const char* what;
    Outcome outcome;
    double loadSeconds;
    double handOverAt;
    bool adKept;
    const char* line;  // logged once; null: none of the callbacks' lines
  };
  const std::vector<Case> cases = {
      {"the request fails after 1 s", Outcome::Fail, 1, 1, false, nullptr},
      {"no answer within 5 s", Outcome::Fill, 8, 5, false, nullptr},
      {"no answer, and the late request fails", Outcome::Fail, 8, 5, false, nullptr},
      {"the advertisement fails to show", Outcome::FailPresent, 1, 1, true,
       "didFailToPresentFullScreenContentWithError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start([&](ServiceSettings& s) {
      online(s);
      s.remoteValues = {{"admob_open_status_penwick", "true"}};
      s.adsAppOpen = c.outcome;
      s.adsLoadSeconds = c.loadSeconds;
    });
    h().wait(c.handOverAt - 0.5);
    EXPECT_TRUE(onSplash());
    EXPECT_TRUE(ProgressOverlay::isVisible());
    h().wait(0.5);
    expectHandedOver();
    const auto editor = root()->viewControllers()[0];
    h().wait(10);
    expectHandedOver();
    EXPECT_EQ(root()->viewControllers()[0], editor);
    EXPECT_EQ(appOpenAd != nullptr, c.adKept);
    EXPECT_EQ(count("Ad is ready"), c.adKept ? 1 : 0);
    if (c.line) {
      EXPECT_EQ(count(c.line), 1);
    }
    EXPECT_EQ(count("Dismiss"), 0);
    h_.reset();
    resetSharedEditorState();
    resetRemoteSwitchesAndStartUpState();
  }
}

TEST_F(Splash, TheLaunchLetsTheClockRunThroughTheSplashUnlessAskedToStop) {
  auto settings = [](ServiceSettings& s) {
    online(s);
    s.remoteValues = {{"admob_open_status_penwick", "true"}};
    s.remoteFetchSeconds = 0.5;
    s.adsAppOpen = Outcome::Fail;
    s.adsLoadSeconds = 1;
  };
  start(settings, /*stop=*/false);
  expectHandedOver();
  EXPECT_DOUBLE_EQ(h().now(), start_ + 1.5);
  EXPECT_NE(editor(), nullptr);
  h_.reset();
  resetRemoteSwitchesAndStartUpState();

  start(settings, /*stop=*/true);
  EXPECT_TRUE(onSplash());
  EXPECT_EQ(h().now(), start_);
  h().wait(1.5);
  expectHandedOver();
}

// An activation before the hand-over copies all five values and only logs;
// the splash's own fetch reads the app-open switch alone. Both delegate
// paths take the same steps.
TEST_F(Splash, AnActivationCopiesAllFiveValuesAndTheSplashOnlyTheOpenSwitch) {
  const std::map<std::string, std::string> values = {
      {"admob_open_status_penwick", "false"}, {"admob_banner_status_penwick", "false"},
      {"admob_full_status_penwick", "false"}, {"full_ad_counter_number_penwick", "2.7"},
      {"more_app_status_penwick", "false"},
  };
  // The splash alone.
  start([](ServiceSettings&) {});
  ServiceSettings s;
  online(s);
  s.remoteValues = values;
  setServiceSettings(s);
  auto splash = std::make_shared<SplashViewController>();
  bool passed = true;
  splash->fetchRemoteConfig([&](bool open) { passed = open; });
  h().wait(0);
  EXPECT_FALSE(passed);
  EXPECT_FALSE(Global::openStatus);
  EXPECT_TRUE(Global::bannerStatus && Global::fullStatus && Global::moreAppStatus);
  EXPECT_EQ(Global::fullAdCounterNumber, 4);
  EXPECT_EQ(splash->remoteConfig, RemoteConfig::remoteConfig());
  EXPECT_EQ(RemoteConfig::remoteConfig()->configSettings()->minimumFetchInterval, 10.0);
  h_.reset();

  for (const char* os : {"12", "17"}) {
    SCOPED_TRACE(os);
    resetRemoteSwitchesAndStartUpState();
    start(
        [&](ServiceSettings& settings) {
          online(settings);
          settings.remoteValues = values;
        },
        true, os);
    EXPECT_FALSE(Global::openStatus || Global::bannerStatus || Global::fullStatus || Global::moreAppStatus);
    EXPECT_EQ(Global::fullAdCounterNumber, 2);
    EXPECT_EQ(count("Global.open_status_Remote_Confi = false"), 1);
    EXPECT_EQ(count("Config fetchedddddd!"), 2);  // the splash's and the activation's
    EXPECT_EQ(appOpenAdLoadCount(), 0);
    expectHandedOver();
    h_.reset();
  }
}

TEST_F(Splash, AFailedFetchKeepsTheValuesOfTheLastSuccessfulOne) {
  start([](ServiceSettings&) {});
  auto delegate = std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
  ASSERT_NE(delegate, nullptr);
  ServiceSettings s;
  online(s);
  s.remoteValues = {{"admob_banner_status_penwick", "no"}, {"full_ad_counter_number_penwick", "9"}};
  setServiceSettings(s);
  delegate->fetchRemoteConfig([](bool) {});
  h().wait(0);
  EXPECT_FALSE(Global::bannerStatus);
  EXPECT_FALSE(Global::openStatus);  // not held: the client's false
  EXPECT_EQ(Global::fullAdCounterNumber, 9);

  h().clearConsole();
  std::vector<bool> passed;
  delegate->remoteConfigDidFetch(RemoteConfigFetchStatus::failure, nullptr, [&](bool open) { passed.push_back(open); });
  delegate->remoteConfigDidFetch(RemoteConfigFetchStatus::throttled, nullptr,
                                 [&](bool open) { passed.push_back(open); });
  EXPECT_EQ(h().console(), (std::vector<std::string>{"Config not fetcheddddddddd", "Error: No error available.",
                                                     "Config not fetcheddddddddd", "Error: No error available."}));
  EXPECT_EQ(passed, (std::vector<bool>{false, false}));
  EXPECT_FALSE(Global::bannerStatus);
  EXPECT_EQ(Global::fullAdCounterNumber, 9);
}

// A counter from the service is kept without its fraction; one that no
// whole number can hold is kept at the nearest end instead of stopping the
// app.
TEST(RemoteCounter, DropsTheFractionAndHoldsAtTheEnds) {
  const NSInteger max = std::numeric_limits<NSInteger>::max(), min = std::numeric_limits<NSInteger>::min();
  const std::vector<std::pair<double, NSInteger>> cases = {
      {2.7, 2}, {-2.7, -2}, {0, 0}, {1e30, max}, {-1e30, min}, {9223372036854775808.0, max}, {std::nan(""), 0},
  };
  for (const auto& [number, stored] : cases) EXPECT_EQ(remoteCounterValue(number), stored) << number;
}

// Without the storyboard or the root navigation controller the splash stays
// and nothing counts as handed over.
TEST_F(Splash, WithoutItsStructureTheHandOverDoesNothing) {
  start([](ServiceSettings&) {});
  resetRemoteSwitchesAndStartUpState();
  auto fromCode = std::make_shared<SplashViewController>(std::nullopt, nullptr);
  fromCode->openEditor();
  EXPECT_FALSE(isSplashFinished);

  auto alone = UIStoryboard::storyboardWithName(u"Main")->instantiateViewControllerWithIdentifier<SplashViewController>(
      u"SplashViewController");
  ASSERT_NE(alone, nullptr);
  alone->openEditor();
  EXPECT_FALSE(isSplashFinished);
  EXPECT_EQ(alone->remoteConfig, nullptr);
}

}  // namespace
}  // namespace pw::test
