// The navigation frame: the side-menu container at the window's root, the
// menu buttons that open its menu, the menu's five rows (fresh editor, fresh
// library, developer page, review page, sharing the app's page), the
// root-stack replacement, and the status-bar style of the root screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/MyCreationViewController.h"
#include "app/RootNavigationViewController.h"
#include "app/SideMainViewViewController.h"
#include "app/SideMenuViewController.h"
#include "platform/Foundation/NSNotificationCenter.h"
#include "platform/UIKit/UIActivityViewController.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIWindow.h"
#include "tests/app/EditorTestSupport.h"

namespace pw::test {
namespace {

// Fixture for the menu tests. Its accessors start from the key window on each call instead of
// storing screens, so they still find the right objects after a test drops the harness and
// launches again. The three links are static members that outlive a launch, which is why the
// fixture saves and restores them.
class SideMenu : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The order counts: TearDown puts the links back by index, 0 for the store page, 1 for the
    // review page, 2 for the developer page.
    links_ = {SideMenuViewController::appStorePageLink, SideMenuViewController::appReviewPageLink,
              SideMenuViewController::developerPageLink};
  }
  // Undoes what tests change in process-wide state, so that a link or scheme set by one test does
  // not reach the next. It also runs when an ASSERT has cut the test body short.
  void TearDown() override {
    SideMenuViewController::appStorePageLink = links_[0];
    SideMenuViewController::appReviewPageLink = links_[1];
    SideMenuViewController::developerPageLink = links_[2];
    pw::Application::setOpenableSchemes({"http", "https", "itms-apps"});
    EditorTest::TearDown();
  }

  // Null when the window's root is of another class. navigation() and menu() dereference the
  // result unchecked, so the first test asserts on it before using them.
  Ref<SideMainViewViewController> container() const {
    return std::dynamic_pointer_cast<SideMainViewViewController>(UIWindow::keyWindow()->rootViewController());
  }
  Ref<RootNavigationViewController> navigation() const {
    return std::dynamic_pointer_cast<RootNavigationViewController>(container()->rootViewController());
  }
  Ref<SideMenuViewController> menu() const {
    return std::dynamic_pointer_cast<SideMenuViewController>(container()->leftViewController());
  }

  // Opens the menu with the top screen's menu button.
  void openMenu() {
    // A failed ASSERT in here leaves this helper, not the test that called it; the calling test
    // then runs on with its own checks.
    ASSERT_TRUE(h().tap(Target::title("Menu")));
    ASSERT_TRUE(container()->isLeftViewShowing());
    ASSERT_EQ(h().top(), menu());
  }

  // Pushes a library as the editor does after a save.
  Ref<MyCreationViewController> pushLibrary() {
    auto library =
        UIStoryboard::storyboardWithName(u"Main")->instantiateViewControllerWithIdentifier<MyCreationViewController>(
            u"MyCreationViewController");
    navigation()->pushViewController(library, true);
    h().wait(0);
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void and this
    // one returns the library.
    EXPECT_EQ(h().top(), library);
    return library;
  }

  // Values found before the test, in the order store, review, developer.
  std::vector<NSString> links_;
};

TEST_F(SideMenu, TheWindowStartsInTheContainerWithTheMenuClosed) {
  launch();
  ASSERT_NE(container(), nullptr);
  ASSERT_NE(navigation(), nullptr);
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(container()->leftViewPresentationStyle(), SideMenuPresentationStyle::slideAbove);
  EXPECT_FALSE(container()->isLeftViewShowing());
  // The menu's view is not loaded at launch but by the first opening; the next test relies on this
  // when it counts what loading posts.
  EXPECT_FALSE(menu()->isViewLoaded());
  EXPECT_EQ(navigation()->viewControllers(), std::vector<Ref<UIViewController>>{editor()});
}

TEST_F(SideMenu, TheEditorsMenuButtonEndsEditingAndOpensTheMenu) {
  launch();
  int posted = 0;
  auto token = std::make_shared<int>(0);
  // The handler ignores the observer object and the notification and counts in the local variable,
  // so the value is the number of posts since launch.
  NSNotificationCenter::defaultCenter().addObserver<int>(token, "TableViewCellSelected", nullptr,
                                                         [&posted](int&, const NSNotification&) { ++posted; });
  ASSERT_TRUE(h().focus("TextEditorView"));
  // Kept to show later that closing the menu uncovers the same editor and not a new one.
  const auto first = editor();
  // Drops the records made by the launch and by taking focus, so the search below sees what
  // opening the menu started.
  pw::clearAnimationRecords();
  openMenu();
  EXPECT_FALSE(first->TextEditorView->isFirstResponder());
  EXPECT_EQ(posted, 1);
  // Opened animated, over the container's duration (the keyboard's own
  // animation goes down at the same time).
  const auto& records = pw::animationRecords();
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [this](const pw::AnimationRecord& r) {
    return r.kind == pw::AnimationRecord::Kind::animate && r.animated &&
           r.duration == container()->leftViewAnimationDuration();
  }));

  // Five rows, each with its title, its image asset and no highlight.
  const char* const names[] = {"Note Edit", "My Creation", "More App", "Rate Us", "Share App"};
  // The asset names do not follow the titles: "Note Edit" uses "NoteEdit" and "Rate Us" uses
  // "Rateus", while "My Creation" is the same in both. Hence two arrays, matched by row index.
  const char* const images[] = {"NoteEdit", "My Creation", "MoreApp", "Rateus", "Share App"};
  auto table = menu()->FeatureTableview.get();
  ASSERT_EQ(table->numberOfRowsInSection(0), 5);
  for (NSInteger row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    auto cell = std::dynamic_pointer_cast<SideMenuTableViewCell>(table->cellForRowAtIndexPath({0, row}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(pw::toUTF8(cell->FeatureName->text().value_or(u"")), names[row]);
    EXPECT_EQ(cell->FeatureImage->image(), UIImage::imageNamed(pw::fromUTF8(images[row])));
    // The comparison above would also hold if both sides were null, so a missing asset is caught
    // here.
    EXPECT_NE(cell->FeatureImage->image(), nullptr);
    ASSERT_NE(cell->selectedBackgroundView(), nullptr);
    // A clear selected background is what keeps a selected row from showing a highlight.
    EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor(), UIColor::clearColor());
  }
  // The menu covers the editor, which takes no touches until it closes; a
  // tap on the cover closes it.
  EXPECT_FALSE(h().tap(Target::title("Menu")));
  auto cover = container()->coverView();
  ASSERT_NE(cover, nullptr);
  // The menu comes in from the left, so the tap lands 20 points inside the right edge, on the
  // cover and not on a row.
  EXPECT_EQ(pw::UserInput::tapAt(cover, {cover->bounds().width() - 20, 400}), std::nullopt);
  ASSERT_TRUE(h().wait(0));
  EXPECT_FALSE(container()->isLeftViewShowing());
  EXPECT_EQ(h().top(), first);
  // Opening it again posts nothing more: the menu loads once.
  openMenu();
  EXPECT_EQ(posted, 1);
}

TEST_F(SideMenu, NoteEditReplacesTheWholeStackWithOneFreshEditor) {
  launch();
  // Holding the reference keeps the old editor alive, so a new one cannot be given its address and
  // the pointer comparison below is reliable.
  const auto first = editor();
  const auto library = pushLibrary();
  // Two screens must be there first, or the test would not show that the library is removed along
  // with the editor.
  ASSERT_EQ(navigation()->viewControllers().size(), 2u);
  openMenu();  // the library's menu button
  // Cleared after the menu is open, so its opening animation is not among the records checked
  // below.
  pw::clearAnimationRecords();
  ASSERT_TRUE(h().row("FeatureTableview", 0));
  const auto fresh = h().top<TextEditViewController>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
  EXPECT_EQ(navigation()->viewControllers(), std::vector<Ref<UIViewController>>{fresh});
  EXPECT_FALSE(container()->isLeftViewShowing());
  // The stack's transition: the container's duration, begin from the current
  // state, no animation block and no completion.
  bool transitioned = false;
  // Records of other kinds, such as the menu closing, are passed over. The flag makes the test
  // fail if no transition was recorded, as the loop alone would then check nothing.
  for (const auto& r : pw::animationRecords()) {
    if (r.kind != pw::AnimationRecord::Kind::transition) continue;
    transitioned = true;
    EXPECT_EQ(r.view.lock(), navigation()->view());
    EXPECT_DOUBLE_EQ(r.duration, container()->leftViewAnimationDuration());
    EXPECT_EQ(r.options, UIViewAnimationOptionBeginFromCurrentState);
    EXPECT_FALSE(r.hasAnimations);
    EXPECT_FALSE(r.hasCompletion);
  }
  EXPECT_TRUE(transitioned);
}

TEST_F(SideMenu, MyCreationPutsANewLibraryInPlaceThatListsDocumentsAgain) {
  launch();
  const auto before = pushLibrary();
  EXPECT_TRUE(before->fileList.empty());
  // The unnamed stream closes at the end of the statement, so the file is complete before the new
  // library lists the folder. The old library loaded its list earlier, when it was empty.
  std::ofstream(h().documentsPath() + "/Later.txt") << "x";
  openMenu();
  ASSERT_TRUE(h().row("FeatureTableview", 1));
  const auto after = h().top<MyCreationViewController>();
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(navigation()->viewControllers(), std::vector<Ref<UIViewController>>{after});
  ASSERT_EQ(after->fileList.size(), 1u);
  EXPECT_EQ(after->fileList[0].name, u"Later.txt");
  EXPECT_FALSE(container()->isLeftViewShowing());
}

TEST_F(SideMenu, AReplacementThatFindsNoScreenOfTheClassChangesNothing) {
  launch();
  const auto first = editor();
  // An unknown identifier, and one whose screen is of another class.
  for (const char16_t* identifier : {u"NoSuchScreen", u"MyCreationViewController"}) {
    EXPECT_EQ(RootNavigationViewController::replaceRootStack<TextEditViewController>(*first, identifier, 0), nullptr);
    EXPECT_EQ(navigation()->viewControllers(), std::vector<Ref<UIViewController>>{first});
  }
  // A screen without a storyboard, or outside the container, replaces nothing.
  auto loose = std::make_shared<SideMenuViewController>();
  EXPECT_EQ(
      RootNavigationViewController::replaceRootStack<TextEditViewController>(*loose, u"TextEditViewController", 0),
      nullptr);
  auto outside =
      UIStoryboard::storyboardWithName(u"Main")->instantiateViewControllerWithIdentifier<TextEditViewController>(
          u"TextEditViewController");
  EXPECT_EQ(
      RootNavigationViewController::replaceRootStack<TextEditViewController>(*outside, u"TextEditViewController", 0),
      nullptr);
  EXPECT_EQ(navigation()->viewControllers(), std::vector<Ref<UIViewController>>{first});
}

TEST_F(SideMenu, StoreRowsOpenTheirLinkOrLogAndCloseOnlyAfterRateUs) {
  struct Case {
    NSInteger row;
    const char* link;  // the row's setting
    bool openable;     // the device can open https
    bool opened;
    bool staysOpen;
  };
  // A link opens when it is valid and the device can open its scheme. The https review link with
  // no openable schemes logs instead, as does "not a link" with https allowed. Whether the menu
  // stays depends on the row alone: row 2 keeps it open and row 3 closes it, opened or not.
  const Case cases[] = {
      {2, "https://example.com/developer", true, true, true},
      {2, "https://example.com/developer", false, false, true},
      {2, "", true, false, true},
      {3, "https://example.com/review", true, true, false},
      {3, "https://example.com/review", false, false, false},
      {3, "not a link", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + c.link + (c.openable ? " openable" : ""));
    // Every case gets a newly launched app, so a menu left open by a row 2 case does not carry
    // over.
    resetSharedEditorState();
    launch();
    (c.row == 2 ? SideMenuViewController::developerPageLink : SideMenuViewController::appReviewPageLink) =
        pw::fromUTF8(c.link);
    pw::Application::setOpenableSchemes(c.openable ? std::set<std::string>{"https"} : std::set<std::string>{});
    openMenu();
    // Both logs are compared whole below, so lines from the launch and from opening the menu must
    // go first.
    h().clearConsole();
    h().clearEvents();
    ASSERT_TRUE(h().row("FeatureTableview", c.row));
    if (c.opened) {
      EXPECT_EQ(h().events(), std::vector<std::string>{std::string("opened ") + c.link});
      EXPECT_TRUE(h().console().empty());
    } else {
      EXPECT_TRUE(h().events().empty());
      EXPECT_EQ(h().console(), std::vector<std::string>{"Can not open"});
    }
    EXPECT_EQ(container()->isLeftViewShowing(), c.staysOpen);
    // Ends this app before the next round launches another.
    h_.reset();
  }
}

TEST_F(SideMenu, ShareAppSharesTheStorePageFromTheMenuWhichStaysOpen) {
  for (const char* device : {"phone", "pad"}) {
    SCOPED_TRACE(device);
    resetSharedEditorState();
    launch({.device = device});
    openMenu();
    ASSERT_TRUE(h().row("FeatureTableview", 4));
    auto sheet = std::dynamic_pointer_cast<UIActivityViewController>(container()->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->activityItems().size(), 1u);
    EXPECT_EQ(std::get<NSURL>(sheet->activityItems()[0]).absoluteString(),
              pw::toUTF8(SideMenuViewController::appStorePageLink));
    EXPECT_TRUE(sheet->applicationActivities().empty());
    // Only the pad shows the sheet in a popover, which needs an anchor: the menu's view, with no
    // source rectangle set. On the phone there is no popover controller at all.
    if (std::string(device) == "pad") {
      ASSERT_NE(sheet->popoverPresentationController(), nullptr);
      EXPECT_EQ(sheet->popoverPresentationController()->sourceView(), menu()->view());
      EXPECT_FALSE(sheet->popoverPresentationController()->sourceRect);
    } else {
      EXPECT_EQ(sheet->popoverPresentationController(), nullptr);
    }
    EXPECT_TRUE(container()->isLeftViewShowing());
    // Closes the sheet while the app is still running, before the harness is dropped.
    ASSERT_TRUE(h().tap(Target::title("Cancel")));
    h_.reset();
  }
  // An invalid link shares nothing.
  resetSharedEditorState();
  launch();
  SideMenuViewController::appStorePageLink = u"";
  openMenu();
  h().clearConsole();
  ASSERT_TRUE(h().row("FeatureTableview", 4));
  EXPECT_EQ(container()->presentedViewController(), nullptr);
  EXPECT_TRUE(h().events().empty());
  // Unlike the two link rows, which log "Can not open", this row stays silent.
  EXPECT_TRUE(h().console().empty());
}

TEST_F(SideMenu, TheRootScreensShowDarkContentFromOs13) {
  for (const char* os : {"12.4", "13", "17"}) {
    SCOPED_TRACE(os);
    resetSharedEditorState();
    launch({.os = os});
    // 13 is the boundary itself and 12.4 lies just below it. The std::string makes this a
    // comparison of text and not of pointers.
    const auto expected = std::string(os) == "12.4" ? UIStatusBarStyle::defaultStyle : UIStatusBarStyle::darkContent;
    EXPECT_EQ(navigation()->preferredStatusBarStyle(), expected);
    EXPECT_EQ(menu()->preferredStatusBarStyle(), expected);
    openMenu();
    // Opening the menu asks for the status bar's style again, once.
    EXPECT_EQ(menu()->statusBarAppearanceUpdates(), 1);
    h_.reset();
  }
}

TEST_F(SideMenu, TheStoryboardStylesTheMenuThroughItsViewProperties) {
  launch();
  // The first opening loads the view, and the storyboard's values are read from it afterwards.
  openMenu();
  auto v = menu()->view();
  EXPECT_FLOAT_EQ(v->shadowOpacity(), 0.2f);
  // Four points to the right and none down, so the shadow falls on the screen beside the menu.
  EXPECT_EQ(v->shadowOffset(), (CGSize{4, 0}));
  // The radius is read from the layer, the other shadow values through the view's own properties.
  EXPECT_EQ(v->layer()->shadowRadius(), 8);
  EXPECT_EQ(v->shadowColor(), UIColor::colorWithWhite(0, 1));
}

}  // namespace
}  // namespace pw::test
