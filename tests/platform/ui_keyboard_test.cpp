/*
 * Drives focus changes on a text view and a text field and checks the keyboard notifications that
 * follow. An observer subscribed to six notification names appends what it receives to one list,
 * so the order across names can be compared with kShow or kHide. A test calls build() to put the
 * inputs in the key window, changes the first responder, then reads the list. Showing posts at
 * once, while hiding posts only when runTurns() runs, so a hide has to be read after that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UITextView.h"
#include "tests/support/ui_screens_fixture.h"

namespace {

struct Observer {
  std::vector<NSNotification> seen;
};

class KeyboardTest : public pw::testing::UIScreensTest {
 protected:
  void SetUp() override {
    UIScreensTest::SetUp();
    observer = std::make_shared<Observer>();
    for (const auto& name :
         {UIKeyboardWillChangeFrameNotification, UIKeyboardWillShowNotification, UIKeyboardWillHideNotification,
          UIKeyboardDidChangeFrameNotification, UIKeyboardDidShowNotification, UIKeyboardDidHideNotification}) {
      // The callback receives the observer as an argument and captures nothing, so it does not
      // depend on the fixture's member, which a later SetUp() replaces.
      NSNotificationCenter::defaultCenter().addObserver<Observer>(
          observer, name, nullptr, [](Observer& o, const NSNotification& n) { o.seen.push_back(n); });
    }
  }
  // Called by each test and not by SetUp(), which lets a test set the device profile before the
  // window is fetched and the inputs are added.
  void build() {
    window = keyWindow();
    textView = std::make_shared<UITextView>(CGRectMake(0, 0, 200, 200));
    field = std::make_shared<UITextField>(CGRectMake(0, 220, 200, 40));
    window->addSubview(textView);
    window->addSubview(field);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& n : observer->seen) out.push_back(n.name);
    return out;
  }
  std::shared_ptr<Observer> observer;
  Ref<UIWindow> window;
  Ref<UITextView> textView;
  Ref<UITextField> field;
};

// The tests index into this order: entries 0 and 1 are the Will notifications, and entry 1 is the
// one that names the show or the hide.
const std::vector<std::string> kShow = {"UIKeyboardWillChangeFrameNotification", "UIKeyboardWillShowNotification",
                                        "UIKeyboardDidChangeFrameNotification", "UIKeyboardDidShowNotification"};
const std::vector<std::string> kHide = {"UIKeyboardWillChangeFrameNotification", "UIKeyboardWillHideNotification",
                                        "UIKeyboardDidChangeFrameNotification", "UIKeyboardDidHideNotification"};

TEST_F(KeyboardTest, ShowAndHideArePostedInThePlatformsOrderWithFramesInScreenCoordinates) {
  struct Case {
    pw::DeviceProfile profile;
    CGRect shown;
  };
  // The bottom edge of each frame is y plus height: 315 + 253 = 568, 508 + 336 = 844 and 860 + 320
  // = 1180.
  const std::vector<Case> cases = {
      {pw::DeviceProfile::smallPhone(), CGRectMake(0, 315, 320, 253)},
      {pw::DeviceProfile::phone(), CGRectMake(0, 508, 390, 336)},
      {pw::DeviceProfile::pad(), CGRectMake(0, 860, 820, 320)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile.name);
    clean();
    // The framework has already run SetUp() once. Running it again after clean() gives each
    // profile a new, empty observer, so no notification of the previous profile is counted.
    SetUp();
    pw::setDeviceProfile(c.profile);
    build();
    // Off screen the keyboard keeps its size and starts at the screen's lower edge. This frame is
    // where a show begins and a hide ends.
    const CGRect below{{0, c.profile.screenSize.height}, c.shown.size};

    ASSERT_TRUE(textView->becomeFirstResponder());
    EXPECT_EQ(names(), kShow);
    const auto& willShow = observer->seen[1].userInfo;
    EXPECT_EQ(*willShow.get<CGRect>(UIKeyboardFrameEndUserInfoKey), c.shown);
    EXPECT_EQ(*willShow.get<CGRect>(UIKeyboardFrameBeginUserInfoKey), below);
    EXPECT_TRUE(pw::Keyboard::isVisible());

    observer->seen.clear();
    ASSERT_TRUE(textView->resignFirstResponder());
    EXPECT_TRUE(observer->seen.empty());  // at the end of the turn
    runTurns();
    EXPECT_EQ(names(), kHide);
    const auto& willHide = observer->seen[1].userInfo;
    EXPECT_EQ(*willHide.get<CGRect>(UIKeyboardFrameEndUserInfoKey), below);
    EXPECT_EQ(*willHide.get<CGRect>(UIKeyboardFrameBeginUserInfoKey), c.shown);
    EXPECT_FALSE(pw::Keyboard::isVisible());
  }
}

TEST_F(KeyboardTest, OnlyTheWillNotificationsCarryTheAnimation) {
  build();
  ASSERT_TRUE(field->becomeFirstResponder());
  ASSERT_EQ(observer->seen.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const auto& info = observer->seen[static_cast<std::size_t>(i)].userInfo;
    const bool will = i < 2;
    SCOPED_TRACE(observer->seen[static_cast<std::size_t>(i)].name);
    // A fatal check, because the values are dereferenced below only when they are present.
    ASSERT_EQ(info.get<double>(UIKeyboardAnimationDurationUserInfoKey) != nullptr, will);
    ASSERT_EQ(info.get<NSInteger>(UIKeyboardAnimationCurveUserInfoKey) != nullptr, will);
    if (will) {
      EXPECT_EQ(*info.get<double>(UIKeyboardAnimationDurationUserInfoKey), 0.25);
      EXPECT_EQ(*info.get<NSInteger>(UIKeyboardAnimationCurveUserInfoKey), 7);
    }
    EXPECT_EQ(*info.get<bool>(UIKeyboardIsLocalUserInfoKey), true);
    // The bounds have the size of the phone() frame above, with the origin at zero.
    EXPECT_EQ(*info.get<CGRect>(UIKeyboardBoundsUserInfoKey), CGRectMake(0, 0, 390, 336));
  }
}

TEST_F(KeyboardTest, MovingBetweenInputsShowsAgainWithoutHiding) {
  build();
  ASSERT_TRUE(field->becomeFirstResponder());
  observer->seen.clear();
  ASSERT_TRUE(textView->becomeFirstResponder());
  // A hide is posted at the end of the turn, so the turn must pass before the list can prove that
  // none was pending.
  runTurns();
  EXPECT_EQ(names(), kShow);
  const auto& info = observer->seen[1].userInfo;
  // The keyboard is already up, so it starts and ends in the same place.
  EXPECT_EQ(*info.get<CGRect>(UIKeyboardFrameBeginUserInfoKey), *info.get<CGRect>(UIKeyboardFrameEndUserInfoKey));

  observer->seen.clear();
  window->endEditing(true);
  runTurns();
  EXPECT_EQ(names(), kHide);
}

TEST_F(KeyboardTest, AViewThatTakesNoTextBringsNoKeyboard) {
  build();
  textView->setEditable(false);
  EXPECT_FALSE(textView->becomeFirstResponder());
  auto detached = std::make_shared<UITextView>();
  EXPECT_FALSE(detached->becomeFirstResponder());  // not in a window
  EXPECT_TRUE(observer->seen.empty());
}

}  // namespace
