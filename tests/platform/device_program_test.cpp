// The penwick program end to end: options, a script, exit statuses, output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/support/DeviceHarness.h"
#include "tests/support/DeviceTestApp.h"
#include "tests/support/TempFolder.h"

namespace pw {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs the whole program in a home of its own. GoogleTest builds a new fixture object for each
// test, so files that one test leaves in the home are not seen by the next.
class DeviceProgram : public ::testing::Test {
 protected:
  void SetUp() override { test::useDeviceTestApp(); }

  // Takes the arguments by value so that --home can be put in front of them; the test's own words
  // follow, and a script name stays last.
  ProgramRun run(std::vector<std::string> args, std::string_view input) {
    args.insert(args.begin(), {"--home", home_.string()});
    return runDeviceProgram(args, test::kDeviceTestDelegate, input);
  }

  // Must stay declared before home_, which is initialised from its path.
  const test::TempFolder folder_{"penwick-program-"};
  const std::filesystem::path home_ = folder_.path();
};

TEST_F(DeviceProgram, HelpListsOptionsAndExitsZero) {
  ProgramRun r = run({"--help"}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(contains(r.out, "Usage: penwick [options] [SCRIPT]"));
  EXPECT_TRUE(r.err.empty());
}

TEST_F(DeviceProgram, ExitsTwoOnWhatItDoesNotUnderstand) {
  const std::vector<std::string> cases[] = {
      {"--colour"},
      {"--device", "watch"},
      {"--time-zone", "Mars/Olympus"},
      {"--settings", "/nonexistent/settings.conf"},
      {"/nonexistent/script.txt"},
      {"/tmp"},  // a folder is no script
  };
  // Standard input offers a valid command each time, yet standard output stays empty: the refusal
  // comes before the app prints its launch lines.
  for (const auto& args : cases) {
    ProgramRun r = run(args, "quit\n");
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_TRUE(contains(r.err, "penwick: ")) << r.err;
    EXPECT_EQ(r.out, "") << args[0];
  }
}

TEST_F(DeviceProgram, AWindowWithoutADesktopIsRefusedWithStatusTwo) {
  // No display to open it on (and no other kind of desktop tried).
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  // The environment belongs to the whole process, so the old values are kept for the tests that
  // run later. They are copied because a later setenv or unsetenv may invalidate what getenv
  // returned, and the optional keeps an unset variable apart from an empty one.
  std::vector<Saved> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  ProgramRun r = run({"--window"}, "quit\n");
  // Restored before the first check, so that no outcome of the checks can leave the changed
  // environment behind.
  for (const Saved& v : saved) {
    if (v.value)
      ::setenv(v.name, v.value->c_str(), 1);
    else
      ::unsetenv(v.name);
  }
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.err, "penwick: --window: cannot open a window: ")) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(DeviceProgram, RunsAScriptWithConsoleLinesPrefixed) {
  const std::filesystem::path script = home_ / "run.txt";
  std::ofstream(script) << "# a first look\n"
                           "screen\n"
                           "tap SaveBt   # save it\n"
                           "quit\n"
                           "tap NoSuchThing\n";
  // The last script line names nothing on the screen and would end the run with status 1, so
  // status 0 shows that quit stopped the reading. The input is empty because the commands come
  // from the file.
  ProgramRun r = run({"--os", "12", script.string()}, "");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.err.empty()) << r.err;
  // The app's lines as written, after "| "; the device's own without prefix.
  EXPECT_TRUE(r.out.rfind("| launched\n| active\n", 0) == 0) << r.out;
  EXPECT_TRUE(contains(
      r.out, "| active\nDeviceTestViewController screen\n  TitleLbl label \"Notes\"\n  SaveBt button \"Save\"\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "\n| saved Hello\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "NoSuchThing")) << "nothing runs after quit";
}

TEST_F(DeviceProgram, AFailingCommandEndsAScriptWithStatusOne) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"tap HiddenBt\ntap SaveBt\n", "error: line 1: tap: HiddenBt is hidden\n"},
      {"screen\ntap CoveredBt\ntap SaveBt\n", "error: line 2: tap: CoveredBt is covered\n"},
      {"tap OffBt\n", "error: line 1: tap: OffBt is disabled\n"},
      {"\njump\n", "error: line 2: unknown command 'jump'\n"},
      {"alert \"OK\"\n", "error: line 1: alert: no alert on screen\n"},
  };
  for (const Case& c : cases) {
    ProgramRun r = run({"--os", "12"}, c.script);
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_TRUE(contains(r.out, c.error)) << r.out;
    EXPECT_FALSE(contains(r.out, "| saved")) << "the script stops at the failure: " << c.script;
  }
}

TEST_F(DeviceProgram, ALineOverTheLimitIsRefusedWhole) {
  // A properly closed 20 MB argument: refused as a whole line, naming the
  // limit, and none of its pieces runs as a command of its own.
  const std::string huge = "focus TextView\ntype \"" + std::string(20u << 20, 'x') + "\" tap SaveBt\ntap SaveBt\n";
  // The argument alone is 20 × 1048576 = 20971520 bytes. A reader that cut the line at the limit
  // could take its tail, which holds a tap on SaveBt, for a command; the third line holds the same
  // tap and must not run either, because the script has already failed.
  ProgramRun r = run({"--os", "12"}, huge);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out,
                       "error: line 2: the line is longer than the device's limit of 1048576 bytes (1 MiB); "
                       "nothing of it ran\n"))
      << r.out.substr(0, 500);
  EXPECT_FALSE(contains(r.out, "| saved"));
  EXPECT_LT(r.out.size(), 4096u) << "the refused line is not echoed";
}

TEST_F(DeviceProgram, QuotedTextKeepsItsEscapes) {
  ProgramRun r = run({"--os", "12"}, "focus TextView\nselect 5 0\ntype \" \\\"two\\\"\\n\\tthree \\\\\"\ntap SaveBt\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "| saved Hello \"two\"\n| \tthree \\\n")) << r.out;
}

TEST_F(DeviceProgram, WaitMovesTheVirtualClock) {
  std::filesystem::create_directories(home_ / "Documents");
  std::ofstream(home_ / "Documents" / "a.txt") << "abc";
  // The task is due 5 s after the tap: not after 4.5 s, but after 5.
  ProgramRun r = run({"--os", "12"}, "tap LaterBt\nwait 4.5\nls\nwait 0.5\nquit\n");
  // ls runs between the two waits and marks the 4.5 s point in the output. Since "later" follows
  // directly after the listing line, the task ran neither before 4.5 s nor without the last half
  // second. The 3 is the size of "abc".
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "\na.txt 3\n| later\n")) << r.out;
}

TEST_F(DeviceProgram, ScenesPathLaunchesAndGoesToTheBackground) {
  // The script ends without quit, and that too is status 0. The whole output is compared, so an
  // extra or repeated life-cycle line fails the test; with --os 12 the launch prints "active" with
  // no scene lines.
  ProgramRun r = run({"--os", "17"}, "background\nactivate\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out,
            "| launched\n| scene foreground\n| scene active\n| scene background\n| scene foreground\n| scene active\n");
}

}  // namespace
}  // namespace pw
