/*
 * Feeds short settings texts to the parser and checks the fields, the defaults and the errors that
 * come back. The environment is passed in as a lookup function, so a test can supply variables
 * without touching the process. A result is either ok() and holds settings, or carries an error
 * with a line, a place and a description; loading a file gives the same kind of result. Near the
 * end, settings are printed as text that must parse back to the same.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "platform/Settings/ServiceSettings.h"
#include "tests/support/TempFolder.h"

namespace {

pw::EnvironmentLookup envOf(std::map<std::string, std::string> vars) {
  // Captures the map by copy, because the returned function outlives the parameter. An absent name
  // gives nullopt, which differs from a variable set to an empty text.
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

const pw::EnvironmentLookup kNoEnv = envOf({});

TEST(ServicesSettings, ParsesEveryKeyWithCommentsAndBlanks) {
  // Mixes the accepted spellings: a comment after a value, no spaces around the equals sign,
  // spaces at both ends, a trailing comma and no final newline. HTTPS comes back in lower case,
  // and "no" is read as false.
  auto r = pw::parseSettings(
      "# services\n"
      "\n"
      "speech.backend = silent   # for tests\n"
      "speech.output=file\n"
      "  speech.voice =  en-us \n"
      "speech.words_per_minute = 120.5\n"
      "print.paper = a4\n"
      "print.margin = 36\n"
      "store.fail_load = true\n"
      "store.fail_save = no\n"
      "url.openable_schemes = HTTPS, itms-apps,",
      kNoEnv);
  ASSERT_TRUE(r.ok()) << r.error->description();
  const auto& s = r.settings;
  EXPECT_EQ(s.speechBackend, pw::SpeechBackend::Silent);
  EXPECT_EQ(s.speechOutput, pw::SpeechOutput::File);
  EXPECT_EQ(s.speechVoice, "en-us");
  EXPECT_DOUBLE_EQ(s.speechWordsPerMinute, 120.5);
  EXPECT_DOUBLE_EQ(s.printPaperSize.width, 595.0);
  EXPECT_DOUBLE_EQ(s.printPaperSize.height, 842.0);
  EXPECT_DOUBLE_EQ(s.printMargin, 36.0);
  EXPECT_TRUE(s.storeFailLoad);
  EXPECT_FALSE(s.storeFailSave);
  EXPECT_EQ(s.openableSchemes, (std::set<std::string>{"https", "itms-apps"}));
}

TEST(ServicesSettings, EmptyTextGivesDefaults) {
  auto r = pw::parseSettings("", kNoEnv);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.settings.speechBackend, pw::SpeechBackend::Auto);
  EXPECT_DOUBLE_EQ(r.settings.printPaperSize.width, 612.0);
  EXPECT_FALSE(r.settings.storeFailLoad);
  // Unset is a state of its own, different from an empty set, which stands for no schemes.
  EXPECT_FALSE(r.settings.openableSchemes);
}

TEST(ServicesSettings, PaperTakesCustomSize) {
  auto r = pw::parseSettings("print.paper = 400x500\n", kNoEnv);
  ASSERT_TRUE(r.ok());
  EXPECT_DOUBLE_EQ(r.settings.printPaperSize.width, 400.0);
  EXPECT_DOUBLE_EQ(r.settings.printPaperSize.height, 500.0);
}

TEST(ServicesSettings, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    int line;
    const char* fragment;
  };
  // Lines count from 1, and comments and blank lines count too, so the second case reports 3. A
  // well-formed value can still be refused, as 10x10 and 0 are. In 12abc the letters spoil the
  // whole number.
  const Case cases[] = {
      {"speech.backend = silent\nspeech.colour = red\n", 2, "unknown key \"speech.colour\""},
      {"# c\n\nprint.paper\n", 3, "expected key = value"},
      {"speech.backend = loud\n", 1, "speech.backend"},
      {"speech.words_per_minute = 0\n", 1, "1 to 1000"},
      {"speech.words_per_minute = 12abc\n", 1, "1 to 1000"},
      {"print.paper = 10x10\n", 1, "WIDTHxHEIGHT"},
      {"store.fail_save = maybe\n", 1, "true or false"},
      {"speech.voice = ../../etc\n", 1, "voice name"},
      {"url.openable_schemes = http, 9p\n", 1, "URL schemes"},
  };
  for (const auto& c : cases) {
    auto r = pw::parseSettings(c.text, kNoEnv);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error->line, c.line) << c.text;
    EXPECT_NE(r.error->description().find("settings line " + std::to_string(c.line) + ": "), std::string::npos)
        << r.error->description();
    EXPECT_NE(r.error->description().find(c.fragment), std::string::npos) << r.error->description();
  }
}

TEST(ServicesSettings, EnvironmentOverridesTheFile) {
  // A variable's name is PENWICK_ and the key in capitals, with an underscore for the dot. It wins
  // over the text (silent over espeak), can supply a key the text lacks, and loses its outer
  // spaces. The margin has no variable and keeps its 10.
  auto r = pw::parseSettings("speech.backend = espeak\nprint.margin = 10\n",
                             envOf({{"PENWICK_SPEECH_BACKEND", "silent"},
                                    {"PENWICK_STORE_FAIL_LOAD", "true"},
                                    {"PENWICK_SPEECH_WORDS_PER_MINUTE", " 60 "}}));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.settings.speechBackend, pw::SpeechBackend::Silent);
  EXPECT_TRUE(r.settings.storeFailLoad);
  EXPECT_DOUBLE_EQ(r.settings.speechWordsPerMinute, 60.0);
  EXPECT_DOUBLE_EQ(r.settings.printMargin, 10.0);
}

TEST(ServicesSettings, BadEnvironmentValueNamesTheVariable) {
  auto r = pw::parseSettings("", envOf({{"PENWICK_PRINT_PAPER", "huge"}}));
  ASSERT_FALSE(r.ok());
  // No line of text is to blame, so the line is 0 and the place is the variable's name.
  EXPECT_EQ(r.error->line, 0);
  EXPECT_EQ(r.error->where, "PENWICK_PRINT_PAPER");
}

TEST(ServicesSettings, LoadsFileAndReportsUnreadableOne) {
  const pw::test::TempFolder folder;
  std::string path = (folder / "services_settings_test.conf").string();
  {
    // The inner block closes the stream, so the text is written out before the file is loaded.
    std::ofstream out(path);
    out << "speech.backend = silent\n";
  }
  auto r = pw::loadSettingsFile(path, kNoEnv);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.settings.speechBackend, pw::SpeechBackend::Silent);
  std::remove(path.c_str());

  auto missing = pw::loadSettingsFile(path, kNoEnv);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error->where, path);
}

}  // namespace

namespace {

TEST(ServicesSettings, PrintedSettingsReadBackAsTheSame) {
  auto r = pw::parseSettings(
      "speech.backend = espeak\nspeech.words_per_minute = 120.25\nprint.paper = 400x500.5\n"
      "url.openable_schemes = https, mailto\nremote.values = a=1, b_2=x y\nads.interstitial = fail_present\n"
      "network.reachable = yes\nads.load_seconds = 0.1\n",
      kNoEnv);
  ASSERT_TRUE(r.ok()) << r.error->description();
  const std::string printed = pw::printSettings(r.settings);
  EXPECT_NE(printed.find("speech.words_per_minute = 120.25\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("network.reachable = true\n"), std::string::npos) << printed;
  // Comparing the second printing with the first covers all printed keys at once. Numbers must
  // survive too: 0.1 has no exact binary form and still has to print the same.
  auto again = pw::parseSettings(printed, kNoEnv);
  ASSERT_TRUE(again.ok()) << again.error->description();
  EXPECT_EQ(pw::printSettings(again.settings), printed);
  // Unset schemes are left out, so that reading the text leaves them unset.
  EXPECT_EQ(pw::printSettings(pw::ServiceSettings{}).find("url.openable_schemes"), std::string::npos);
}

TEST(ServicesSettings, TheDescriptionNamesEveryKeyWithItsDefault) {
  const std::string text = pw::describeSettings();
  // Whole lines are matched, from the leading spaces to the newline, so a new range, default or
  // wording for one of these keys has to be entered here too.
  for (const char* line : {"  speech.backend = auto, espeak or silent  (default: auto)\n",
                           "  print.margin = a number of points from 0 to 288  (default: 72)\n",
                           "  url.openable_schemes = URL schemes separated by commas; empty: none  (default: unset)\n",
                           "  ads.load_seconds = a number of seconds from 0 to 60  (default: 1)\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
