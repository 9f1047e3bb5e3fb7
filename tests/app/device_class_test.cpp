// The device class every screen sizes itself by (app/DeviceClass.h): the
// 320 x 568 screen first, then the idiom; and the choice of a value by class.
#include <gtest/gtest.h>

#include "app/DeviceClass.h"
#include "platform/UIKit/DeviceProfile.h"

namespace pw::test {
namespace {

// Checks row by row that the exact size decides before the device profile does, and that a value
// is picked by class. The profile is process-wide state that a row sets, so the fixture resets it
// after each test.
class DeviceClassTest : public ::testing::Test {
 protected:
  void TearDown() override { pw::resetDeviceProfile(); }
};

TEST_F(DeviceClassTest, TheSmallScreenComesBeforeTheIdiom) {
  struct Case {
    const char* name;
    pw::DeviceProfile profile;
    NSInteger width, height;
    pw::DeviceClass expected;
  };
  const Case cases[] = {
      {"small phone", pw::DeviceProfile::smallPhone(), 320, 568, pw::DeviceClass::smallPhone},
      {"phone", pw::DeviceProfile::phone(), 390, 844, pw::DeviceClass::phone},
      {"pad", pw::DeviceProfile::pad(), 820, 1180, pw::DeviceClass::pad},
      {"a pad with the small screen", pw::DeviceProfile::pad(), 320, 568, pw::DeviceClass::smallPhone},
      {"a phone of another small size", pw::DeviceProfile::phone(), 320, 480, pw::DeviceClass::phone},
      {"a pad of the phone's size", pw::DeviceProfile::pad(), 390, 844, pw::DeviceClass::pad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // deviceClassOf takes only a size, so the idiom has to be set before the call. Under the phone
    // profile 320 x 480 stays phone, because the height differs from 568.
    pw::setDeviceProfile(c.profile);
    EXPECT_EQ(pw::deviceClassOf(c.width, c.height), c.expected);
  }
}

TEST_F(DeviceClassTest, AValuePerClass) {
  EXPECT_EQ(pw::byDeviceClass(pw::DeviceClass::smallPhone, 1, 2, 3), 1);
  EXPECT_EQ(pw::byDeviceClass(pw::DeviceClass::phone, 1, 2, 3), 2);
  EXPECT_EQ(pw::byDeviceClass(pw::DeviceClass::pad, 1, 2, 3), 3);
  // The values mix int and double, so the result type is named explicitly.
  EXPECT_EQ(pw::byDeviceClass<CGFloat>(pw::DeviceClass::pad, 20, 20, 27.5), 27.5);
}

}  // namespace
}  // namespace pw::test
