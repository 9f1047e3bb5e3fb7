/*
 * Checks that stored preferences keep their value and kind after the standard defaults object is
 * reset, how the typed getters convert, and that values belong to the current container. The tests
 * work inside a TempContainer, so the preferences file lies in that container's home. Where
 * persistence matters, a test stores through one object, calls relaunch() and asks the object it
 * returns. References taken before a relaunch are not read through again.
 */
#include <gtest/gtest.h>

#include "platform/Foundation/NSUserDefaults.h"
#include "tests/support/TempContainer.h"

namespace {

using pw::test::TempContainer;
using Value = NSPropertyListValue;

// A new launch: the process forgets its preferences and reads the file again.
NSUserDefaults& relaunch() {
  // Without the reset, the object that still holds the values in memory could answer, and the
  // tests would pass without the file being read.
  NSUserDefaults::resetStandardUserDefaults();
  return NSUserDefaults::standardUserDefaults();
}

TEST(Defaults, EveryKindSurvivesANewLaunch) {
  TempContainer c;
  auto& d = NSUserDefaults::standardUserDefaults();
  const Value::Dictionary dict{{"n", Value(NSInteger{-7})}, {"list", Value(Value::Array{Value(u"x"), Value(2.5)})}};
  // The values sit at edges: -9000000000 does not fit 32 bits, 464.0 is a double without a
  // fraction, and the data holds a zero byte, so its length 2 is given explicitly.
  const std::pair<const char*, Value> values[] = {
      {"int", Value(NSInteger{42})},
      {"negative", Value(NSInteger{-9000000000})},
      {"double", Value(464.0)},
      {"bool", Value(true)},
      {"text", Value(u"caf\u00e9 \U0001F600")},
      {"data", Value(NSData::fromString(std::string("\0\xff", 2)))},
      {"array", Value(Value::Array{Value(NSInteger{1}), Value(u"two"), Value(false)})},
      {"dict", Value(dict)},
  };
  for (const auto& [key, v] : values) d.setObject(v, key);
  ASSERT_TRUE(d.synchronize());

  auto& again = relaunch();
  EXPECT_NE(&again, &d);
  for (const auto& [key, v] : values) EXPECT_EQ(again.objectForKey(key), v) << key;

  again.removeObjectForKey("int");
  // No synchronize() comes before this relaunch, so the removal has to reach the file without one.
  EXPECT_FALSE(relaunch().objectForKey("int"));
  EXPECT_TRUE(c.exists("Library/Preferences/" + NSUserDefaults::preferencesFilePath().substr(
                                                    NSUserDefaults::preferencesFilePath().rfind('/') + 1)));
}

TEST(Defaults, IntegerAndTextFiveStayApart) {
  TempContainer c;
  auto& d = NSUserDefaults::standardUserDefaults();
  d.setInteger(5, "APP_OPENED_COUNT");
  d.setObject("5", "OTHER");
  auto& again = relaunch();
  auto count = again.objectForKey("APP_OPENED_COUNT");
  auto other = again.objectForKey("OTHER");
  ASSERT_TRUE(count && other);
  EXPECT_TRUE(count->is<NSInteger>());
  EXPECT_TRUE(other->is<NSString>());
  EXPECT_NE(*count, *other);
  // The typed getters convert, as the platform's do.
  EXPECT_EQ(again.integerForKey("APP_OPENED_COUNT"), 5);
  EXPECT_EQ(again.integerForKey("OTHER"), 5);
}

TEST(Defaults, TypedGettersConvertLikeThePlatform) {
  TempContainer c;
  auto& d = NSUserDefaults::standardUserDefaults();
  struct Case {
    Value stored;
    NSInteger asInteger;
    double asDouble;
    bool asBool;
    std::optional<NSString> asString;
  };
  // Text is read as a number from its start: "  -12abc" skips the spaces, stops at the a and gives
  // -12. Twenty nines exceed the integer range and stop at INT64_MAX, while the double gives 1e20.
  // "YES" holds no number and is still true.
  const Case cases[] = {
      {Value(NSInteger{7}), 7, 7.0, true, u"7"},
      {Value(0.0), 0, 0.0, false, u"0"},
      {Value(2.75), 2, 2.75, true, u"2.75"},
      {Value(true), 1, 1.0, true, u"1"},
      {Value(u"  -12abc"), -12, -12.0, true, u"  -12abc"},
      {Value(u"abc"), 0, 0.0, false, u"abc"},
      {Value(u"YES"), 0, 0.0, true, u"YES"},
      {Value(u"0"), 0, 0.0, false, u"0"},
      {Value(u"99999999999999999999"), INT64_MAX, 1e20, true, u"99999999999999999999"},
      {Value(Value::Array{}), 0, 0.0, false, std::nullopt},
  };
  for (const Case& k : cases) {
    d.setObject(k.stored, "k");
    EXPECT_EQ(d.integerForKey("k"), k.asInteger);
    EXPECT_DOUBLE_EQ(d.doubleForKey("k"), k.asDouble);
    EXPECT_EQ(d.boolForKey("k"), k.asBool);
    EXPECT_EQ(d.stringForKey("k"), k.asString);
  }
  EXPECT_EQ(d.integerForKey("missing"), 0);
  EXPECT_FALSE(d.stringForKey("missing"));
  // The last case left an empty array under "k": it counts as present, but not as a dictionary.
  EXPECT_TRUE(d.arrayForKey("k"));
  EXPECT_FALSE(d.dictionaryForKey("k"));
}

TEST(Defaults, BelongToTheirContainer) {
  auto first = std::make_unique<TempContainer>();
  NSUserDefaults::standardUserDefaults().setInteger(3, "APP_OPENED_COUNT");
  TempContainer second;
  // Making a second container current is enough to change the values seen; nothing is reset here.
  EXPECT_FALSE(NSUserDefaults::standardUserDefaults().objectForKey("APP_OPENED_COUNT"));
  pw::setContainerHome(first->home());  // switched back without a reset
  EXPECT_EQ(NSUserDefaults::standardUserDefaults().integerForKey("APP_OPENED_COUNT"), 3);
  pw::setContainerHome(second.home());
}

TEST(Defaults, DamagedFileCountsAsEmpty) {
  TempContainer c;
  // Plain text, a binary header without a usable body, and a readable plist whose root is an array
  // instead of a dictionary.
  for (const std::string bytes : {"not a plist", "bplist00\x01\x02", "<plist><array/></plist>"}) {
    c.write("Library/Preferences/" +
                NSUserDefaults::preferencesFilePath().substr(NSUserDefaults::preferencesFilePath().rfind('/') + 1),
            bytes);
    auto& d = relaunch();
    EXPECT_FALSE(d.objectForKey("APP_OPENED_COUNT"));
    d.setInteger(1, "APP_OPENED_COUNT");
    EXPECT_EQ(relaunch().objectForKey("APP_OPENED_COUNT"), Value(NSInteger{1}));
  }
}

}  // namespace
