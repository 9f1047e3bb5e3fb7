// Pictures of the device's screen from the penwick program and the harness:
// `shot PATH` writes a PNG at the device's size and scale, refuses what is no
// regular file, and changes nothing; `--shots DIR` writes a numbered picture
// after the launch and after each command that changed the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/DeviceHarness.h"
#include "tests/support/DeviceTestApp.h"
#include "tests/support/PictureChecks.h"

namespace pw {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Reads in binary so that the bytes can be compared exactly. A file that cannot be opened gives an
// empty string, which pngSize turns into {0, 0}.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The size a PNG file's header gives; {0, 0} for anything else.
std::pair<int, int> pngSize(const std::filesystem::path& path) {
  const std::string bytes = readFile(path);
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, the type IHDR at 12,
  // the width at 16 and the height at 20. The length is tested first, so the later reads stay
  // inside the string.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
  // PNG stores numbers with the highest byte first. The bytes go through unsigned char so that
  // values from 0x80 up are not sign-extended: 00 00 03 0C gives 3 × 256 + 12 = 780.
  auto be32 = [&](std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<int>((p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
  };
  return {be32(16), be32(20)};
}

// Sorted because directory_iterator promises no order; the zero-padded picture names then come out
// in number order.
std::vector<std::string> filesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Keeps pictures and the app's home side by side in one folder. The process id in its name
// separates test processes running at once; tests in one process use the same path in turn, so
// TearDown has to empty it.
class DeviceShot : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useDeviceTestApp();
    dir_ = std::filesystem::temp_directory_path() / ("penwick-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "home");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Fixes the version at 12, where the launch prints just the two lines that the tests below
  // expect.
  ProgramRun run(std::vector<std::string> args, std::string_view input) {
    args.insert(args.begin(), {"--home", (dir_ / "home").string(), "--os", "12"});
    return runDeviceProgram(args, test::kDeviceTestDelegate, input);
  }

  std::filesystem::path dir_;
};

// Sizes are in pixels, two for each point: the phone's 780 by 1688 stand for 390 by 844 points.
// The file name holds a space, so the command has to quote it.
TEST_F(DeviceShot, ShotWritesThePictureAtTwicePointsForEachDeviceClass) {
  struct Case {
    const char* device;
    int width, height;
  } cases[] = {{"small", 640, 1136}, {"phone", 780, 1688}, {"pad", 1640, 2360}};
  for (const Case& c : cases) {
    const std::filesystem::path file = dir_ / (std::string(c.device) + " screen.png");
    ProgramRun r = run({"--device", c.device}, "shot \"" + file.string() + "\"\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "| launched\n| active\n") << "a shot prints nothing";
    EXPECT_EQ(pngSize(file), std::make_pair(c.width, c.height)) << c.device;
  }
}

// The errors are given up to the quoted path or the colon, because the reason after it comes from
// the system. The pipe has no reader, and a plain open for writing would wait on it for ever, so
// the refusal must come without such an open.
TEST_F(DeviceShot, ShotRefusesWhatIsNoRegularFileAndAScriptStops) {
  const std::filesystem::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(dir_ / "folder");
  struct Case {
    std::string line;
    std::string error;
  } cases[] = {
      {"shot " + (dir_ / "folder").string(),
       "error: line 1: shot: cannot write '" + (dir_ / "folder").string() + "': "},
      {"shot " + fifo.string(), "error: line 1: shot: cannot write '" + fifo.string() + "': "},
      {"shot " + (dir_ / "missing" / "a.png").string(), "error: line 1: shot: cannot write '"},
      {"shot", "error: line 1: shot: usage: shot PATH"},
      {"shot a.png b.png", "error: line 1: shot: usage: shot PATH"},
  };
  for (const Case& c : cases) {
    ProgramRun r = run({}, c.line + "\ntap SaveBt\n");
    EXPECT_EQ(r.status, 1) << c.line;
    EXPECT_TRUE(contains(r.out, c.error)) << r.out;
    EXPECT_FALSE(contains(r.out, "| saved")) << c.line;
  }
  // The pipe must not have been replaced by a picture either, as a write that renames a new file
  // over its target would do.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(DeviceShot, ShotsWritesAPictureAfterEachCommandThatChangedTheScreen) {
  const std::filesystem::path shots = dir_ / "shots";  // made by the program
  ProgramRun r = run({"--shots", shots.string()},
                     "screen\n"       // changes nothing
                     "tap \"Ask\"\n"  // the alert comes up: 0002
                     "shot " +
                         (dir_ / "alert.png").string() +
                         "\n"
                         "alert \"OK\"\n"  // and goes: 0003
                         "tap SaveBt\n");  // a console line, the same screen
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.err.empty()) << r.err;
  ASSERT_TRUE(std::filesystem::is_directory(shots));
  // The exact list also proves what makes no picture: screen, shot itself and the tap on SaveBt,
  // which only prints. 0001 is the screen after the launch.
  EXPECT_EQ(filesIn(shots), (std::vector<std::string>{"0001.png", "0002.png", "0003.png"}));
  EXPECT_EQ(pngSize(shots / "0001.png"), std::make_pair(780, 1688));
  // The same screen draws the same picture.
  EXPECT_EQ(readFile(shots / "0001.png"), readFile(shots / "0003.png"));
  // A picture asked for by command and one written by --shots are byte for byte the same while the
  // alert is up.
  EXPECT_EQ(readFile(shots / "0002.png"), readFile(dir_ / "alert.png"));
  EXPECT_NE(readFile(shots / "0001.png"), readFile(shots / "0002.png"));
}

TEST_F(DeviceShot, AShotsFolderThatCannotBeUsedIsRefusedAtTheStart) {
  std::ofstream(dir_ / "file") << "x";
  // One path is a plain file, the other lies in a folder that does not exist. The test above shows
  // that a missing last folder is made, so here it is the missing parent that counts.
  for (const std::string& bad : {(dir_ / "file").string(), (dir_ / "no" / "such").string()}) {
    ProgramRun r = run({"--shots", bad}, "tap SaveBt\n");
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_TRUE(contains(r.err, "penwick: --shots: cannot use '" + bad + "': ")) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // run puts its own options in front, which leaves --shots as the last word with nothing behind
  // it.
  ProgramRun missing = run({"--shots"}, "");
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(contains(missing.err, "penwick: --shots needs a value")) << missing.err;
}

TEST_F(DeviceShot, HelpNamesTheShotCommandAndTheShotsOption) {
  ProgramRun r = run({"--help"}, "");
  // The two spaces in front and the one behind tie the match to the option's own entry rather than
  // to a mention in running text.
  EXPECT_TRUE(contains(r.out, "  shot PATH ")) << r.out;
  EXPECT_TRUE(contains(r.out, "  --shots DIR ")) << r.out;
}

TEST(DeviceShotHarness, TheHarnessDrawsWhatShotWritesAndChangesNothing) {
  test::useDeviceTestApp();
  DeviceHarness h({.os = "12"});
  ASSERT_TRUE(h.launch(test::kDeviceTestDelegate));
  ASSERT_TRUE(h.focus("NameField"));
  // Lines and console size are noted before the first picture, so that both ways of drawing, to a
  // file and in memory, are covered by the comparison afterwards.
  const std::vector<std::string> screen = h.screen().lines;
  const std::size_t console = h.console().size();
  const std::string path = h.home() + "/shot.png";
  ASSERT_TRUE(h.shot(path));
  render::Picture picture = h.picture();
  EXPECT_EQ(pngSize(path), std::make_pair(picture.width(), picture.height()));
  EXPECT_EQ(h.screen().lines, screen);
  EXPECT_EQ(h.console().size(), console);
  // The keyboard is up for the field: a panel over the bottom of the screen.
  EXPECT_TRUE(test::near(picture.at({5, 843}), UIColor::colorWithRed(209 / 255.0, 212 / 255.0, 217 / 255.0, 1)));
  // The same point is looked at again once the keyboard is gone. If it kept the panel's colour,
  // the check before would have proved nothing about the keyboard.
  ASSERT_TRUE(h.keyboardHide());
  EXPECT_FALSE(test::near(h.picture().at({5, 843}), UIColor::colorWithRed(209 / 255.0, 212 / 255.0, 217 / 255.0, 1)));
}

}  // namespace
}  // namespace pw
