#pragma once
// A library screen from the storyboard "Main" in a key window, over a fresh
// container, on a chosen device, with its console lines and storyboard
// problems collected.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MyCreationViewController.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSLocale.h"
#include "platform/Foundation/NSTimeZone.h"
#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/UIStoryboard.h"
#include "platform/UIKit/UIWindow.h"
#include "tests/support/TempContainer.h"
#include "tests/support/UICoreSupport.h"
#include "tests/support/ui_screens_fixture.h"

namespace pw::test {

class LibraryScreenTest : public pw::testing::UIScreensTest {
 protected:
  void SetUp() override {
    UIScreensTest::SetUp();
    pw::resetFirstResponder();
    pw::setCurrentLocale("en_US");
    pw::setCurrentTimeZone("Europe/Paris");
  }
  void TearDown() override {
    screen.reset();
    window.reset();
    pw::setCurrentLocale("");
    pw::setCurrentTimeZone("");
    pw::setDeviceHourCycle(pw::HourCycle::LocaleDefault);
    UIScreensTest::TearDown();
  }

  // Creates the screen on the device and shows it; the directory is read then.
  void open(const pw::DeviceProfile& device = pw::DeviceProfile::phone()) {
    pw::setDeviceProfile(device);
    auto storyboard = UIStoryboard::storyboardWithName(u"Main");
    ASSERT_TRUE(storyboard) << "no storyboard Main";
    screen = storyboard->instantiateViewControllerWithIdentifier<MyCreationViewController>(u"MyCreationViewController");
    ASSERT_TRUE(screen) << "no library scene in Main";
    window = std::make_shared<UIWindow>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    runTurns();
    EXPECT_EQ(problems.list(), std::vector<std::string>{});
  }

  // A file in Documents with these bytes, or a folder when the name ends in "/".
  void put(const std::string& name, const std::string& bytes = "x") {
    if (!name.empty() && name.back() == '/') {
      NSFileManager::defaultManager().createDirectoryAtURL(NSURL::fileURLWithPath(container.documents() + "/" + name),
                                                           true);
    } else {
      container.write("Documents/" + name, bytes);
    }
  }

  // The names on the list's visible rows, in row order.
  std::vector<NSString> rowNames() const {
    std::vector<NSString> names;
    for (const auto& cell : screen->FileListTableView->visibleCells()) {
      auto row = std::dynamic_pointer_cast<MycreationTableViewCell>(cell);
      names.push_back(row && row->FileName->text() ? *row->FileName->text() : u"?");
    }
    return names;
  }

  static std::vector<NSString> namesOf(const std::vector<FileInfo>& files) {
    std::vector<NSString> names;
    for (const auto& f : files) names.push_back(f.name);
    return names;
  }

  TempContainer container;
  StoryboardProblems problems;
  ConsoleCapture console;
  Ref<UIWindow> window;
  Ref<MyCreationViewController> screen;
};

}  // namespace pw::test
