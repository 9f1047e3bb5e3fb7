// The advertising SDK's stand-ins: the settings that drive them, the
// adaptive banner size, the banner view's loads and the interstitial's load,
// presentation and close.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Ads/BannerView.h"
#include "platform/Ads/InterstitialAd.h"
#include "platform/Dispatch/Clock.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Network/NetworkReachability.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UIWindow.h"
#include "platform/UIKit/UserInput.h"

namespace {

using Banner = pw::ServiceSettings::AdBannerOutcome;
using Full = pw::ServiceSettings::AdInterstitialOutcome;

// Finds no variable at all, so the outcome depends on the given text and the defaults and not on
// the machine's environment.
const pw::EnvironmentLookup kNoEnv = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };

TEST(AdsSettings, KeysAndTheirDefaults) {
  const pw::ServiceSettings d;
  EXPECT_FALSE(d.networkReachable);
  // 38 is the length of an ID in the long form used below: 11 characters of prefix, 16 digits, a
  // slash and 10 digits.
  EXPECT_EQ(d.adsBannerUnitID.size(), 38u);
  EXPECT_EQ(d.adsInterstitialUnitID.size(), 38u);
  EXPECT_EQ(d.adsBanner, Banner::Fill);
  EXPECT_EQ(d.adsInterstitial, Full::Fill);

  // Every value here differs from its default, apart from those whose default is not checked
  // above, so a key that was ignored would show. A load time of 0 is accepted.
  auto r = pw::parseSettings(
      "network.reachable = yes\n"
      "ads.banner_unit_id = ca-app-pub-1234567890123456/1234567890\n"
      "ads.interstitial_unit_id = unit.2_b\n"
      "ads.banner = fail\n"
      "ads.interstitial = fail_present\n"
      "ads.load_seconds = 0\n",
      kNoEnv);
  ASSERT_TRUE(r.ok()) << r.error->description();
  EXPECT_TRUE(r.settings.networkReachable);
  EXPECT_EQ(r.settings.adsBannerUnitID, "ca-app-pub-1234567890123456/1234567890");
  EXPECT_EQ(r.settings.adsInterstitialUnitID, "unit.2_b");
  EXPECT_EQ(r.settings.adsBanner, Banner::Fail);
  EXPECT_EQ(r.settings.adsInterstitial, Full::FailPresent);
  EXPECT_EQ(r.settings.adsLoadSeconds, 0);

  // Each entry breaks one rule: an unknown word for a switch or an outcome, a space, a semicolon
  // or nothing at all in an ID, and a load time just above or below the accepted range.
  for (const char* bad : {"network.reachable = maybe", "ads.banner_unit_id = a b", "ads.banner_unit_id = x;rm",
                          "ads.interstitial_unit_id = ", "ads.banner = none", "ads.interstitial = fill_later",
                          "ads.load_seconds = 61", "ads.load_seconds = -1"}) {
    EXPECT_FALSE(pw::parseSettings(bad, kNoEnv).ok()) << bad;
  }
  // One long run of allowed characters, so only its length can be the reason for refusing it.
  const std::string longID(65, 'a');
  EXPECT_FALSE(pw::parseSettings("ads.banner_unit_id = " + longID, kNoEnv).ok());

  // With empty text the values come from the environment. A variable's name is the key in
  // capitals, with underscores for dots and PENWICK_ in front, so network.reachable becomes
  // PENWICK_NETWORK_REACHABLE.
  auto env = pw::parseSettings("", [](const std::string& name) -> std::optional<std::string> {
    if (name == "PENWICK_NETWORK_REACHABLE") return "true";
    if (name == "PENWICK_ADS_INTERSTITIAL") return "fail";
    return std::nullopt;
  });
  ASSERT_TRUE(env.ok());
  EXPECT_TRUE(env.settings.networkReachable);
  EXPECT_EQ(env.settings.adsInterstitial, Full::Fail);
}

// Gives each test a visible window whose root controller can present. Settings, device profile,
// layout and run loop are shared state outside the fixture, so they are reset around each test.
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pw::runloop::reset();
    pw::layout::reset();
    pw::setClockMode(pw::ClockMode::Virtual);
    window = std::make_shared<UIWindow>();
    root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Runs what showing the window may have queued, so that it does not mix with the work a test
    // waits for.
    pw::runloop::runUntilIdle();
  }
  void TearDown() override {
    pw::resetServiceSettings();
    pw::layout::reset();
    pw::runloop::reset();
    pw::resetDeviceProfile();
  }
  // Starts from fresh settings on each call, so an argument left out returns to its default:
  // configure(true) after a failing outcome makes interstitials fill again. The load time is never
  // set here and keeps its default.
  static void configure(bool reachable, Banner banner = Banner::Fill, Full full = Full::Fill) {
    pw::ServiceSettings s;
    s.networkReachable = reachable;
    s.adsBanner = banner;
    s.adsInterstitial = full;
    pw::setServiceSettings(s);
  }

  Ref<UIWindow> window;
  Ref<UIViewController> root;
};

TEST_F(AdsTest, TheNetworkIsTheSetting) {
  for (bool reachable : {false, true}) {
    configure(reachable);
    // Made after configure in each pass, so the monitor is created under the setting it is
    // compared with.
    auto monitor = NetworkReachability::make();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->isReachable(), reachable);
  }
}

TEST_F(AdsTest, AdaptiveBannerSizes) {
  struct Case {
    pw::DeviceProfile profile;
    CGFloat width;
    CGFloat height;
  };
  // A width of 100 gets the same height as 320, namely 50, and the wide pad gets 90. Zero and
  // negative widths give height 0, which makes the size invalid.
  const Case cases[] = {
      {pw::DeviceProfile::smallPhone(), 320, 50}, {pw::DeviceProfile::phone(), 390, 61},
      {pw::DeviceProfile::phone(), 100, 50},      {pw::DeviceProfile::pad(), 820, 90},
      {pw::DeviceProfile::phone(), 0, 0},         {pw::DeviceProfile::phone(), -5, 0},
  };
  for (const Case& c : cases) {
    // The size function takes only a width, so the device has to be set before the call.
    pw::setDeviceProfile(c.profile);
    const AdSize size = currentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(c.width);
    EXPECT_EQ(size.size.height, c.height) << c.width;
    EXPECT_EQ(size.isValid(), c.height > 0);
    if (size.isValid()) {
      EXPECT_EQ(size.size.width, c.width);
    }
  }
}

// Writes both delegate calls into one list, so a single comparison checks which came, in what
// order and how often.
class BannerRecorder : public NSObject, public BannerViewDelegate {
 public:
  std::vector<std::string> reports;
  void bannerViewDidReceiveAd_(BannerView&) override { reports.push_back("received"); }
  void bannerView_didFailToReceiveAdWithError_(BannerView&, const NSError& e) override {
    reports.push_back(e.localizedDescription());
  }
};

TEST_F(AdsTest, ABannerReportsAfterItsTimeAndOnlyTheLastLoadCounts) {
  struct Case {
    bool reachable;
    Banner outcome;
    const char* unit;
    std::vector<std::string> reports;
  };
  // The first three rows differ in network and outcome. The last has everything set for success
  // except the unit ID, so the missing ID alone causes its error.
  const Case cases[] = {
      {true, Banner::Fill, "unit", {"received"}},
      {true, Banner::Fail, "unit", {"Request Error: No ad to show."}},
      {false, Banner::Fill, "unit", {"Network Error: the network is not reachable."}},
      {true, Banner::Fill, "", {"Invalid request: the ad unit ID is missing."}},
  };
  for (const Case& c : cases) {
    configure(c.reachable, c.outcome);
    auto banner = std::make_shared<BannerView>(CGRect{{0, 0}, {320, 50}});
    auto recorder = std::make_shared<BannerRecorder>();
    banner->setDelegate(recorder);
    banner->setAdUnitID(pw::fromUTF8(c.unit));
    banner->loadRequest(AdRequest::request());
    // The second load replaces the first: loadCount ends at 2, but the delegate hears one report.
    banner->loadRequest(AdRequest::request());
    // Runs the queue without moving the clock, which shows that no report comes before the load
    // time has passed, not even for a missing ID or network.
    pw::runloop::runUntilIdle();
    EXPECT_TRUE(banner->isLoading());
    EXPECT_TRUE(recorder->reports.empty());
    // One second covers the default load time.
    pw::runloop::advanceBy(1);
    EXPECT_EQ(recorder->reports, c.reports) << c.unit;
    EXPECT_EQ(banner->loadCount(), 2);
    EXPECT_FALSE(banner->isLoading());
    // An advertisement is on show only after a successful load; each kind of failure leaves it
    // null.
    EXPECT_EQ(banner->shownAd() != nullptr, c.reports[0] == "received");
  }
}

// Collects the stages of a presentation in order. A failure carries its text, so tests can tell
// one reason from another.
class FullScreenRecorder : public NSObject, public FullScreenContentDelegate {
 public:
  std::vector<std::string> reports;
  void adWillPresentFullScreenContent_(FullScreenPresentingAd&) override { reports.push_back("will present"); }
  void adDidRecordImpression_(FullScreenPresentingAd&) override { reports.push_back("impression"); }
  void adWillDismissFullScreenContent_(FullScreenPresentingAd&) override { reports.push_back("will dismiss"); }
  void adDidDismissFullScreenContent_(FullScreenPresentingAd&) override { reports.push_back("did dismiss"); }
  void ad_didFailToPresentFullScreenContentWithError_(FullScreenPresentingAd&, const NSError& e) override {
    reports.push_back("failed: " + e.localizedDescription());
  }
};

// Loads an interstitial and returns it, or null on failure. When error is given, each load
// overwrites it, and a success empties it. The callback writes to locals of this function, so it
// has to run before the return, which the checks on done confirm.
Ref<InterstitialAd> loadInterstitial(const NSString& unit, std::optional<NSError>* error = nullptr) {
  Ref<InterstitialAd> loaded;
  bool done = false;
  InterstitialAd::loadWithAdUnitID(unit, AdRequest::request(),
                                   [&](const Ref<InterstitialAd>& ad, const std::optional<NSError>& e) {
                                     done = true;
                                     loaded = ad;
                                     if (error) *error = e;
                                   });
  pw::runloop::runUntilIdle();
  // The result must not arrive inside the call or before the clock moves, whether the load
  // succeeds or fails.
  EXPECT_FALSE(done);
  pw::runloop::advanceBy(1);
  EXPECT_TRUE(done);
  return loaded;
}

// The "Close" button among a view's subviews.
Ref<UIButton> closeButton(const Ref<UIView>& v) {
  // Tests the view itself before its subviews, so the search goes depth first and returns the
  // first match, or null when there is none.
  if (auto b = std::dynamic_pointer_cast<UIButton>(v); b && b->currentTitle() == NSString(u"Close")) return b;
  for (const auto& sub : v->subviews()) {
    if (auto b = closeButton(sub)) return b;
  }
  return nullptr;
}

TEST_F(AdsTest, AnInterstitialShowsOverTheScreenOnceAndReportsItsClose) {
  configure(true);
  auto ad = loadInterstitial(u"unit");
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->adUnitID(), u"unit");
  auto recorder = std::make_shared<FullScreenRecorder>();
  ad->setFullScreenContentDelegate(recorder);
  ad->presentFromRootViewController(root);
  // This report comes within the call, while the impression follows once the run loop has run.
  EXPECT_EQ(recorder->reports, std::vector<std::string>{"will present"});
  pw::runloop::runUntilIdle();
  ASSERT_NE(ad->screen(), nullptr);
  EXPECT_EQ(root->presentedViewController(), ad->screen());
  EXPECT_EQ(recorder->reports, (std::vector<std::string>{"will present", "impression"}));

  // Shown once: a second presentation fails, the first stays.
  ad->presentFromRootViewController(root);
  // The refusal also comes within the call, with no turn of the run loop in between.
  EXPECT_EQ(recorder->reports.back(), "failed: The advertisement has already been shown.");
  EXPECT_EQ(root->presentedViewController(), ad->screen());

  // Leaves only the reports of the close for the comparison at the end.
  recorder->reports.clear();
  // The user closes it with its button.
  auto button = closeButton(ad->screen()->view());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(pw::UserInput::tap(button), std::nullopt);
  pw::runloop::runUntilIdle();
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // The advertisement lets go of its screen once closed, although the test still holds the
  // advertisement itself.
  EXPECT_EQ(ad->screen(), nullptr);
  EXPECT_EQ(recorder->reports, (std::vector<std::string>{"will dismiss", "did dismiss"}));
}

// The SDK keeps a presented advertisement that the app no longer holds until
// it has been dismissed: its Close still works and its delegate hears it go;
// afterwards nothing keeps it.
TEST_F(AdsTest, APresentedAdvertisementLivesUntilItHasBeenDismissed) {
  configure(true);
  auto recorder = std::make_shared<FullScreenRecorder>();
  Weak<InterstitialAd> weak;
  {
    auto ad = loadInterstitial(u"unit");
    ASSERT_NE(ad, nullptr);
    ad->setFullScreenContentDelegate(recorder);
    ad->presentFromRootViewController(root);
    // A weak reference does not keep the advertisement, so after this block the test no longer
    // owns it.
    weak = ad;
  }
  pw::runloop::runUntilIdle();
  ASSERT_NE(weak.lock(), nullptr);
  ASSERT_NE(root->presentedViewController(), nullptr);
  // The button is reached through the root's presented controller, as the test has no strong
  // pointer to the advertisement left.
  auto button = closeButton(root->presentedViewController()->view());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(pw::UserInput::tap(button), std::nullopt);
  // Let go before the dismissal runs, so that no view held by the test can keep the advertisement
  // alive for the last check.
  button.reset();
  pw::runloop::runUntilIdle();
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // The recorder was set before the test gave up the advertisement, yet it hears all four stages,
  // the last two after that point.
  EXPECT_EQ(recorder->reports, (std::vector<std::string>{"will present", "impression", "will dismiss", "did dismiss"}));
  EXPECT_EQ(weak.lock(), nullptr);
}

TEST_F(AdsTest, LoadAndPresentationFailures) {
  std::optional<NSError> error;
  configure(false);
  EXPECT_EQ(loadInterstitial(u"unit", &error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), AdErrorNetworkError);
  // Fail refuses the load itself, whereas FailPresent further down lets the load succeed and
  // refuses the presentation.
  configure(true, Banner::Fill, Full::Fail);
  EXPECT_EQ(loadInterstitial(u"unit", &error), nullptr);
  EXPECT_EQ(error->code(), AdErrorNoFill);
  // Puts the outcome back to filling, so the empty unit ID is the only cause left for the next
  // failure.
  configure(true);
  EXPECT_EQ(loadInterstitial(u"", &error), nullptr);
  EXPECT_EQ(error->code(), AdErrorInvalidRequest);

  // A screen that cannot present (out of the window, or already presenting),
  // or the setting: the failure comes within the call and nothing shows.
  auto offWindow = std::make_shared<UIViewController>();
  auto busy = std::make_shared<UIViewController>();
  // Keeps root occupied, which makes it the "already presenting" case in the loop, next to a
  // controller that is in no window.
  root->presentViewController(busy, false);
  pw::runloop::runUntilIdle();
  for (const auto& from : {offWindow, root}) {
    auto ad = loadInterstitial(u"unit");
    ASSERT_NE(ad, nullptr);
    auto recorder = std::make_shared<FullScreenRecorder>();
    ad->setFullScreenContentDelegate(recorder);
    ad->presentFromRootViewController(from);
    // Compared before any turn of the run loop. The list holds the failure alone, so no "will
    // present" came before it.
    EXPECT_EQ(recorder->reports,
              std::vector<std::string>{"failed: The advertisement cannot be shown from this screen."});
    EXPECT_EQ(ad->screen(), nullptr);
  }
  // Frees root again. Otherwise the next presentation would fail because root is busy, with the
  // same message, and the setting would not be tested.
  busy->dismissViewController(false);
  pw::runloop::runUntilIdle();
  configure(true, Banner::Fill, Full::FailPresent);
  auto ad = loadInterstitial(u"unit");
  ASSERT_NE(ad, nullptr);
  auto recorder = std::make_shared<FullScreenRecorder>();
  ad->setFullScreenContentDelegate(recorder);
  ad->presentFromRootViewController(root);
  EXPECT_EQ(recorder->reports, std::vector<std::string>{"failed: The advertisement cannot be shown from this screen."});
  // The refused presentation leaves nothing on root, which was free to present this time.
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
