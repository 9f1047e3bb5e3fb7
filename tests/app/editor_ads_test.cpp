// The editor's advertisements: the banner under the footer at every
// appearance, and the interstitial the save waits for, with the network,
// the two switches and what the advertising SDK serves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/MyCreationViewController.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/ProgressHUD/ProgressOverlay.h"
#include "platform/Settings/ServiceSettings.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

namespace fs = std::filesystem;
using Banner = ServiceSettings::AdBannerOutcome;
using Full = ServiceSettings::AdInterstitialOutcome;

// Runs the real editor through a launched app while the service settings and two global switches
// decide whether advertisements appear. A save either runs at once or waits under the overlay
// until the interstitial closes or fails, and only then writes the document and shows the library.
// The console lines, in order, show which path was taken. Tests that loop over cases launch the
// app for each row and afterwards drop the harness and reset the shared editor state, so no row
// sees the one before.
class EditorAds : public EditorTest {
 protected:
  // The switches are globals that outlive a test, so both are turned on again here for tests that
  // change them and then stop early at a failed assertion.
  void TearDown() override {
    EditorTest::TearDown();
    Global::bannerStatus = true;
    Global::fullStatus = true;
  }

  // The settings are read, changed and stored as a whole, so fields the callback leaves alone keep
  // their current values.
  static void configure(const std::function<void(ServiceSettings&)>& change) {
    ServiceSettings s = serviceSettings();
    change(s);
    setServiceSettings(s);
  }
  static void network(bool reachable) {
    configure([&](ServiceSettings& s) { s.networkReachable = reachable; });
  }

  // A new editor over whatever screen is on top, as a library row opens one.
  Ref<TextEditViewController> pushNewEditor() {
    // An editor reads the banner conditions when it appears. The launch's own editor has appeared
    // before a test can change them, so the banner tests push a second one.
    auto next =
        UIStoryboard::storyboardWithName(u"Main")->instantiateViewControllerWithIdentifier<TextEditViewController>(
            u"TextEditViewController");
    h().topViewController()->navigationController()->pushViewController(next, true);
    // Lets the work queued by the push run before the top screen is read.
    h().wait(0);
    return h().top<TextEditViewController>();
  }

  // Opens the save sheet, names the document and presses its Save button.
  void pressSave(const std::string& name) {
    // A failed ASSERT returns from this helper only; the calling test goes on and reports its own
    // failures after it.
    ASSERT_TRUE(h().tap("SaveBt"));
    // The field may already hold a title, which would end up in front of the typed name. It is
    // deleted first, and an absent or empty text needs no deletion.
    const auto n = editor()->SaveFileTextField->text().value_or(u"").size();
    if (n) {
      ASSERT_TRUE(h().deleteBackward(static_cast<int>(n)));
    }
    ASSERT_TRUE(h().type(name));
    ASSERT_TRUE(h().tap("SaveViewSaveBt"));
  }

  // The name is the one on disk, extension included: "Plain" typed into the sheet is looked up as
  // "Plain.txt".
  bool saved(const std::string& name) { return fs::exists(h().documentsPath() + "/" + name); }

  // The console lines of the advertisements and the save's decision.
  std::vector<std::string> adLines() {
    // Lines are matched by how they begin, so other console output is dropped and the order is
    // kept. None of the beginnings is a prefix of another, so a line is added at most once.
    std::vector<std::string> out;
    for (const auto& line : h().console()) {
      for (const char* p : {"btnsave", "default", "interstitial", "Failed to load", "bannerView"}) {
        if (line.rfind(p, 0) == 0) out.push_back(line);
      }
    }
    return out;
  }
};

TEST_F(EditorAds, WithoutNetworkOrWithTheSwitchOffTheSaveRunsAtOnce) {
  struct Case {
    const char* what;
    bool reachable;
    bool fullStatus;
  };
  // Each row blocks the interstitial by one condition and leaves the other favourable, so either
  // alone has to be enough.
  for (const Case& c : {Case{"no network", false, true}, Case{"switch off", true, false}}) {
    SCOPED_TRACE(c.what);
    launch();
    network(c.reachable);
    Global::fullStatus = c.fullStatus;
    typeInDocument("words");
    pressSave("Plain");
    // One turn, no overlay, no request: the library is already on top.
    EXPECT_TRUE(saved("Plain.txt"));
    EXPECT_NE(h().top<MyCreationViewController>(), nullptr);
    // The single line shows that the save ran with no advertisement reported. The default mask is
    // still black, whereas the path that loads an interstitial switches it to the gradient.
    EXPECT_EQ(adLines(), std::vector<std::string>{"btnsave Click"});
    EXPECT_EQ(ProgressOverlay::defaultMaskType(), ProgressOverlayMaskType::black);
    h_.reset();
    resetSharedEditorState();
    Global::fullStatus = true;
  }
}

TEST_F(EditorAds, TheSaveWaitsUnderTheOverlayForAnInterstitialThatIsClosed) {
  launch();
  network(true);
  // Held for the whole test, because the interstitial's screen and then the library take the
  // editor's place on top.
  const auto e = editor();
  typeInDocument("words");
  pressSave("Waited");
  // Loading: the first overlay dims with the launch's mask and blocks the
  // editor; later overlays will take the gradient.
  EXPECT_TRUE(ProgressOverlay::isVisible());
  EXPECT_EQ(progressOverlayState().mask, ProgressOverlayMaskType::black);
  EXPECT_TRUE(progressOverlayState().blocksTouches);
  EXPECT_EQ(ProgressOverlay::defaultMaskType(), ProgressOverlayMaskType::gradient);
  EXPECT_FALSE(e->view()->isUserInteractionEnabled());
  // The tap has to be refused, which checks the blocking through real touches and not only through
  // the flag.
  EXPECT_FALSE(h().tap("UndoBt"));
  EXPECT_FALSE(saved("Waited.txt"));

  // Arrived: presented from the editor, touches back, overlay gone.
  h().wait(1);
  ASSERT_NE(e->interstitial, nullptr);
  EXPECT_EQ(e->interstitial->adUnitID(), u"ca-app-pub-0000000000000000/0000000003");
  EXPECT_EQ(h().topViewController(), e->interstitial->screen());
  EXPECT_FALSE(ProgressOverlay::isVisible());
  EXPECT_TRUE(e->view()->isUserInteractionEnabled());
  EXPECT_FALSE(saved("Waited.txt"));
  // The lists are compared whole, so the missing "btnsave Click" proves the save has not run yet.
  EXPECT_EQ(adLines(), (std::vector<std::string>{"interstitialWillPresentScreen", "interstitialDidReceiveAd"}));

  // Closed: the editor comes back into view (a new banner request), then
  // the save runs and the library follows.
  const int bannerLoads = e->footerbanner->loadCount();
  ASSERT_TRUE(h().tap(Target::title("Close")));
  EXPECT_TRUE(saved("Waited.txt"));
  EXPECT_NE(h().top<MyCreationViewController>(), nullptr);
  EXPECT_EQ(e->footerbanner->loadCount(), bannerLoads + 1);
  EXPECT_EQ(adLines(),
            (std::vector<std::string>{"interstitialWillPresentScreen", "interstitialDidReceiveAd", "btnsave Click"}));
  // The interstitial stays held after it closed.
  EXPECT_NE(e->interstitial, nullptr);
  EXPECT_EQ(e->interstitial->screen(), nullptr);

  // A second save in the same run waits too, under the gradient mask.
  const auto second = pushNewEditor();
  ASSERT_NE(second, nullptr);
  typeInDocument("more");
  pressSave("Again");
  EXPECT_TRUE(ProgressOverlay::isVisible());
  EXPECT_EQ(progressOverlayState().mask, ProgressOverlayMaskType::gradient);
  h().wait(1);
  ASSERT_TRUE(h().tap(Target::title("Close")));
  EXPECT_TRUE(saved("Again.txt"));
}

// Covers a request that brings nothing and an advertisement that arrives but cannot be presented.
// Both have to end the wait, or the user's document would never be written.
TEST_F(EditorAds, WhenTheAdvertisementFailsTheSaveStillRunsOnce) {
  struct Case {
    const char* what;
    Full outcome;
    const char* line;
  };
  const Case cases[] = {
      {"no fill", Full::Fail, "Failed to load interstitial ad with error: Request Error: No ad to show."},
      {"fails to show", Full::FailPresent,
       "interstitial:didFailToReceiveAdWithError: The advertisement cannot be shown from this screen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    launch();
    configure([&](ServiceSettings& s) {
      s.networkReachable = true;
      s.adsInterstitial = c.outcome;
    });
    const auto e = editor();
    typeInDocument("words");
    pressSave("Failed");
    EXPECT_TRUE(ProgressOverlay::isVisible());
    h().wait(1);
    EXPECT_FALSE(ProgressOverlay::isVisible());
    EXPECT_TRUE(e->view()->isUserInteractionEnabled());
    EXPECT_TRUE(saved("Failed.txt"));
    // Each expected failure line begins with one of the words adLines looks for. Comparing the
    // whole list also proves the "once": a second save would add another "btnsave Click".
    EXPECT_EQ(adLines(), (std::vector<std::string>{c.line, "btnsave Click"}));
    h_.reset();
    resetSharedEditorState();
  }
}

// Each report reaches the continuation in two turns: the finish, then the
// continuation. A completion with neither an advertisement nor an error
// counts as a failed request.
TEST_F(EditorAds, EveryReportTakesTwoTurnsToTheSave) {
  // The reports are called directly on the editor, with no request behind them, so the turns can
  // be counted without the loading time. The advertisement passed in is a new object, not one the
  // editor holds.
  const std::vector<std::pair<const char*, std::function<void(TextEditViewController&)>>> reports = {
      {"load error", [](TextEditViewController& e) { e.interstitialLoadCompletion(nullptr, adError(AdErrorNoFill)); }},
      {"load empty", [](TextEditViewController& e) { e.interstitialLoadCompletion(nullptr, std::nullopt); }},
      {"closed",
       [](TextEditViewController& e) { e.adDidDismissFullScreenContent_(*std::make_shared<InterstitialAd>()); }},
      {"failed to show",
       [](TextEditViewController& e) {
         e.ad_didFailToPresentFullScreenContentWithError_(*std::make_shared<InterstitialAd>(),
                                                          adError(AdErrorCannotPresent));
       }},
  };
  for (const auto& [what, report] : reports) {
    SCOPED_TRACE(what);
    launch();
    typeInDocument("words");
    // Only opens the sheet. No name is typed, so the file takes the title already there, "Input
    // Title".
    ASSERT_TRUE(h().tap("SaveBt"));
    // The sheet's Save button is never pressed, so the test itself sets up what a waiting save
    // has: the pending action and a visible overlay.
    Global::pendingAdAction = u"btnsave";
    ProgressOverlay::show();
    report(*editor());
    // The first turn takes the overlay down and must not save yet; the second runs the pending
    // action, which writes the file.
    runloop::runOneTurn();
    EXPECT_FALSE(ProgressOverlay::isVisible());
    EXPECT_FALSE(saved("Input Title.txt"));
    runloop::runOneTurn();
    EXPECT_TRUE(saved("Input Title.txt"));
    h_.reset();
    resetSharedEditorState();
  }
}

TEST_F(EditorAds, WithoutNetworkOrWithTheSwitchOffTheBannerAreaCollapses) {
  struct Case {
    const char* what;
    bool reachable;
    bool bannerStatus;
  };
  for (const Case& c : {Case{"no network", false, true}, Case{"switch off", true, false}}) {
    SCOPED_TRACE(c.what);
    launch();
    network(c.reachable);
    Global::bannerStatus = c.bannerStatus;
    // A braced list is evaluated from left to right, so editor() yields the launch's editor before
    // the push puts another on top. The area has to be collapsed in both.
    for (const auto& e : {editor(), pushNewEditor()}) {
      EXPECT_TRUE(e->lblBanner->isHidden());
      EXPECT_EQ(e->heightOfBanner->constant(), 0);
      EXPECT_EQ(e->footerbanner->loadCount(), 0);
    }
    h_.reset();
    resetSharedEditorState();
    Global::bannerStatus = true;
  }
}

// The label holds the place while the banner loads and hides once it arrives; the height stays the
// same throughout, so the layout does not jump.
TEST_F(EditorAds, TheBannerIsRequestedAtTheAdaptiveHeightAndItsLabelWaitsForIt) {
  struct Case {
    const char* device;
    CGFloat height;
  };
  for (const Case& c : {Case{"small", 50}, Case{"phone", 61}, Case{"pad", 90}}) {
    SCOPED_TRACE(c.device);
    launch({.device = c.device});
    network(true);
    // The network was switched on after the launch, so only an editor that appears now makes a
    // request.
    const auto e = pushNewEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->lblBanner->isHidden());
    EXPECT_EQ(e->heightOfBanner->constant(), c.height);
    // The requested size takes the full width of the editor's view and the same height as the
    // constraint, so the banner fills its area exactly.
    EXPECT_EQ(e->footerbanner->adSize().size, (CGSize{e->view()->frame().width(), c.height}));
    EXPECT_EQ(e->footerbanner->adUnitID(), NSString(u"ca-app-pub-0000000000000000/0000000002"));
    EXPECT_EQ(e->footerbanner->rootViewController(), e);
    EXPECT_EQ(e->footerbanner->delegate(), e);
    EXPECT_TRUE(e->footerbanner->isLoading());
    h().wait(1);
    EXPECT_TRUE(e->lblBanner->isHidden());
    EXPECT_EQ(e->heightOfBanner->constant(), c.height);
    EXPECT_NE(e->footerbanner->shownAd(), nullptr);
    h_.reset();
    resetSharedEditorState();
  }
}

TEST_F(EditorAds, AFailedBannerCollapsesItsAreaUntilTheNextAppearance) {
  launch();
  configure([](ServiceSettings& s) {
    s.networkReachable = true;
    s.adsBanner = Banner::Fail;
  });
  const auto e = pushNewEditor();
  // The push made the first request; this wait lets its failure arrive and collapse the area.
  h().wait(1);
  EXPECT_EQ(adLines(), std::vector<std::string>{"bannerView didFailToReceiveAdWithError Error Domain=AdErrorDomain "
                                                "Code=1 \"Request Error: No ad to show.\" "
                                                "UserInfo={NSLocalizedDescription=Request Error: No ad to show.}"});
  EXPECT_TRUE(e->lblBanner->isHidden());
  EXPECT_EQ(e->heightOfBanner->constant(), 0);

  // A screen over the editor and back: the label, the height and a new
  // request return.
  auto cover = std::make_shared<UIViewController>();
  // A full-screen cover takes the editor out of view, so dismissing it makes the editor appear
  // again. A sheet would leave it in place, with no new appearance.
  cover->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
  e->presentViewController(cover, false);
  h().wait(0);
  cover->dismissViewController(false);
  h().wait(0);
  // The outcome is still Fail, but only wait(0) has passed since the new request, so its failure
  // has not arrived and the area is open again. The count of 2 is the push's request plus this
  // one.
  EXPECT_FALSE(e->lblBanner->isHidden());
  EXPECT_EQ(e->heightOfBanner->constant(), 61);
  EXPECT_EQ(e->footerbanner->loadCount(), 2);
}

}  // namespace
}  // namespace pw::test
