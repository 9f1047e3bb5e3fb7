#pragma once
// A clean UI world per test: empty main queue and layout pass, no app, no
// first responder, the default phone profile, no observers.

#include <gtest/gtest.h>

#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/NSNotificationCenter.h"
#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIView.h"
#include "platform/UIKit/UIWindow.h"

namespace pw::testing {

class UIScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { clean(); }
  void TearDown() override { clean(); }

  static void clean() {
    pw::Application::reset();
    pw::runloop::reset();
    pw::layout::reset();
    pw::resetDeviceProfile();
    NSNotificationCenter::defaultCenter().removeAllObservers();
  }

  // A key window of the screen's size.
  static Ref<UIWindow> keyWindow() {
    auto w = std::make_shared<UIWindow>();
    w->makeKeyAndVisible();
    return w;
  }

  static void runTurns() { pw::runloop::runUntilIdle(); }
};

}  // namespace pw::testing
