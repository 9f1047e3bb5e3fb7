/*
 * Checks the order in which view controllers load, appear, disappear and are freed, by having a
 * recording subclass append its lifecycle events to one static log. A typical test puts a
 * navigation controller in a visible window, changes the stack or presents a screen, calls
 * runTurns() so the deferred work happens, and compares the log with an exact ordered list. The
 * log is shared by every recording screen, so a scenario must start with it empty; SetUp(),
 * showNavigation() and takeLog() take care of that. Other tests compare console lines for refused
 * presentations, printed object names and touch targets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Foundation/Console.h"
#include "platform/UIKit/UINavigationController.h"
#include "platform/UIKit/UIScreen.h"
#include "platform/UIKit/UIViewController.h"
#include "tests/support/ui_screens_fixture.h"

// A screen that writes its lifecycle into a shared log as "<name>.<event>".
class LoggingViewController : public UIViewController {
 public:
  // Returned by reference so that the overrides can append to it and the fixture can clear it;
  // being static, it outlives the screens that wrote to it.
  static std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
  }
  std::string name = "?";
  void viewDidLoad() override { log().push_back(name + ".viewDidLoad"); }
  void viewWillAppear_(bool) override { log().push_back(name + ".viewWillAppear"); }
  void viewDidAppear_(bool) override { log().push_back(name + ".viewDidAppear"); }
  void viewWillDisappear_(bool) override { log().push_back(name + ".viewWillDisappear"); }
  void viewDidDisappear_(bool) override { log().push_back(name + ".viewDidDisappear"); }
};
PW_REGISTER_CLASS(LoggingViewController, UIViewController, c) {}

namespace {

using Log = std::vector<std::string>;

// Naming the screen after construction is early enough, because the view loads lazily and the
// first entry, viewDidLoad, comes later.
Ref<LoggingViewController> screen(const std::string& name) {
  auto vc = std::make_shared<LoggingViewController>();
  vc->name = name;
  return vc;
}

class ControllersTest : public pw::testing::UIScreensTest {
 protected:
  // The static log survives from one test to the next, so it is emptied here. Table-driven tests
  // also call this by hand for each row.
  void SetUp() override {
    UIScreensTest::SetUp();
    LoggingViewController::log().clear();
  }
  // A visible window whose root is a navigation controller showing A.
  void showNavigation() {
    a = screen("A");
    nav = UINavigationController::withRootViewController(a);
    window = std::make_shared<UIWindow>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    // A's viewDidAppear arrives only when the turn ends. Clearing the log without running the turn
    // first would let that entry turn up in the test's own expectations.
    runTurns();
    LoggingViewController::log().clear();
  }
  // Copies and then clears, so each call returns only the events since the previous one.
  Log takeLog() {
    Log out = LoggingViewController::log();
    LoggingViewController::log().clear();
    return out;
  }
  // These are owning references: a test that checks whether A is freed has to reset this one
  // first.
  Ref<LoggingViewController> a;
  Ref<UINavigationController> nav;
  Ref<UIWindow> window;
};

TEST_F(ControllersTest, TheViewLoadsOnceOnFirstUse) {
  auto vc = screen("A");
  EXPECT_FALSE(vc->isViewLoaded());
  auto v = vc->view();
  EXPECT_TRUE(vc->isViewLoaded());
  EXPECT_EQ(vc->view(), v);
  // No window is involved here, so the view takes its size from the main screen.
  EXPECT_EQ(v->frame(), UIScreen::mainScreen()->bounds());
  EXPECT_EQ(v->nextResponder(), vc);
  EXPECT_EQ(takeLog(), (Log{"A.viewDidLoad"}));
}

TEST_F(ControllersTest, TheWindowsRootLoadsWhenShownAndAppearsAtTheEndOfTheTurn) {
  a = screen("A");
  nav = UINavigationController::withRootViewController(a);
  window = std::make_shared<UIWindow>();
  window->setRootViewController(nav);
  EXPECT_FALSE(a->isViewLoaded());
  // Setting the root loads nothing; showing the window loads A and sends viewWillAppear before
  // this call returns. Only viewDidAppear waits for the turn.
  window->makeKeyAndVisible();
  EXPECT_EQ(takeLog(), (Log{"A.viewDidLoad", "A.viewWillAppear"}));
  runTurns();
  EXPECT_EQ(takeLog(), (Log{"A.viewDidAppear"}));
  EXPECT_TRUE(a->view()->isDescendantOfView(window.get()));
  EXPECT_EQ(a->navigationController(), nav);
  EXPECT_EQ(a->parentViewController(), nav);
}

TEST_F(ControllersTest, APushedScreenLoadsAtTheLayoutPassAfterTheCallerHasRun) {
  showNavigation();
  auto b = screen("B");
  nav->pushViewController(b, true);
  // The stack changes at once; the new screen has not loaded yet.
  EXPECT_EQ(nav->topViewController(), b);
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  EXPECT_FALSE(b->isViewLoaded());
  EXPECT_TRUE(takeLog().empty());
  runTurns();
  // B loads before A hears that it is leaving. After that the outgoing screen comes first in both
  // the "will" pair and the "did" pair.
  EXPECT_EQ(takeLog(),
            (Log{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear", "B.viewDidAppear"}));
  EXPECT_TRUE(b->view()->isDescendantOfView(window.get()));
  EXPECT_FALSE(a->view()->isDescendantOfView(window.get()));
}

TEST_F(ControllersTest, ReplacingTheStackDropsTheOldScreensAndLoadsOnlyTheFinalTop) {
  showNavigation();
  nav->pushViewController(screen("B"), false);
  runTurns();
  // B was passed as a temporary, so the test keeps no strong reference to it; A still has one in
  // the fixture, dropped on the next line. Otherwise oldA could not expire.
  Weak<UIViewController> oldA = a, oldB = nav->topViewController();
  a.reset();
  takeLog();

  auto c = screen("C"), d = screen("D");
  // Both stack changes fall in the same turn, ahead of the layout pass. C is on top only between
  // these two calls, so it never loads, and the transition runs straight from B, the last screen
  // shown, to D.
  nav->setViewControllers({c}, false);
  nav->pushViewController(d, false);
  EXPECT_EQ(nav->viewControllers(), (std::vector<Ref<UIViewController>>{c, d}));
  runTurns();
  EXPECT_EQ(takeLog(),
            (Log{"D.viewDidLoad", "B.viewWillDisappear", "D.viewWillAppear", "B.viewDidDisappear", "D.viewDidAppear"}));
  EXPECT_FALSE(c->isViewLoaded());
  EXPECT_TRUE(oldA.expired());
  EXPECT_TRUE(oldB.expired());
}

TEST_F(ControllersTest, AHiddenNavigationControllerChangesItsStackWithoutLoading) {
  // No window is created in this test, so even a full run of turns gives the pushed screen no
  // reason to load.
  nav = UINavigationController::withRootViewController(screen("A"));
  auto b = screen("B");
  nav->pushViewController(b, true);
  runTurns();
  EXPECT_FALSE(b->isViewLoaded());
  EXPECT_TRUE(takeLog().empty());
}

// One row of the dismissal test. presenterReappears says whether A gets viewWillAppear and
// viewDidAppear when P goes away; for the automatic style that depends on os.
struct PresentCase {
  const char* name;
  std::string os;
  UIModalPresentationStyle style;
  bool presenterReappears;
};

TEST_F(ControllersTest, DismissingAFullScreenPresentationMakesThePresenterAppearAgain) {
  const std::vector<PresentCase> cases = {
      {"full screen", "17.0", UIModalPresentationStyle::fullScreen, true},
      {"automatic on 17 is a sheet", "17.0", UIModalPresentationStyle::automatic, false},
      {"automatic on 12 is full screen", "12.4", UIModalPresentationStyle::automatic, true},
      {"over full screen", "17.0", UIModalPresentationStyle::overFullScreen, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest calls SetUp() once per test, not per row, so the loop resets the state itself. The
    // device profile is then set before any controller of the row is built.
    clean();
    SetUp();
    pw::setDeviceProfile(pw::DeviceProfile::phone().withSystemVersion(c.os));
    showNavigation();
    auto p = screen("P");
    p->setModalPresentationStyle(c.style);
    std::vector<std::string> order;
    a->presentViewController(p, true, [&] { order.push_back("presented"); });
    // The call was made on A, yet the containing navigation controller is recorded as the
    // presenter on both sides.
    EXPECT_EQ(nav->presentedViewController(), p);
    EXPECT_EQ(p->presentingViewController(), nav);
    EXPECT_FALSE(p->isViewLoaded());
    runTurns();
    EXPECT_EQ(order, std::vector<std::string>{"presented"});
    EXPECT_TRUE(p->view()->isDescendantOfView(window.get()));
    EXPECT_EQ(window->topPresentedViewController(), p);
    takeLog();

    // The completion also writes into the lifecycle log, which fixes its place relative to the
    // events: after the last "did" entry.
    p->dismissViewController(true, [&] {
      order.push_back("dismissed");
      LoggingViewController::log().push_back("completion");
    });
    runTurns();
    Log expected = {"P.viewWillDisappear", "P.viewDidDisappear", "completion"};
    if (c.presenterReappears) {
      expected = {"P.viewWillDisappear", "A.viewWillAppear", "P.viewDidDisappear", "A.viewDidAppear", "completion"};
    }
    EXPECT_EQ(takeLog(), expected);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_FALSE(p->view()->isDescendantOfView(window.get()));
  }
}

TEST_F(ControllersTest, RefusedPresentationsPrintThePlatformsLineAndChangeNothing) {
  // The first two differ only in whether a turn has run since P was presented; noWindow builds the
  // controllers without showing them.
  enum class Setup { presenting, presentingThisTurn, noWindow };
  struct Case {
    const char* name;
    std::string os;
    Setup setup;
    std::string expected;  // with {P} {Q} {N} {A} for the objects
  };
  // The lines are compared character by character, including the two spaces after {Q} in the busy
  // line for OS 12.
  const std::vector<Case> cases = {
      {"busy, OS 17", "17.0", Setup::presenting,
       "Attempt to present {Q} on {N} (from {A}) which is already presenting {P}."},
      {"busy, OS 12", "12.4", Setup::presenting,
       "Warning: Attempt to present {Q}  on {N} which is already presenting {P}"},
      {"in progress, OS 17", "17.0", Setup::presentingThisTurn,
       "Attempt to present {Q} on {N} (from {A}) while a presentation is in progress."},
      {"in progress, OS 12", "12.4", Setup::presentingThisTurn,
       "Warning: Attempt to present {Q} on {N} while a presentation is in progress!"},
      {"no window, OS 17", "17.0", Setup::noWindow,
       "Attempt to present {Q} on {N} (from {A}) whose view is not in the window hierarchy."},
      {"no window, OS 12", "12.4", Setup::noWindow,
       "Warning: Attempt to present {Q} on {N} whose view is not in the window hierarchy!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clean();
    SetUp();
    pw::setDeviceProfile(pw::DeviceProfile::phone().withSystemVersion(c.os));
    auto p = screen("P"), q = screen("Q");
    if (c.setup == Setup::noWindow) {
      a = screen("A");
      nav = UINavigationController::withRootViewController(a);
    } else {
      showNavigation();
      a->presentViewController(p, false);
      // Running the turn completes P's presentation. Without it P is still on its way, and the
      // refusal has a different text.
      if (c.setup == Setup::presenting) runTurns();
    }
    // Created after the setup, so that only the refused attempt is captured.
    pw::ConsoleCapture console;
    bool completed = false;
    a->presentViewController(q, false, [&] { completed = true; });
    runTurns();
    std::string expected = c.expected;
    // Object addresses are known only at run time, so they are filled in here. One replacement per
    // key is enough because no template repeats a placeholder, and absent ones, such as {A} in the
    // OS 12 lines, are skipped.
    for (auto [key, obj] : std::vector<std::pair<std::string, NSObject*>>{
             {"{P}", p.get()}, {"{Q}", q.get()}, {"{N}", nav.get()}, {"{A}", a.get()}}) {
      if (auto at = expected.find(key); at != std::string::npos) {
        expected.replace(at, key.size(), pw::printedObject(*obj));
      }
    }
    EXPECT_EQ(console.lines(), std::vector<std::string>{expected});
    EXPECT_FALSE(completed);
    EXPECT_FALSE(q->isViewLoaded());
    EXPECT_EQ(q->presentingViewController(), nullptr);
    if (c.setup != Setup::noWindow) {
      EXPECT_EQ(nav->presentedViewController(), p);
    }
  }
}

TEST_F(ControllersTest, ClassesPrintWithTheAppsModuleUnlessThePlatformOwnsThem) {
  auto app = screen("A");
  auto platform = std::make_shared<UIViewController>();
  const std::string a1 = pw::printedObject(*app), p1 = pw::printedObject(*platform);
  // rfind with position 0 is a starts-with test; the address after "0x" varies between runs, so
  // only the prefix and the closing bracket are checked.
  EXPECT_EQ(a1.rfind("<Penwick.LoggingViewController: 0x", 0), 0u) << a1;
  EXPECT_EQ(p1.rfind("<UIViewController: 0x", 0), 0u) << p1;
  EXPECT_EQ(a1.back(), '>');
}

TEST_F(ControllersTest, APresentedScreenCoversTheOnesBelowForTouches) {
  showNavigation();
  // The button covers 10 to 60 on both axes, so the touch at (20, 20) would land on it if P's view
  // were not above. The over-full-screen style leaves A's view in place underneath, which makes
  // stacking order decide the result.
  auto button = std::make_shared<UIView>(CGRectMake(10, 10, 50, 50));
  a->view()->addSubview(button);
  auto p = screen("P");
  p->setModalPresentationStyle(UIModalPresentationStyle::overFullScreen);
  a->presentViewController(p, false);
  runTurns();
  EXPECT_EQ(window->hitTest({20, 20}), p->view());
}

TEST_F(ControllersTest, AScreenIsFreedWhenNothingHoldsIt) {
  showNavigation();
  Weak<UIViewController> weakA = a;
  a.reset();
  nav->setViewControllers({screen("B")}, false);
  // A is still the displayed screen until the turn carries out the change, so expiry is checked
  // afterwards.
  runTurns();
  EXPECT_TRUE(weakA.expired());
}

}  // namespace
