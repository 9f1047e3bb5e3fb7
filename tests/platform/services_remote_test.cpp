// The remote-configuration client and the app-open advertisement, with the
// settings that stand for the service and the advertising network, and the
// device option that ends a launch on the splash screen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Ads/AppOpenAd.h"
#include "platform/Device/DeviceOptions.h"
#include "platform/Dispatch/Clock.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/RemoteConfig/RemoteConfig.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/UIKit/UIWindow.h"
#include "tests/support/DeviceHarness.h"
#include "tests/support/DeviceTestApp.h"

namespace pw {
namespace {

// Finds no variable at all, so a parse here depends on the text and the built-in defaults alone.
const EnvironmentLookup kNoEnv = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };

TEST(RemoteSettings, ParseTheServiceAndTheAppOpenKeys) {
  // Spaces around an inner equals sign are dropped and the comma at the end adds no entry, so
  // remote.values gives exactly two pairs, with 2.5 kept as text.
  auto r = parseSettings(
      "remote.values = admob_open_status_penwick=false, counter = 2.5,\n"
      "remote.fetch = throttled\n"
      "remote.fetch_seconds = 1.5\n"
      "ads.app_open_unit_id = ca-app-pub-1/2\n"
      "ads.app_open = fail_present\n",
      kNoEnv);
  ASSERT_TRUE(r.ok()) << r.error->description();
  EXPECT_EQ(r.settings.remoteValues,
            (std::map<std::string, std::string>{{"admob_open_status_penwick", "false"}, {"counter", "2.5"}}));
  EXPECT_EQ(r.settings.remoteFetch, ServiceSettings::RemoteFetchOutcome::Throttled);
  EXPECT_DOUBLE_EQ(r.settings.remoteFetchSeconds, 1.5);
  EXPECT_EQ(r.settings.adsAppOpenUnitID, "ca-app-pub-1/2");
  EXPECT_EQ(r.settings.adsAppOpen, ServiceSettings::AdAppOpenOutcome::FailPresent);

  // The defaults: an empty service that answers, at once.
  const ServiceSettings defaults;
  EXPECT_TRUE(defaults.remoteValues.empty());
  EXPECT_EQ(defaults.remoteFetch, ServiceSettings::RemoteFetchOutcome::Success);
  EXPECT_EQ(defaults.remoteFetchSeconds, 0.0);
  EXPECT_FALSE(defaults.networkReachable);

  // Each text is parsed alone, so a refusal has one cause: a pair without an equals sign, a hyphen
  // in a name, an empty name, a word outside its set, 61 seconds, or a space inside an identifier.
  for (const char* bad :
       {"remote.values = open", "remote.values = a-b=1", "remote.values = =1", "remote.fetch = sometimes",
        "remote.fetch_seconds = 61", "ads.app_open = maybe", "ads.app_open_unit_id = a b"}) {
    EXPECT_FALSE(parseSettings(bad, kNoEnv).ok()) << bad;
  }
}

TEST(RemoteConfigValue, ReadsBooleansAndNumbersFromTheText) {
  struct Case {
    std::optional<std::string> text;
    bool boolean;
    double number;
  };
  // The two readings are independent: "on" is true but 0 as a number, and 2.75 is a number but not
  // true. Case and outer spaces do not matter for " YES ". A number must fill the whole text and
  // be finite, so "4x" and "inf" give 0.
  const std::vector<Case> cases = {
      {"true", true, 0},   {" YES ", true, 0}, {"1", true, 1},        {"on", true, 0},
      {"false", false, 0}, {"0", false, 0},    {"2.75", false, 2.75}, {"-3", false, -3},
      {"4x", false, 0},    {"inf", false, 0},  {"", false, 0},        {std::nullopt, false, 0},
  };
  for (const Case& c : cases) {
    RemoteConfigValue v(c.text, RemoteConfigSource::remote);
    EXPECT_EQ(v.boolValue(), c.boolean) << c.text.value_or("(none)");
    EXPECT_EQ(v.numberValue(), c.number) << c.text.value_or("(none)");
    // What counts is whether there is a text, not what it holds: an empty string stays remote,
    // while a missing one turns into staticValue although the constructor was given remote.
    EXPECT_EQ(v.source(), c.text ? RemoteConfigSource::remote : RemoteConfigSource::staticValue);
  }
}

// Gives each test a harness and the shared client with the network reachable, which it is not by
// default. Requests complete on a later turn, so the helpers send one and then let the harness
// run.
class RemoteConfigClient : public ::testing::Test {
 protected:
  void SetUp() override {
    configure([](ServiceSettings& s) { s.networkReachable = true; });
  }
  // Copies the live settings, changes the copy and puts it back whole, so fields that a change
  // does not touch keep their values from earlier calls.
  static void configure(const std::function<void(ServiceSettings&)>& change) {
    ServiceSettings s = serviceSettings();
    change(s);
    setServiceSettings(s);
  }
  // Fetches and waits for the completion.
  std::pair<RemoteConfigFetchStatus, std::string> fetch() {
    // Empty until the handler runs, which tells a completion that has not come from one that
    // reports a failure. The handler writes to this local by reference. No test here sets a fetch
    // time, so a zero wait is enough.
    std::optional<std::pair<RemoteConfigFetchStatus, std::string>> result;
    client->fetchWithCompletionHandler([&](RemoteConfigFetchStatus status, const NSError* error) {
      result = {status, error ? error->localizedDescription() : ""};
    });
    EXPECT_FALSE(result);  // never inside the call
    h.wait(0);
    EXPECT_TRUE(result);
    return result.value_or(std::pair{RemoteConfigFetchStatus::noFetchYet, std::string()});
  }
  void activate() {
    client->activateWithCompletion([](bool, const NSError*) {});
    h.wait(0);
  }

  DeviceHarness h;
  Ref<RemoteConfig> client = RemoteConfig::remoteConfig();
};

TEST_F(RemoteConfigClient, FetchedValuesCountOnlyOnceActivated) {
  configure([](ServiceSettings& s) { s.remoteValues = {{"switch", "false"}}; });
  EXPECT_EQ(client, RemoteConfig::remoteConfig());
  EXPECT_EQ(fetch().first, RemoteConfigFetchStatus::success);
  // The fetch has succeeded, yet the key has no remote value: fetched values stay apart from the
  // active ones until activation.
  EXPECT_EQ(client->configValueForKey("switch").source(), RemoteConfigSource::staticValue);
  activate();
  EXPECT_EQ(client->configValueForKey("switch").stringValue(), "false");
  EXPECT_EQ(client->configValueForKey("switch").source(), RemoteConfigSource::remote);
  EXPECT_EQ(client->configValueForKey("other").source(), RemoteConfigSource::staticValue);
}

TEST_F(RemoteConfigClient, FailuresLeaveTheActiveValues) {
  configure([](ServiceSettings& s) { s.remoteValues = {{"k", "1"}}; });
  auto settings = std::make_shared<RemoteConfigSettings>();
  // With no minimum interval each fetch below goes to the service. Otherwise the first success
  // could answer the later ones and hide the failures.
  settings->minimumFetchInterval = 0;
  client->setConfigSettings(settings);
  fetch();
  activate();
  struct Case {
    const char* what;
    std::function<void(ServiceSettings&)> change;
    RemoteConfigFetchStatus status;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"offline", [](ServiceSettings& s) { s.networkReachable = false; }, RemoteConfigFetchStatus::failure,
       "The Internet connection appears to be offline."},
      {"failure", [](ServiceSettings& s) { s.remoteFetch = ServiceSettings::RemoteFetchOutcome::Failure; },
       RemoteConfigFetchStatus::failure, "The server could not be reached."},
      {"throttled", [](ServiceSettings& s) { s.remoteFetch = ServiceSettings::RemoteFetchOutcome::Throttled; },
       RemoteConfigFetchStatus::throttled, "Fetch has been throttled."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from fresh defaults so that one case's failure does not reach the next. The case's
    // own change comes last because the offline case has to undo networkReachable. The service
    // offers 2, so a failed fetch that still delivered values would show.
    configure([&](ServiceSettings& s) {
      s = ServiceSettings{};
      s.networkReachable = true;
      s.remoteValues = {{"k", "2"}};
      c.change(s);
    });
    const auto [status, error] = fetch();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(error, c.error);
    activate();
    EXPECT_EQ(client->configValueForKey("k").stringValue(), "1");
  }
}

TEST_F(RemoteConfigClient, WithinTheMinimumIntervalTheLastFetchAnswers) {
  auto settings = std::make_shared<RemoteConfigSettings>();
  // The first fetch is at 0 seconds and brings "old". At 9 the answer still comes from it, so the
  // status is success even with the network off. One more second makes 10, which already counts as
  // past the interval, and the service is asked again.
  settings->minimumFetchInterval = 10;
  client->setConfigSettings(settings);
  configure([](ServiceSettings& s) { s.remoteValues = {{"k", "old"}}; });
  fetch();
  configure([](ServiceSettings& s) {
    s.remoteValues = {{"k", "new"}};
    s.networkReachable = false;
  });
  h.wait(9);
  EXPECT_EQ(fetch().first, RemoteConfigFetchStatus::success);
  activate();
  EXPECT_EQ(client->configValueForKey("k").stringValue(), "old");
  configure([](ServiceSettings& s) { s.networkReachable = true; });
  h.wait(1);
  fetch();
  activate();
  EXPECT_EQ(client->configValueForKey("k").stringValue(), "new");
}

// ---- the app-open advertisement ------------------------------------------------------

class Recorder : public FullScreenContentDelegate {
 public:
  void adWillPresentFullScreenContent_(FullScreenPresentingAd&) override { lines.push_back("will present"); }
  void adDidDismissFullScreenContent_(FullScreenPresentingAd&) override { lines.push_back("dismissed"); }
  void ad_didFailToPresentFullScreenContentWithError_(FullScreenPresentingAd&, const NSError& e) override {
    lines.push_back("failed: " + e.localizedDescription());
  }
  // One line per callback in the order of arrival, so comparing the whole list also catches a
  // callback too many or out of place.
  std::vector<std::string> lines;
};

class AppOpen : public RemoteConfigClient {
 protected:
  // The launch provides the key window whose root controller the advertisements are shown from. If
  // it fails, the fatal check keeps the test body from running.
  void SetUp() override {
    RemoteConfigClient::SetUp();
    test::useDeviceTestApp();
    ASSERT_TRUE(h.launch(test::kDeviceTestDelegate));
  }
  // Loads and waits; the advertisement or the error's text.
  std::pair<Ref<AppOpenAd>, std::string> load(const NSString& unit = u"unit") {
    std::optional<std::pair<Ref<AppOpenAd>, std::string>> result;
    AppOpenAd::loadWithAdUnitID(unit, AdRequest::request(), UIInterfaceOrientation::portrait,
                                [&](const Ref<AppOpenAd>& ad, const std::optional<NSError>& error) {
                                  result = {ad, error ? error->localizedDescription() : ""};
                                });
    EXPECT_FALSE(result);
    // Waits as long as the settings say a load takes, so a test can change adsLoadSeconds without
    // a change here.
    h.wait(serviceSettings().adsLoadSeconds);
    EXPECT_TRUE(result);
    return result.value_or(std::pair{nullptr, std::string()});
  }
  Ref<UIViewController> root() const { return UIWindow::keyWindow()->rootViewController(); }
};

TEST_F(AppOpen, LoadsPerTheSettingsAndTheNetwork) {
  struct Case {
    const char* what;
    std::function<void(ServiceSettings&)> change;
    NSString unit;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"fill", [](ServiceSettings&) {}, u"unit", ""},
      {"no fill", [](ServiceSettings& s) { s.adsAppOpen = ServiceSettings::AdAppOpenOutcome::Fail; }, u"unit",
       "Request Error: No ad to show."},
      {"offline", [](ServiceSettings& s) { s.networkReachable = false; }, u"unit",
       "Network Error: the network is not reachable."},
      {"no identifier", [](ServiceSettings&) {}, u"", "Invalid request: the ad unit ID is missing."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the fields that the cases depend on before the case's own change, since configure()
    // would otherwise carry the no-fill outcome into the offline case.
    configure([&](ServiceSettings& s) {
      s.networkReachable = true;
      s.adsAppOpen = ServiceSettings::AdAppOpenOutcome::Fill;
      s.adsLoadSeconds = 2;
      c.change(s);
    });
    const auto [ad, error] = load(c.unit);
    EXPECT_EQ(ad != nullptr, c.error.empty());
    EXPECT_EQ(error, c.error);
    if (ad) {
      EXPECT_EQ(ad->adUnitID(), c.unit);
    }
  }
}

TEST_F(AppOpen, ShowsOnceAndCanBeShownAgainAfterAFailure) {
  // The advertisement holds its delegate weakly, so this local must live through the whole test
  // for the callbacks to arrive.
  auto recorder = std::make_shared<Recorder>();
  auto ad = load().first;
  ASSERT_NE(ad, nullptr);
  ad->setFullScreenContentDelegate(recorder);

  configure([](ServiceSettings& s) { s.adsAppOpen = ServiceSettings::AdAppOpenOutcome::FailPresent; });
  // Two failed attempts, the second also without a controller. Neither uses the advertisement up,
  // so the same object can be shown once the setting is back to Fill.
  ad->presentFromRootViewController(root());
  ad->presentFromRootViewController(nullptr);
  configure([](ServiceSettings& s) { s.adsAppOpen = ServiceSettings::AdAppOpenOutcome::Fill; });
  ad->presentFromRootViewController(root());
  h.wait(0);
  EXPECT_EQ(root()->presentedViewController(), ad->screen());
  ASSERT_TRUE(h.tap(Target::title("Close")));
  EXPECT_EQ(root()->presentedViewController(), nullptr);
  // Showing and closing did use it up, so this attempt fails with a text of its own.
  ad->presentFromRootViewController(root());
  EXPECT_EQ(recorder->lines, (std::vector<std::string>{
                                 "failed: The advertisement cannot be shown from this screen.",
                                 "failed: The advertisement cannot be shown from this screen.",
                                 "will present",
                                 "dismissed",
                                 "failed: The advertisement has already been shown.",
                             }));
}

TEST_F(AppOpen, TheDelegateIsHeldWeakly) {
  auto ad = load().first;
  ASSERT_NE(ad, nullptr);
  auto recorder = std::make_shared<Recorder>();
  ad->setFullScreenContentDelegate(recorder);
  // Drops the last strong reference; the getter then returns null.
  recorder.reset();
  EXPECT_EQ(ad->fullScreenContentDelegate(), nullptr);
  ad->presentFromRootViewController(root());  // no one to tell; nothing breaks
  h.wait(0);
  EXPECT_NE(ad->screen(), nullptr);
}

TEST(DeviceOptionsSplash, StopOnSplashIsAFlag) {
  EXPECT_FALSE(parseDeviceOptions({}).options.config.stopOnSplash);
  EXPECT_EQ(parseDeviceOptions({}).options.config.splashScreenClass, "SplashViewController");
  // The flag takes no value: the word after it is read as the script, not as the flag's argument.
  const auto r = parseDeviceOptions({"--stop-on-splash", "script.txt"});
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.options.config.stopOnSplash);
  EXPECT_EQ(r.options.script, std::optional<std::string>("script.txt"));
  EXPECT_NE(deviceUsage().find("--stop-on-splash"), std::string::npos);
}

}  // namespace
}  // namespace pw
