/*
 * Checks how a list of command-line words becomes device options or one error, and that the usage
 * text names what the device understands. Each test hands parseDeviceOptions a literal list with
 * no program name in it, then reads ok() before it looks at the options or the error. No test
 * makes the files it names, so parsing has to accept paths such as s.conf without them.
 */
#include <gtest/gtest.h>

#include "platform/Device/DeviceOptions.h"

namespace pw {
namespace {

TEST(DeviceOptions, DefaultsWithNoArguments) {
  DeviceOptionsResult r = parseDeviceOptions({});
  ASSERT_TRUE(r.ok());
  const DeviceOptions& o = r.options;
  EXPECT_EQ(o.config.device, "phone");
  EXPECT_EQ(o.config.os, "17");
  EXPECT_TRUE(o.config.home.empty());
  EXPECT_TRUE(o.config.locale.empty());
  EXPECT_TRUE(o.config.timeZone.empty());
  // False means that the clock was left to its default. The next test sees it true once --clock is
  // given, so a caller can tell the two apart.
  EXPECT_FALSE(o.clockGiven);
  EXPECT_FALSE(o.script);
  EXPECT_FALSE(o.help);
  EXPECT_FALSE(o.window);
}

TEST(DeviceOptions, EveryOptionInBothForms) {
  DeviceOptionsResult r =
      parseDeviceOptions({"--home", "/tmp/h", "--device=pad", "--os", "12.4", "--locale=fr_FR", "--time-zone",
                          "Europe/Paris", "--clock=real", "--settings", "s.conf", "--window", "run.txt"});
  // The error is dereferenced only when the assertion fails.
  ASSERT_TRUE(r.ok()) << *r.error;
  const DeviceConfig& c = r.options.config;
  EXPECT_EQ(c.home, "/tmp/h");
  EXPECT_EQ(c.device, "pad");
  EXPECT_EQ(c.os, "12.4");
  EXPECT_EQ(c.locale, "fr_FR");
  EXPECT_EQ(c.timeZone, "Europe/Paris");
  EXPECT_EQ(c.clock, ClockMode::Real);
  EXPECT_TRUE(r.options.clockGiven);
  EXPECT_EQ(c.settingsFile, "s.conf");
  // run.txt comes right after --window and is still taken as the script, so --window must not
  // swallow the word that follows it.
  EXPECT_EQ(r.options.script, "run.txt");
  EXPECT_TRUE(r.options.window);
}

TEST(DeviceOptions, HelpAndEndOfOptions) {
  EXPECT_TRUE(parseDeviceOptions({"--help"}).options.help);
  // After "--" a word with leading dashes is a script name, not an option.
  DeviceOptionsResult r = parseDeviceOptions({"--", "--odd-name"});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.options.script, "--odd-name");
}

TEST(DeviceOptions, RefusesWhatItDoesNotUnderstand) {
  struct Case {
    std::vector<std::string> args;
    const char* message;  // part of the error
  };
  // An empty value (--os=) is judged as a version and refused as such, while an absent one (--home
  // at the end) is reported as missing. --help takes no value, so --help=yes counts as unknown.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--device", "tablet"}, "'tablet' is not one of small, phone, pad"},
      {{"--os", "11"}, "version 12 or later"},
      {{"--os", "17.x"}, "is not a version"},
      {{"--os="}, "is not a version"},
      {{"--clock", "fast"}, "'fast' is not virtual or real"},
      {{"--home"}, "--home needs a value"},
      {{"--locale", "en US"}, "is not a locale identifier"},
      {{"a.txt", "b.txt"}, "one script at most"},
      {{"--help=yes"}, "unknown option"},
  };
  for (const Case& c : cases) {
    DeviceOptionsResult r = parseDeviceOptions(c.args);
    ASSERT_FALSE(r.ok()) << c.args[0];
    EXPECT_NE(r.error->find(c.message), std::string::npos) << *r.error;
  }
}

TEST(DeviceOptions, UsageNamesEveryOptionAndCommand) {
  const std::string usage = deviceUsage();
  // The list is kept by hand: a new option or command is checked here only once its word is added.
  for (const char* word :
       {"--home",   "--device",   "--os",     "--locale", "--time-zone", "--clock", "--settings", "--help",
        "--window", "screen",     "tap",      "focus",    "type",        "delete",  "select",     "row",
        "item",     "button",     "swipe",    "slide",    "alert",       "pick",    "colour",     "keyboard hide",
        "wait",     "background", "activate", "text",     "ls",          "quit"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace pw
