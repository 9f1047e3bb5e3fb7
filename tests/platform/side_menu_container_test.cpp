// The side-menu container: where each presentation style puts the menu and
// the root, the menu's appearance on each opening, the cover that closes it,
// the lookup from an enclosed screen, and the storyboard relationships.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SideMenu/SideMenuController.h"
#include "platform/UIKit/UINavigationController.h"
#include "platform/UIKit/UIWindow.h"
#include "platform/UIKit/UserInput.h"
#include "tests/support/ui_screens_fixture.h"

namespace {

// Records the menu's hooks in the order they arrive, viewDidLoad included, so a test can see how
// often the view is built as well as when it comes and goes.
class MenuScreen : public UIViewController {
 public:
  std::vector<std::string> log;
  void viewDidLoad() override { log.push_back("load"); }
  void viewWillAppear_(bool) override { log.push_back("willAppear"); }
  void viewDidAppear_(bool) override { log.push_back("didAppear"); }
  void viewWillDisappear_(bool) override { log.push_back("willDisappear"); }
  void viewDidDisappear_(bool) override { log.push_back("didDisappear"); }
};

class SideMenuContainer : public pw::testing::UIScreensTest {
 protected:
  // Builds a whole new tree on every call and overwrites the members, so one test can call it once
  // per style. Both children and the style are in place before the window takes the container, and
  // runTurns() then lets queued work finish so that a test starts from a settled, closed menu.
  void show(SideMenuPresentationStyle style = SideMenuPresentationStyle::slideAbove) {
    screen = std::make_shared<UIViewController>();
    nav = UINavigationController::withRootViewController(screen);
    menu = std::make_shared<MenuScreen>();
    container = std::make_shared<SideMenuController>();
    container->setRootViewController(nav);
    container->setLeftViewController(menu);
    container->setLeftViewPresentationStyle(style);
    window = std::make_shared<UIWindow>();
    window->setRootViewController(container);
    window->makeKeyAndVisible();
    runTurns();
  }
  Ref<UIViewController> screen;
  Ref<UINavigationController> nav;
  Ref<MenuScreen> menu;
  Ref<SideMenuController> container;
  Ref<UIWindow> window;
};

TEST_F(SideMenuContainer, EachStylePlacesTheMenuAndTheRoot) {
  struct Case {
    SideMenuPresentationStyle style;
    CGFloat rootX;   // where the root's view goes while the menu is open
    bool menuOnTop;  // the menu's view above the root's
  };
  const Case cases[] = {
      {SideMenuPresentationStyle::slideBelow, 280, false},
      {SideMenuPresentationStyle::slideBeside, 280, true},
      {SideMenuPresentationStyle::slideAbove, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    show(c.style);
    EXPECT_FALSE(menu->isViewLoaded());
    container->showLeftView(false);
    ASSERT_TRUE(container->isLeftViewShowing());
    auto host = container->view();
    const auto& subviews = host->subviews();
    // Position among the container's subviews, which run from back to front, so a greater index
    // lies on top. A view that is not in the list gets subviews.size().
    auto at = [&](const Ref<UIView>& v) { return std::find(subviews.begin(), subviews.end(), v) - subviews.begin(); };
    // The menu is 280 wide. slideBelow and slideBeside push the root right by that width to x =
    // 280; slideAbove leaves it at 0 and lays the menu over it.
    EXPECT_EQ(nav->view()->frame().origin.x, c.rootX);
    EXPECT_EQ(menu->view()->frame(), (CGRect{{0, 0}, {280, 844}}));
    EXPECT_EQ(at(menu->view()) > at(nav->view()), c.menuOnTop);
    // The cover lies over the root and takes its touches.
    EXPECT_GT(at(container->coverView()), at(nav->view()));
    // tap() gives back nullopt when the touch gets through, so a value here means the root could
    // not be reached.
    EXPECT_NE(pw::UserInput::tap(nav->view()), std::nullopt);
    container->hideLeftView(false);
    EXPECT_EQ(nav->view()->frame(), host->bounds());
    EXPECT_EQ(menu->view()->superview(), nullptr);
    EXPECT_EQ(container->coverView(), nullptr);
  }
}

TEST_F(SideMenuContainer, TheMenuAppearsOnEachOpeningAndTheCoverClosesIt) {
  show();
  int completions = 0;
  container->showLeftView(true, [&] { ++completions; });
  container->showLeftView(true, [&] { ++completions; });  // already open: nothing
  runTurns();
  // No turn ran between the two calls, so the menu counts as open from the first call, not from
  // the end of its animation, and the second call's completion is never run.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(menu->log, (std::vector<std::string>{"load", "willAppear", "didAppear"}));
  auto cover = container->coverView();
  ASSERT_NE(cover, nullptr);
  // show() defaults to slideAbove, where the menu takes x from 0 to 280; at 370 the touch meets
  // the cover instead.
  EXPECT_EQ(pw::UserInput::tapAt(cover, {370, 400}), std::nullopt);  // right of the menu
  runTurns();
  EXPECT_FALSE(container->isLeftViewShowing());
  container->showLeftView(false);
  // The log has one "load" for two openings: closing keeps the menu's view. The unanimated opening
  // delivers willAppear and didAppear before it returns, as no turn runs before this check.
  EXPECT_EQ(menu->log, (std::vector<std::string>{"load", "willAppear", "didAppear", "willDisappear", "didDisappear",
                                                 "willAppear", "didAppear"}));
}

TEST_F(SideMenuContainer, ScreensFindTheContainerThatEnclosesThem) {
  show();
  EXPECT_EQ(SideMenuController::enclosing(*screen), container);
  EXPECT_EQ(SideMenuController::enclosing(*menu), container);
  EXPECT_EQ(SideMenuController::enclosing(*container), container);
  EXPECT_EQ(SideMenuController::enclosing(*std::make_shared<UIViewController>()), nullptr);
  EXPECT_EQ(SideMenuController::enclosing(UIViewController()), nullptr);  // not shared: no parents
  // Raw styles outside 0...2 are ignored; a new root replaces the old one.
  container->setLeftViewPresentationStyleRaw(7);
  EXPECT_EQ(container->leftViewPresentationStyle(), SideMenuPresentationStyle::slideAbove);
  container->setLeftViewPresentationStyleRaw(0);
  EXPECT_EQ(container->leftViewPresentationStyle(), SideMenuPresentationStyle::slideBelow);
  auto other = std::make_shared<UIViewController>();
  container->setRootViewController(other);
  // nav and screen are still alive through the fixture's members; the lookup fails because
  // replacing the root cut nav's link to the container.
  EXPECT_EQ(SideMenuController::enclosing(*screen), nullptr);
  EXPECT_EQ(other->view()->superview(), container->view());
  EXPECT_EQ(nav->view()->superview(), nullptr);
}

TEST_F(SideMenuContainer, TheStoryboardSetsTheRootAndTheLeftScreen) {
  const std::string xml = R"(<storyboard initialScene="side">
    <scene id="side" class="SideMenuController">
      <relationship kind="rootViewController" destination="nav"/>
      <relationship kind="leftViewController" destination="menu"/>
    </scene>
    <scene id="nav" class="UINavigationController">
      <relationship kind="rootViewController" destination="first"/>
    </scene>
    <scene id="first" class="UIViewController"/>
    <scene id="menu" class="UIViewController"/>
  </storyboard>)";
  auto sb = UIStoryboard::storyboardWithXML(xml);
  ASSERT_NE(sb, nullptr);
  auto side = std::dynamic_pointer_cast<SideMenuController>(sb->instantiateInitialViewController());
  ASSERT_NE(side, nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<UINavigationController>(side->rootViewController()), nullptr);
  ASSERT_NE(side->leftViewController(), nullptr);
  // The children stand in the order root, then left screen. Both destinations are scenes declared
  // later in the XML, so a relationship may point forward.
  EXPECT_EQ(side->childViewControllers(),
            (std::vector<Ref<UIViewController>>{side->rootViewController(), side->leftViewController()}));
}

}  // namespace
