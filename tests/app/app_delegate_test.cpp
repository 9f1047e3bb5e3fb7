// The app's start-up and lifecycle: the launch steps, the launch counter and
// the store-review prompt over successive launches, the scene path, and the
// persistent store that the app goes on without when it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/RootNavigationViewController.h"
#include "app/SideMainViewViewController.h"
#include "platform/Ads/MobileAds.h"
#include "platform/CloudCore/CloudCore.h"
#include "platform/Foundation/NSUserDefaults.h"
#include "platform/ProgressHUD/ProgressOverlay.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/StoreKit/SKStoreReviewController.h"
#include "platform/UIKit/UIWindow.h"
#include "tests/app/EditorTestSupport.h"
#include "tests/support/TempContainer.h"

namespace pw::test {
namespace {

constexpr const char* kCount = "APP_OPENED_COUNT";

// Empty when nothing is stored. The value keeps its stored type, so tests can tell the number 3
// from the text "3".
std::optional<NSPropertyListValue> storedCount() { return NSUserDefaults::standardUserDefaults().objectForKey(kCount); }

// Runs several launches against one home directory, so that the counter left by one launch is what
// the next one finds. Each launch gets a new harness; only container_ carries over.
class AppLaunch : public EditorTest {
 protected:
  // One launch of the app in the shared container; returns the counter it
  // left and the review requests of that launch.
  struct Launch {
    std::optional<NSPropertyListValue> count;
    std::size_t reviews = 0;
  };
  // The optional hook runs once the harness exists but before the app starts, so it can prepare
  // state that the launch will read.
  Launch launchOnce(const std::function<void()>& before = {}) {
    resetSharedEditorState();
    h_ = std::make_unique<DeviceHarness>(DeviceConfig{.home = container_.home()});
    if (before) before();
    DeviceResult r = h_->launch("AppDelegate");
    EXPECT_TRUE(r) << r.reason;
    // Both values are read while this launch's harness is still alive.
    Launch result{storedCount(), storeReviewRequestCount()};
    // Assigning a new harness to h_ would construct it before destroying the old one. Resetting
    // here keeps two devices from existing at once.
    h_.reset();
    return result;
  }
  // Stores a counter value as something else would, between launches.
  void storeBeforeLaunch(NSPropertyListValue value) {
    // This harness is never launched. It only makes the defaults of the shared container current,
    // so no app code runs and the value stays exactly as stored.
    h_ = std::make_unique<DeviceHarness>(DeviceConfig{.home = container_.home()});
    NSUserDefaults::standardUserDefaults().setObject(std::move(value), kCount);
    h_.reset();
  }

  // The base class's h_ would be destroyed after this member, but TearDown resets it first, so the
  // directory outlives every harness using it.
  TempContainer container_;
};

// Eleven launches cover one full cycle and the wrap: launch 10 leaves 10, and launch 11 leaves 1
// again. The prompt is judged on the value after counting, so the third launch asks because it has
// just stored 3.
TEST_F(AppLaunch, TheCounterCyclesOneToTenAndTheEditorAsksOnThreeFiveAndTen) {
  for (int launch = 1; launch <= 11; ++launch) {
    SCOPED_TRACE(launch);
    const Launch l = launchOnce();
    const NSInteger expected = launch == 11 ? 1 : launch;
    // Stops here if the counter is missing or has another type, because the next line dereferences
    // the typed value.
    ASSERT_TRUE(l.count && l.count->is<NSInteger>());
    EXPECT_EQ(*l.count->get<NSInteger>(), expected);
    const bool asks = expected == 3 || expected == 5 || expected == 10;
    EXPECT_EQ(l.reviews, asks ? 1u : 0u);
  }
}

// Each case overwrites the key and then launches once, so the cases do not depend on each other's
// result.
TEST_F(AppLaunch, CountersStoredBySomethingElse) {
  struct Case {
    const char* name;
    NSPropertyListValue stored;
    NSInteger after;
    std::size_t reviews;
  };
  // The review column follows the value after counting: 99 becomes 100 and -101 becomes -100, both
  // multiples of 100, so both ask. The largest integer has no successor and restarts at 1, as do
  // values that are not whole numbers.
  const std::vector<Case> cases = {
      {"text \"5\" is not a number: start again", NSPropertyListValue("5"), 1, 0},
      {"a fraction is not a whole number", NSPropertyListValue(4.0), 1, 0},
      {"above 10 keeps counting", NSPropertyListValue(NSInteger{99}), 100, 1},
      {"the largest whole number starts again", NSPropertyListValue(std::numeric_limits<NSInteger>::max()), 1, 0},
      {"negative counts up", NSPropertyListValue(NSInteger{-101}), -100, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storeBeforeLaunch(c.stored);
    const Launch l = launchOnce();
    ASSERT_TRUE(l.count && l.count->is<NSInteger>());
    EXPECT_EQ(*l.count->get<NSInteger>(), c.after);
    EXPECT_EQ(l.reviews, c.reviews);
  }
}

// The launch raises the stored 2 to 3 and its first editor asks once. Two pushed editors ask once
// each, making three requests, while the counter stays at 3 because pushing an editor is not a
// launch.
TEST_F(AppLaunch, EveryEditorOfALaunchOnThreeAsksAgain) {
  storeBeforeLaunch(NSInteger{2});
  resetSharedEditorState();
  launch({.home = container_.home()});
  EXPECT_EQ(storeReviewRequestCount(), 1u);
  pushEditor();
  pushEditor();
  EXPECT_EQ(storeReviewRequestCount(), 3u);
  EXPECT_EQ(*storedCount()->get<NSInteger>(), 3);
}

// Calls the prompt directly with no launch between cases, so nothing is incremented: a stored 3
// asks and stays 3. Only a missing value, or one that is not a number, is replaced, by 1.
TEST_F(AppLaunch, TheReviewPromptReadsTheCounterAsItIs) {
  struct Case {
    const char* name;
    std::optional<NSPropertyListValue> stored;
    bool asks;
    // Set in every case, since the check below dereferences it without testing.
    std::optional<NSInteger> after;  // what is stored afterwards
  };
  const std::vector<Case> cases = {
      {"missing: store 1, ask nothing", std::nullopt, false, 1},
      {"text", NSPropertyListValue("3"), false, 1},
      {"1", NSPropertyListValue(NSInteger{1}), false, 1},
      {"3", NSPropertyListValue(NSInteger{3}), true, 3},
      {"4", NSPropertyListValue(NSInteger{4}), false, 4},
      {"5", NSPropertyListValue(NSInteger{5}), true, 5},
      {"10", NSPropertyListValue(NSInteger{10}), true, 10},
      {"0 is a multiple of 100", NSPropertyListValue(NSInteger{0}), true, 0},
      {"300", NSPropertyListValue(NSInteger{300}), true, 300},
      {"-200", NSPropertyListValue(NSInteger{-200}), true, -200},
      {"150", NSPropertyListValue(NSInteger{150}), false, 150},
  };
  // One launch serves all cases. The counter it leaves does not matter, because each case sets or
  // removes the key first.
  launch({.home = container_.home()});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& defaults = NSUserDefaults::standardUserDefaults();
    if (c.stored) {
      defaults.setObject(*c.stored, kCount);
    } else {
      // The launch has already stored a count, so the missing case has to be made by removing it.
      defaults.removeObjectForKey(kCount);
    }
    // Without this, requests from the launch and from earlier cases would add to the count checked
    // below.
    resetStoreReviewRequests();
    AppDelegate::requestReviewIfAppropriate();
    EXPECT_EQ(storeReviewRequestCount(), c.asks ? 1u : 0u);
    ASSERT_TRUE(storedCount() && storedCount()->is<NSInteger>());
    EXPECT_EQ(*storedCount()->get<NSInteger>(), *c.after);
  }
}

// ---- launch steps and the two lifecycle paths ------------------------------------------------------

TEST_F(EditorTest, TheLaunchPreparesThePlatformComponents) {
  launch();
  EXPECT_EQ(ProgressOverlay::defaultMaskType(), ProgressOverlayMaskType::black);
  EXPECT_TRUE(UIApplication::sharedApplication()->isIdleTimerDisabled());
  EXPECT_TRUE(CloudCore::isConfigured());
  // The exact counts here and below catch a component that is set up twice, which the plain flags
  // would not show.
  EXPECT_EQ(cloudCoreConfigureCount(), 1u);
  EXPECT_TRUE(MobileAds::sharedInstance().isStarted());
  EXPECT_EQ(MobileAds::sharedInstance().startCount(), 1);
  // Activation hands over to nothing yet: the editor stays on top.
  ASSERT_TRUE(h().background());
  ASSERT_TRUE(h().activate());
  EXPECT_EQ(editor(), h().top<TextEditViewController>());
}

// The same screens are expected with and without scenes. What differs is the owner of the window:
// the app delegate on OS 12, the scene's delegate on OS 17.
TEST_F(EditorTest, BothPathsShowTheEditorInTheRootNavigationController) {
  for (const char* os : {"12", "17"}) {
    SCOPED_TRACE(os);
    // SetUp ran only once for the test, so the second launch needs its own reset.
    resetSharedEditorState();
    launch({.os = os});
    auto app = UIApplication::sharedApplication();
    auto window = UIWindow::keyWindow();
    ASSERT_NE(window, nullptr);
    // The navigation controller is not the window's root itself: the side menu container is, and
    // it holds the navigation controller as its own root.
    auto container = std::dynamic_pointer_cast<SideMainViewViewController>(window->rootViewController());
    ASSERT_NE(container, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<RootNavigationViewController>(container->rootViewController()), nullptr);
    auto appDelegate = std::dynamic_pointer_cast<AppDelegate>(app->delegate());
    ASSERT_NE(appDelegate, nullptr);
    if (std::string(os) == "12") {
      EXPECT_TRUE(app->connectedScenes().empty());
      EXPECT_EQ(appDelegate->window, window);
    } else {
      ASSERT_EQ(app->connectedScenes().size(), 1u);
      auto scene = app->connectedScenes().front();
      EXPECT_EQ(scene->session()->configuration()->name(), "Default Configuration");
      auto sceneDelegate = std::dynamic_pointer_cast<SceneDelegate>(scene->delegate());
      ASSERT_NE(sceneDelegate, nullptr);
      EXPECT_EQ(sceneDelegate->window, window);
    }
    // Ends this device before the next pass builds another.
    h_.reset();
  }
}

// ---- the persistent store ------------------------------------------------------------------------

std::string storePath(const DeviceHarness& h) { return h.home() + "/Library/Application Support/Penwick.sqlite"; }

// Keeps the lines that begin with the error prefix; a line that merely contains it further on is
// dropped. Callers pass the whole console, so errors from earlier steps count too.
std::vector<std::string> unresolved(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind("Unresolved error ", 0) == 0) out.push_back(l);
  return out;
}

// Launching alone must not create the file; the first background does. A second background has to
// reuse the same container, and on OS 12, where no scene exists, backgrounding creates no file at
// all.
TEST_F(EditorTest, TheStoreIsCreatedOnTheFirstBackgroundOfASceneOnly) {
  launch({.os = "17"});
  EXPECT_FALSE(std::filesystem::exists(storePath(h())));
  ASSERT_TRUE(h().background());
  EXPECT_TRUE(std::filesystem::exists(storePath(h())));
  auto delegate = std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
  // Held for comparison: the check after the second background is on identity, so a container
  // built anew would fail it.
  const auto container = delegate->persistentContainer();
  ASSERT_TRUE(h().activate());
  ASSERT_TRUE(h().background());
  EXPECT_EQ(delegate->persistentContainer(), container);
  EXPECT_FALSE(container->viewContext()->hasChanges());
  EXPECT_TRUE(unresolved(h().console()).empty());
  h_.reset();

  launch({.os = "12"});
  ASSERT_TRUE(h().background());
  // The path is worked out again from the second device's home, not the first one's.
  EXPECT_FALSE(std::filesystem::exists(storePath(h())));
}

// The failure is switched on after the launch but before the first background, because that is
// when the store is loaded.
TEST_F(EditorTest, AStoreThatFailsToLoadIsReportedAndTheAppGoesOn) {
  launch({.os = "17"});
  // Starts from the current settings so that only the one flag changes.
  ServiceSettings settings = serviceSettings();
  settings.storeFailLoad = true;
  setServiceSettings(settings);
  ASSERT_TRUE(h().background());
  const auto lines = unresolved(h().console());
  ASSERT_EQ(lines.size(), 1u);
  // Matches the start of the line only; the rest holds a path that depends on the device's home,
  // so the two checks below look for fragments.
  EXPECT_EQ(lines[0].rfind("Unresolved error Error Domain=NSCocoaErrorDomain Code=256 ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(", [\"NSFilePath\": \""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"NSSQLiteErrorDomain\": 14"), std::string::npos) << lines[0];
  // The app is still running: it comes back and takes typing.
  ASSERT_TRUE(h().activate());
  // Typing needs a working editor on top, so this shows more than that the process survived.
  typeInDocument("still here");
  EXPECT_EQ(documentText(), "still here");
}

TEST_F(EditorTest, AFailedSaveIsReportedAndTheChangesStayPending) {
  launch({.os = "17"});
  auto delegate = std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
  const auto& context = delegate->persistentContainer()->viewContext();
  // Gives the coming save something to write, and so something to fail on.
  context->notePendingChange();
  ServiceSettings settings = serviceSettings();
  settings.storeFailSave = true;
  setServiceSettings(settings);
  ASSERT_TRUE(h().background());
  const auto lines = unresolved(h().console());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Unresolved error Error Domain=NSCocoaErrorDomain Code=134030 ", 0), 0u) << lines[0];
  // The failed save must not discard the change, or the retry below would have nothing left to
  // write.
  EXPECT_TRUE(context->hasChanges());

  // Once saving works again the next background writes them.
  setServiceSettings(ServiceSettings{});
  // The app has to become active first, so that going to the background happens a second time.
  ASSERT_TRUE(h().activate());
  ASSERT_TRUE(h().background());
  EXPECT_FALSE(context->hasChanges());
  // The console was not cleared, so the one line is still the first failure and the second save
  // added none.
  EXPECT_EQ(unresolved(h().console()).size(), 1u);
}

// The penwick program as the README starts it: the process entry's delegate
// shows the editor, and typing, Undo and Redo write their console lines.
TEST(PenwickProgram, ShowsTheEditorAndLogsUndoAndRedo) {
  // This test has no fixture, so the resets that SetUp and TearDown would do are made by hand on
  // both sides of the run.
  resetSharedEditorState();
  TempContainer home;
  // "ab" is typed as one change, so a single Undo takes it back and a single Redo restores it.
  const ProgramRun run = runDeviceProgram({"--home", home.home()}, "AppDelegate",
                                          "focus TextEditorView\ntype \"ab\"\ntap UndoBt\ntap RedoBt\nscreen\n");
  resetSharedEditorState();
  EXPECT_EQ(run.status, 0) << run.err;
  // The log writes ":-" before a value, so ":-1" is 1, not minus one. Undo moves textHistorycount
  // from 2 to 1 and Redo returns it to 2, while TextHistory.count stays 2. Each part is searched
  // for on its own, so the order between parts is not checked.
  for (const char* part : {"| Date Time Month:-", "| UndoCall\n| TextHistory.count:-2\n| textHistorycount:-1\n",
                           "| RedoCall\n| TextHistory.count:-2\n| textHistorycount:-2\n",
                           "  TextEditViewController screen\n", "TextEditorView textview \"ab\" editing"}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  }
}

// Calls the delegate method directly, without launching an app. Only the session is real; the
// application and the options are null, and the configuration's role must equal the one the
// session was given.
TEST(AppDelegateTypes, TheSceneConfigurationIsTheDefaultOne) {
  AppDelegate delegate;
  UISceneSession session(UIWindowSceneSessionRoleApplication);
  auto configuration = delegate.application_configurationForConnectingSceneSession_options_(nullptr, &session, nullptr);
  ASSERT_NE(configuration, nullptr);
  EXPECT_EQ(configuration->name(), "Default Configuration");
  EXPECT_EQ(configuration->role(), UIWindowSceneSessionRoleApplication);
}

}  // namespace
}  // namespace pw::test
