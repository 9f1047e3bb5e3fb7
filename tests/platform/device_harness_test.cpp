// The device's commands through the C++ harness, on a small app built in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Dispatch/Clock.h"
#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Foundation/NSLocale.h"
#include "platform/Foundation/NSTimeZone.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/UIFont.h"
#include "platform/UIKit/UITextView.h"
#include "tests/support/DeviceHarness.h"
#include "tests/support/DeviceTestApp.h"
#include "tests/support/TempFolder.h"

namespace pw {
namespace {

// Compares whole lines, indentation included, so a view listed at another depth or with an extra
// state does not match.
bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Gives each test its own freshly launched test app on system version 12. Launching writes lines
// such as "launched" and "active" to the console, so SetUp clears it and a test sees only what its
// own commands cause.
class DeviceHarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useDeviceTestApp();
    h_ = std::make_unique<DeviceHarness>(DeviceConfig{.os = "12"});
    ASSERT_TRUE(h_->launch(test::kDeviceTestDelegate));
    h_->clearConsole();
  }
  // A harness sets state that is reached through free functions, such as currentDeviceProfile()
  // and containerHome(), so this one goes before the next test builds its own.
  void TearDown() override { h_.reset(); }
  DeviceHarness& h() { return *h_; }

  std::unique_ptr<DeviceHarness> h_;
};

TEST_F(DeviceHarnessTest, ScreenListsVisibleViewsWithNamesKindsTextsAndStates) {
  // Focus comes first so that the listing has a view to mark as "editing".
  ASSERT_TRUE(h().focus("TextView"));
  DeviceResult r = h().screen();
  ASSERT_TRUE(r) << r.reason;
  // Each level of nesting adds two spaces; name, kind, text and state follow. CoveredBt is listed
  // although CoverView lies over it: being covered matters to a touch, not to the listing.
  const std::vector<std::string> expected = {
      "DeviceTestViewController screen",
      "  TitleLbl label \"Notes\"",
      "  SaveBt button \"Save\"",
      "  OffBt button \"Off\" disabled",
      "  CoveredBt button \"Covered\"",
      "  CoverView view",
      "  NameField field placeholder \"Name\"",
      "  TextView textview \"Hello\" editing",
      "  SizeSlider slider 0",
      "  RowsTable table",
      "    DeviceTestCell cell",
      "      RowLbl label \"Row 0\"",
      "      MoreBt button \"More\"",
  };
  // Must stop the test when the list is too short, because the next line takes begin() plus 13 and
  // would run past the end. Lines after those 13 are not compared.
  ASSERT_GE(r.lines.size(), expected.size()) << r.text();
  EXPECT_EQ(std::vector<std::string>(r.lines.begin(), r.lines.begin() + expected.size()), expected) << r.text();
  // The hidden button is not listed.
  EXPECT_FALSE(r.text().find("Hidden") != std::string::npos) << r.text();
}

TEST_F(DeviceHarnessTest, TargetsByOutletTitleAndIndex) {
  struct Case {
    Target target;
    const char* console;
  };
  // Target indexes count from 1 and the rows in the console from 0, so "More"@2 is the button of
  // row 1 and logs "more 1".
  const Case cases[] = {
      {"SaveBt", "saved Hello"}, {"\"Save\"", "saved Hello"},
      {"\"Row 2\"", "row 2"},    // a cell's label: the touch selects the row
      {"\"More\"@2", "more 1"},  // the second match, in listing order
      {"MoreBt@3", "more 2"},    {"RowLbl@1", "row 0"},
  };
  for (const Case& c : cases) {
    h().clearConsole();
    DeviceResult r = h().tap(c.target);
    ASSERT_TRUE(r) << c.target.description() << ": " << r.reason;
    EXPECT_EQ(h().console(), std::vector<std::string>{c.console}) << c.target.description();
  }
}

TEST_F(DeviceHarnessTest, RefusedTouchesSayWhy) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // The table has three rows, so a fourth "More" does not exist and row 3 is one past the last.
  // The cases share one launch, and the refusals of type and keyboard hide hold only while no
  // earlier case leaves a text focused.
  const Case cases[] = {
      {"tap HiddenBt", "tap: HiddenBt is hidden"},
      {"tap OffBt", "tap: OffBt is disabled"},
      {"tap CoveredBt", "tap: CoveredBt is covered"},
      {"tap NoSuchBt", "tap: no view named NoSuchBt on screen"},
      {"tap \"Hidden\"", "tap: nothing visible shows \"Hidden\""},
      {"tap \"More\"@4", "tap: 3 views match \"More\", not 4"},
      {"focus SaveBt", "focus: SaveBt is not a text field or text view"},
      {"slide SaveBt 3", "slide: SaveBt is not a slider"},
      {"row SaveBt 0", "row: SaveBt is not a table view"},
      {"row RowsTable 3", "row: RowsTable has 3 rows, not row 3"},
      {"type \"x\"", "type: nothing is being edited (focus a text field or text view first)"},
      {"keyboard hide", "keyboard: the keyboard is not up"},
      {"select 0 9", "select: {0, 9} is outside the text (length 5)"},
      {"pick cancel", "pick: no document picker on screen"},
      {"alert \"OK\"", "alert: no alert on screen"},
  };
  for (const Case& c : cases) {
    DeviceResult r = h().run(c.line);
    EXPECT_FALSE(r) << c.line;
    EXPECT_EQ(r.reason, c.reason) << c.line;
  }
  // A refused command must not reach the app, so none of the cases may have logged a line.
  EXPECT_TRUE(h().console().empty()) << h().consoleText();
  // A script stops at its first failure.
  EXPECT_EQ(h().script("tap SaveBt\ntap HiddenBt\ntap SaveBt").reason, "tap: HiddenBt is hidden");
  // A single line shows that the third command did not run; it would have logged "saved Hello"
  // again.
  EXPECT_EQ(h().console(), std::vector<std::string>{"saved Hello"});
}

TEST_F(DeviceHarnessTest, TypingDeletingAndSelectingEditTheText) {
  // The text goes from "Hello", wholly selected, to "Bye", then "Bye now" because the caret stands
  // after the typed text, then "Bye n" once two characters are deleted.
  ASSERT_TRUE(h().focus("TextView"));
  ASSERT_TRUE(h().select(0, 5));
  ASSERT_TRUE(h().type("Bye"));
  ASSERT_TRUE(h().type(" now"));
  ASSERT_TRUE(h().deleteBackward(2));
  EXPECT_EQ(h().outlet<UITextView>("TextView")->text(), u"Bye n");
  DeviceResult t = h().text();
  ASSERT_TRUE(t) << t.reason;
  ASSERT_EQ(t.lines.size(), 2u) << t.text();
  EXPECT_EQ(t.lines[0], "\"Bye n\"");
  // rfind with position 0 tests for a prefix. The one run must cover all five characters; the
  // font's name after it is left open.
  EXPECT_EQ(t.lines[1].rfind("{0, 5} font ", 0), 0u) << t.lines[1];

  ASSERT_TRUE(h().focus("NameField"));
  ASSERT_TRUE(h().type("Ann"));
  ASSERT_TRUE(h().deleteBackward());
  ASSERT_TRUE(h().keyboardHide());
  // The expected line has no "editing" at its end, so this also checks that hiding the keyboard
  // ended the editing.
  EXPECT_TRUE(has(h().screen().lines, "  NameField field \"An\"")) << h().screen().text();
}

TEST_F(DeviceHarnessTest, TextShowsTheAttributeRuns) {
  NSAttributes first;
  first.font = UIFont::systemFontOfSize(17);
  first.foregroundColor = UIColor::colorWithRed(1, 0, 0, 1);
  first.underlineStyle = NSUnderlineStyleSingle;
  NSAttributes second;
  second.font = UIFont::boldSystemFontOfSize(20);
  // In the listing 120 becomes 78, 229 becomes E5 and the alpha of 0.5 becomes 80, giving
  // #0078E580. The opaque red of the first run is written without alpha digits.
  second.backgroundColor = UIColor::colorWithRed(0, 120 / 255.0, 229 / 255.0, 0.5);
  second.strikethroughStyle = NSUnderlineStyleSingle;
  NSMutableAttributedString text(u"Hi\n\"you\"", first);
  // "Hi" and the line break take positions 0 to 2, so {3, 5} covers the word you together with its
  // two quotes, up to the end of the text.
  text.setAttributes(second, NSRange{3, 5});
  h().outlet<UITextView>("TextView")->setAttributedText(text);
  DeviceResult r = h().text();
  ASSERT_TRUE(r) << r.reason;
  EXPECT_EQ(r.lines, (std::vector<std::string>{
                         "\"Hi\\n\\\"you\\\"\"",
                         "{0, 3} font " + pw::toUTF8(first.font->fontName()) +
                             " 17.0 colour #FF0000 background none underline 1 strike none",
                         "{3, 5} font " + pw::toUTF8(second.font->fontName()) +
                             " 20.0 colour none background #0078E580 underline none strike 1",
                     }));
}

TEST_F(DeviceHarnessTest, ListsSlidersAndSwipes) {
  ASSERT_TRUE(h().row("RowsTable", 1));
  ASSERT_TRUE(h().button("RowsTable", 2));
  // 140 lies beyond the slider's end, so the value stops at 100 and the console shows "size
  // 100.0".
  ASSERT_TRUE(h().slide("SizeSlider", 140));
  ASSERT_TRUE(h().swipe("SwipeView", SwipeDirection::left));
  ASSERT_TRUE(h().item("ColourCollection", 3));
  // Items count from 0, so item 3 is the last of four. The refused call adds nothing to the
  // console list checked next.
  EXPECT_EQ(h().item("ColourCollection", 4).reason, "item: ColourCollection has 4 items, not item 4");
  EXPECT_EQ(h().console(), (std::vector<std::string>{"row 1", "more 2", "size 100.0", "swiped left", "item 3"}));
  EXPECT_TRUE(has(h().screen().lines, "  SizeSlider slider 100")) << h().screen().text();
}

TEST_F(DeviceHarnessTest, AnAlertCoversTheScreenUntilAnswered) {
  EXPECT_EQ(h().topViewController()->className(), "DeviceTestViewController");
  ASSERT_TRUE(h().tap("\"Ask\""));
  EXPECT_EQ(h().topViewController()->className(), "UIAlertController");
  DeviceResult covered = h().tap("SaveBt");
  EXPECT_EQ(covered.reason, "tap: SaveBt is covered");
  // A wrong button name leaves the alert on screen, which is why the next call can still answer
  // it.
  EXPECT_EQ(h().alert("Maybe").reason, "alert: the alert has no button \"Maybe\"");
  ASSERT_TRUE(h().alert("OK"));
  EXPECT_EQ(h().console(), std::vector<std::string>{"ok"});
  EXPECT_EQ(h().alert("OK").reason, "alert: no alert on screen");
  EXPECT_EQ(h().topViewController()->className(), "DeviceTestViewController");
  EXPECT_TRUE(h().tap("SaveBt"));
}

TEST_F(DeviceHarnessTest, WaitRunsDelayedTasksOnTheVirtualClock) {
  const double start = h().now();
  ASSERT_TRUE(h().tap("LaterBt"));
  // The two waits close in on the five second delay from both sides: nothing may run at 4.999, and
  // the last thousandth must set the task off. Virtual time makes this exact, however slowly the
  // test itself runs.
  ASSERT_TRUE(h().wait(4.999));
  EXPECT_TRUE(h().console().empty());
  ASSERT_TRUE(h().wait(0.001));
  EXPECT_EQ(h().console(), std::vector<std::string>{"later"});
  EXPECT_DOUBLE_EQ(h().now(), start + 5);
}

TEST_F(DeviceHarnessTest, LsListsDocumentsWithSizes) {
  EXPECT_TRUE(h().ls().lines.empty());
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // ls() reads its size. b.txt is made first, so the expected order shows sorting by name and not
  // by creation.
  std::ofstream(h().documentsPath() + "/b.txt") << "hello";
  std::ofstream(h().documentsPath() + "/a.txt") << "";
  EXPECT_EQ(h().ls().lines, (std::vector<std::string>{"a.txt 0", "b.txt 5"}));
}

TEST_F(DeviceHarnessTest, DocumentPickerAnswersWithFilesOrACancel) {
  const std::string file = h().documentsPath() + "/notes.txt";
  std::ofstream(file) << "text";
  ASSERT_TRUE(h().tap("\"Import\""));
  ASSERT_TRUE(h().pickCancel());
  // The cancel closed the picker, so it has to be opened again.
  ASSERT_TRUE(h().tap("\"Import\""));
  DeviceResult missing = h().pick({h().documentsPath() + "/none.txt"});
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.reason.rfind("pick: ", 0), 0u) << missing.reason;
  // No new tap on Import comes before this, so the picker must have stayed open after the missing
  // file was refused.
  ASSERT_TRUE(h().pick({file}));
  EXPECT_EQ(h().console(), (std::vector<std::string>{"pick cancelled", "picked notes.txt"}));
  EXPECT_EQ(h().pickCancel().reason, "pick: no document picker on screen");
}

TEST_F(DeviceHarnessTest, ServicesReportWhatTheyDo) {
  ASSERT_TRUE(h().tap("\"Review\""));
  ASSERT_TRUE(h().tap("\"Share\""));
  // The share sheet has to be closed before Print can be touched. Cancelling adds no event, only
  // the console line "share done none false" checked at the end.
  ASSERT_TRUE(h().tap("\"Cancel\""));
  ASSERT_TRUE(h().tap("\"Print\""));
  ASSERT_TRUE(h().tap("\"Rate\""));
  // The events are indexed below, so the test must stop here if there are fewer than four.
  ASSERT_EQ(h().events().size(), 4u) << ::testing::PrintToString(h().events());
  EXPECT_EQ(h().events()[0], "store review requested");
  EXPECT_EQ(h().events()[1], "shared \"Hi\", file:///tmp/a%20b.txt (excluded: com.apple.UIKit.activity.AirDrop)");
  // Only the start is compared, up to the tmp folder of the device's home; the file name after it
  // is left open.
  EXPECT_EQ(h().events()[2].rfind("printed \"Notes\" (1 page) to " + h().home() + "/tmp/", 0), 0u) << h().events()[2];
  EXPECT_EQ(h().events()[3], "opened itms-apps://itunes.apple.com/app/id1");
  EXPECT_EQ(h().console(), std::vector<std::string>{"share done none false"});
}

TEST_F(DeviceHarnessTest, TheProgressOverlayBlocksTouchesWhileItShows) {
  ASSERT_TRUE(h().tap("\"Busy\""));
  EXPECT_EQ(h().screen().lines.back(), "progress overlay \"Working...\" blocking");
  EXPECT_EQ(h().tap("SaveBt").reason, "tap: SaveBt is covered");
  // The overlay goes away on the virtual clock, so the same tap that was refused now reaches the
  // button.
  ASSERT_TRUE(h().wait(2));
  EXPECT_TRUE(h().tap("SaveBt"));
  EXPECT_EQ(h().console(), std::vector<std::string>{"saved Hello"});
}

TEST(DeviceHarnessLaunch, TheSystemColourPickerChoosesAndFinishes) {
  test::useDeviceTestApp();
  // Builds its own harness because the system picker needs a later version than the fixture's 12.
  // The launch lines stay in the console until the clear after the Colours tap.
  DeviceHarness h({.os = "17"});
  ASSERT_TRUE(h.launch(test::kDeviceTestDelegate));
  ASSERT_TRUE(h.tap("\"Colours\""));
  h.clearConsole();
  ASSERT_TRUE(h.colour("#FF8000"));
  // The green part 80 is 128, and 128 / 255 gives 0.5019607843137255. One colour command both
  // chooses the colour and finishes the picker, hence two lines.
  EXPECT_EQ(h.console(), (std::vector<std::string>{"colour 1.0 0.5019607843137255 0.0", "colours done"}));
  // The picker has gone: the next colour goes to the colour slider.
  h.clearConsole();
  ASSERT_TRUE(h.colour("#FF0000"));
  EXPECT_EQ(h.console(), std::vector<std::string>{"slider colour 1.0 0.0 0.0"});
}

TEST_F(DeviceHarnessTest, WithoutTheSystemPickerAColourSliderTakesTheColour) {
  EXPECT_TRUE(has(h().screen().lines, "  ColourSlider colourslider")) << h().screen().text();
  ASSERT_TRUE(h().colour("#0000FF"));
  EXPECT_EQ(h().console(), std::vector<std::string>{"slider colour 0.0 0.0 1.0"});
}

TEST(DeviceHarnessLaunch, TakesTheDelegateByNameAndRefusesABadConfiguration) {
  test::useDeviceTestApp();
  {
    DeviceHarness h;
    DeviceResult r = h.launch("NoSuchDelegate");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.reason.rfind("launch: ", 0), 0u) << r.reason;
  }
  {
    DeviceHarness h;
    EXPECT_TRUE(h.launch(std::string("Penwick.") + test::kDeviceTestDelegate)) << "the runtime's qualified name";
  }
  {
    // The constructor has no result to return, so a bad time zone is reported by launch().
    DeviceHarness h({.timeZone = "Nowhere/Else"});
    EXPECT_EQ(h.launch(test::kDeviceTestDelegate).reason, "unknown time zone 'Nowhere/Else'");
  }
}

TEST(DeviceHarnessLaunch, TheConfigurationSetsUpTheDevice) {
  // Declared outside the inner block, so the folder that serves as the device's home outlives the
  // harness using it.
  const test::TempFolder folder("penwick-config-");
  const std::filesystem::path home = folder.path();
  const std::string settings = (home / "services.conf").string();
  std::ofstream(settings) << "# smaller margins\nprint.margin = 36\n";
  {
    DeviceHarness h({.home = home.string(),
                     .device = "small",
                     .os = "12.4",
                     .locale = "fr_FR",
                     .timeZone = "Europe/Paris",
                     .settingsFile = settings});
    ASSERT_TRUE(h.launch(test::kDeviceTestDelegate));
    EXPECT_EQ(currentDeviceProfile().screenSize.width, 320);
    EXPECT_EQ(currentDeviceProfile().screenSize.height, 568);
    EXPECT_EQ(currentDeviceProfile().systemVersion, "12.4");
    EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), "fr_FR");
    EXPECT_EQ(NSTimeZone::localTimeZone().name(), "Europe/Paris");
    EXPECT_EQ(serviceSettings().printMargin, 36);
    EXPECT_EQ(containerHome(), home.string());
    EXPECT_EQ(clockMode(), ClockMode::Virtual);
  }
  {
    // Only the device is named, so version and margin must return to 17.0 and 72 instead of
    // keeping the 12.4 and 36 set above. No launch is needed: the constructor already applies the
    // configuration.
    DeviceHarness h({.device = "pad"});
    EXPECT_EQ(currentDeviceProfile().idiom, UIUserInterfaceIdiom::pad);
    EXPECT_EQ(currentDeviceProfile().systemVersion, "17.0");
    EXPECT_EQ(serviceSettings().printMargin, 72) << "back to the defaults";
  }
}

TEST(DeviceHarnessLaunch, BackgroundAndActivateFollowTheSystemVersion) {
  test::useDeviceTestApp();
  struct Case {
    const char* os;
    std::vector<std::string> console;
  };
  // The console is not cleared after the launch, so each list begins with the launch's own lines.
  // On 17 the changes arrive as scene events, and the launch already includes "scene foreground";
  // on 12 "foreground" comes only with the return from the background.
  const Case cases[] = {
      {"12", {"launched", "active", "background", "foreground", "active"}},
      {"17", {"launched", "scene foreground", "scene active", "scene background", "scene foreground", "scene active"}},
  };
  for (const Case& c : cases) {
    DeviceHarness h({.os = c.os});
    ASSERT_TRUE(h.launch(test::kDeviceTestDelegate)) << c.os;
    ASSERT_TRUE(h.background());
    ASSERT_TRUE(h.activate());
    EXPECT_EQ(h.console(), c.console) << c.os;
  }
}

}  // namespace
}  // namespace pw
