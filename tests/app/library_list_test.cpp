// The library screen's list: what it reads from Documents, the rows it shows,
// their date text, the message behind an empty list and the sizes that
// depend on the device.

#include <gtest/gtest.h>

#include <sys/time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MyCreationViewController.h"
#include "platform/Foundation/NSDateFormatter.h"
#include "platform/Foundation/NSLocale.h"
#include "platform/UIKit/UIFont.h"
#include "platform/UIKit/UIImage.h"
#include "platform/UIKit/UserInput.h"
#include "tests/app/LibraryOnDevice.h"
#include "tests/support/LibraryScreen.h"

namespace {

using pw::test::LibraryScreenTest;
using Names = std::vector<NSString>;

// "small phone" -> "small_phone".
std::string testName(std::string name) {
  // GoogleTest takes only ASCII letters, digits and underscores in the name of a parameterised
  // test, so a device name with a blank must be rewritten before it can label one. Blanks are all
  // this handles; a hyphen would pass through unchanged.
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

// The entries of Documents in the file system's own order, without hidden ones.
Names listingOrder() {
  // The order is asked of the file manager at run time because it belongs to the file system, so
  // no literal list in a test could state it.
  NSFileManager& files = NSFileManager::defaultManager();
  Names names;
  auto entries = files.contentsOfDirectoryAtURL(files.URLsForDirectory(NSDocumentDirectory, NSUserDomainMask)[0], {},
                                                NSDirectoryEnumerationSkipsHiddenFiles);
  // The last path component drops the directory part, and a folder comes out without a closing
  // slash: "Folder", not "Folder/".
  for (const auto& url : entries.value()) names.push_back(pw::fromUTF8(url.lastPathComponent()));
  return names;
}

class LibraryList : public LibraryScreenTest {};

TEST_F(LibraryList, ListsEveryEntryThatIsNotHiddenInTheListingsOrder) {
  // Names chosen so that the listing's hash order is unlikely to be sorted.
  for (const char* name : {"zeta.txt", "Alpha.txt", "note with blanks.txt", "mid.md", "b", "q.txt", "Kappa.txt"}) {
    put(name);
  }
  // The closing slash asks put() for a folder. One plain and one hidden folder are laid beside the
  // files, so the filter is tried on both kinds of entry.
  put("Folder/");
  put(".hidden.txt");
  put(".secret/");
  ASSERT_NO_FATAL_FAILURE(open());

  const Names expected = listingOrder();
  // Two comparisons are needed. The sorted copy is held against a literal, which proves that
  // listingOrder() itself misses nothing; the unsorted list then serves as the reference for
  // order. In the sorted copy capitals come first, so Kappa.txt stands before b.
  Names all = expected;
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (Names{u"Alpha.txt", u"Folder", u"Kappa.txt", u"b", u"mid.md", u"note with blanks.txt", u"q.txt",
                        u"zeta.txt"}));
  // The same order is expected of the stored list and of the rows on display, and the data
  // source's count must agree with both.
  EXPECT_EQ(namesOf(screen->fileList), expected);
  EXPECT_EQ(rowNames(), expected);
  EXPECT_EQ(screen->tableView_numberOfRowsInSection_(screen->FileListTableView.get().get(), 0),
            static_cast<NSInteger>(expected.size()));
}

TEST_F(LibraryList, RecordsSizesAndCreationDates) {
  put("five.txt", "12345");
  put("empty.txt", "");
  put("Folder/");
  // A modification date far from the creation date, so the two cannot be taken for each other.
  const struct timeval past[2] = {{946684800, 0}, {946684800, 0}};
  // This has to happen before open(), so that the old modification date is already on the file
  // when the screen records its entries.
  ASSERT_EQ(::utimes((container.documents() + "/five.txt").c_str(), past), 0);
  ASSERT_NO_FATAL_FAILURE(open());

  NSFileManager& files = NSFileManager::defaultManager();
  // Of the three entries only five.txt has a size other than 0, so it alone can tell a recorded
  // size from a default one.
  ASSERT_EQ(screen->fileList.size(), 3u);
  for (const FileInfo& file : screen->fileList) {
    const NSURL url = NSURL::fileURLWithPath(container.documents() + "/" + pw::toUTF8(file.name));
    const auto created = files.resourceValuesForURL(url, {NSURLCreationDateKey})->creationDate;
    // Without a creation date there is nothing to compare with, so the test stops here with a
    // message instead of dereferencing an empty optional.
    ASSERT_TRUE(created.has_value()) << "this file system keeps no creation dates";
    EXPECT_EQ(file.date, *created) << pw::toUTF8(file.name);
    const std::uint64_t size = file.name == u"five.txt" ? 5 : 0;  // a folder has no size of its own
    EXPECT_EQ(file.size, size) << pw::toUTF8(file.name);
  }
}

TEST_F(LibraryList, RowsShowTheNameAndTheDateTextAndNoHighlight) {
  put("a.txt");
  ASSERT_NO_FATAL_FAILURE(open());

  ASSERT_EQ(screen->FileListTableView->visibleCells().size(), 1u);
  // The cast gives null for a cell of another class, and the assertion after it keeps the outlets
  // below from being read through a null pointer.
  auto cell = std::dynamic_pointer_cast<MycreationTableViewCell>(screen->FileListTableView->visibleCells()[0]);
  ASSERT_TRUE(cell);
  const FileInfo& file = screen->fileList[0];
  EXPECT_EQ(cell->FileName->text(), NSString(u"a.txt"));
  // The expected text comes from the screen's own formatFileDate(), so this checks that the row
  // passes the file's date through it. The wording of the text is checked by LibraryDateText.
  EXPECT_EQ(cell->FileDescriptionLbl->text(), screen->formatFileDate(file.date.description()));
  ASSERT_TRUE(cell->selectedBackgroundView());
  // A selected row shows this view behind its content, so a clear colour is what keeps a tapped
  // row from being highlighted.
  EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor(), UIColor::clearColor());
  EXPECT_EQ(cell->MoreBt->actionsForTarget(screen, UIControlEventTouchUpInside),
            std::vector<std::string>{"btnmoreAct:"});
}

TEST_F(LibraryList, LogsTheDocumentsPathAndTheListedURLs) {
  put("a.txt");
  ASSERT_NO_FATAL_FAILURE(open());

  // The directory's address already ends in a slash, which is why the file's address is made by
  // appending "a.txt" with no separator. With a single file the order of the listing has no
  // influence on the expected line.
  const std::string documents =
      NSFileManager::defaultManager().URLsForDirectory(NSDocumentDirectory, NSUserDomainMask)[0].absoluteString();
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"Path:-[" + documents + "]", "[" + documents + "a.txt]"}));
}

TEST_F(LibraryList, AFailedListingIsLoggedAndLeavesTheListEmpty) {
  ::rmdir(container.documents().c_str());
  // The directory must be gone before the screen opens. Its removal with rmdir works only on an
  // empty directory, so a put() ahead of it would defeat the test.
  ASSERT_NO_FATAL_FAILURE(open());

  EXPECT_TRUE(screen->fileList.empty());
  // The error's description spans several lines; no list of URLs follows it.
  ASSERT_GE(console.lines().size(), 2u);
  // A search with rfind() from position 0 can match only at the start of the line, so a result of
  // 0 means "begins with".
  EXPECT_EQ(std::count_if(console.lines().begin(), console.lines().end(),
                          [](const std::string& line) { return line.rfind("[file:", 0) == 0; }),
            0);
  EXPECT_EQ(console.lines()[1].rfind("Error while retrieving files: Error Domain=NSCocoaErrorDomain Code=260 ", 0), 0u)
      << console.lines()[1];
  auto message = std::dynamic_pointer_cast<UILabel>(screen->FileListTableView->backgroundView());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text(), NSString(u"There is no file created yet."));
}

TEST_F(LibraryList, MoreButtonMakesItsRowTheCurrentFileAlsoInASearchResult) {
  put("first.txt");
  put("second.txt");
  ASSERT_NO_FATAL_FAILURE(open());

  // The listing's order is not known beforehand, so the row of second.txt is looked up. With two
  // files it is either 0 or 1.
  const std::size_t secondRow = screen->fileList[0].name == u"second.txt" ? 0 : 1;
  // A failed assertion inside this lambda returns from the lambda, not from the test, so the
  // checks after a call still run. The lambda must return nothing for ASSERT_TRUE to compile in
  // it.
  auto more = [&](std::size_t row) {
    auto cell = std::dynamic_pointer_cast<MycreationTableViewCell>(screen->FileListTableView->visibleCells().at(row));
    ASSERT_TRUE(cell);
    // The tap returns something only when it could not be made, and its message then explains the
    // failure. An empty result means that the button received the tap.
    const auto tapped = pw::UserInput::tap(cell->MoreBt.get());
    ASSERT_FALSE(tapped) << tapped->message;
  };
  more(secondRow);
  EXPECT_EQ(screen->FilenameLBL, u"second.txt");
  EXPECT_EQ(screen->FileDateTime, screen->formatFileDate(screen->fileList[secondRow].date.description()));
  // The More button opened the per-file menu over the list; a tap beside it closes it.
  screen->MoreViewAndRenameViewTap_();

  // A search result on display: row 0 is the only match.
  screen->FileSearchTf->setText(u"FIRST");
  // The test fills the filtered list itself, next to the search text, and then reloads. The three
  // steps together bring the search result on display without any typing.
  screen->filteredTableData = screen->filesMatchingSearch(screen->fileList, u"FIRST");
  screen->FileListTableView->reloadData();
  runTurns();
  ASSERT_EQ(rowNames(), Names{u"first.txt"});
  // FilenameLBL still holds second.txt from the first tap, so it has to change here. If the full
  // list happens to begin with second.txt, looking up row 0 there instead of in the search result
  // would also give the wrong name.
  more(0);
  EXPECT_EQ(screen->FilenameLBL, u"first.txt");
}

// ---- date text -------------------------------------------------------------------

struct DateCase {
  const char* locale;
  const char* zone;
  pw::HourCycle cycle;
  const char16_t* input;
  // No value means that formatFileDate() must return nothing for this input, which is different
  // from returning an empty string.
  std::optional<NSString> text;
};

// The screen fixture is a GoogleTest fixture already, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second Test base class.
class LibraryDateText : public LibraryScreenTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(LibraryDateText, ReadsTheStandardFormAndWritesMonthDayTimeAndWeekday) {
  const DateCase& c = GetParam();
  // Locale, zone and hour cycle are set before the screen opens and before the text is made. An
  // unknown zone stops the case, so that it cannot go on in the wrong zone.
  pw::setCurrentLocale(c.locale);
  ASSERT_TRUE(pw::setCurrentTimeZone(c.zone));
  pw::setDeviceHourCycle(c.cycle);
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(screen->formatFileDate(c.input), c.text);
}

// The input is in UTC and the text in the device's zone, with seconds dropped: 09:07:30 gives
// 10:07 in Paris, 12:37 in Tehran (+3:30) and 12:07 in Riyadh (+3). In Tokyo 23:59:59 on December
// 31 becomes 08:59 on January 01. The Thai calendar shares month and day with the Gregorian one
// and differs in the year, so there the weekday is what gives a misread year away.
INSTANTIATE_TEST_SUITE_P(
    Devices, LibraryDateText,
    ::testing::Values(DateCase{"en_US", "Europe/Paris", pw::HourCycle::LocaleDefault, u"2024-03-05 09:07:30 +0000",
                               NSString(u"March 05, 10:07 Tue")},
                      DateCase{"en_US", "UTC", pw::HourCycle::LocaleDefault, u"2024-12-31 23:59:59 +0000",
                               NSString(u"December 31, 23:59 Tue")},
                      // The time zone moves the day.
                      DateCase{"en_US", "Asia/Tokyo", pw::HourCycle::LocaleDefault, u"2024-12-31 23:59:59 +0000",
                               NSString(u"January 01, 08:59 Wed")},
                      DateCase{"de_DE", "Europe/Berlin", pw::HourCycle::LocaleDefault, u"2024-03-05 09:07:30 +0000",
                               NSString(u"März 05, 10:07 Di.")},
                      // Devices whose calendar is not the Gregorian one: the standard form is
                      // read as the Gregorian date it is, and written in the device's calendar.
                      // 2024-03-05 is a Tuesday: 15 Esfand 1402, 24 Sha'ban 1445.
                      DateCase{"th_TH", "UTC", pw::HourCycle::LocaleDefault, u"2024-03-05 09:07:30 +0000",
                               NSString(u"มีนาคม 05, 09:07 อ.")},
                      DateCase{"fa_IR", "Asia/Tehran", pw::HourCycle::LocaleDefault, u"2024-03-05 09:07:30 +0000",
                               NSString(u"اسفند ۱۵, ۱۲:۳۷ سه‌شنبه")},
                      DateCase{"ar_SA", "Asia/Riyadh", pw::HourCycle::LocaleDefault, u"2024-03-05 09:07:30 +0000",
                               NSString(u"شعبان ٢٤, ١٢:٠٧ الثلاثاء")},
                      // A 12-hour device rewrites the 24-hour reading pattern, which then reads nothing.
                      DateCase{"en_GB", "Europe/London", pw::HourCycle::TwelveHour, u"2024-03-05 09:07:30 +0000",
                               std::nullopt},
                      DateCase{"en_US", "UTC", pw::HourCycle::LocaleDefault, u"yesterday", std::nullopt},
                      DateCase{"en_US", "UTC", pw::HourCycle::LocaleDefault, u"", std::nullopt}));

// On a device set to a locale with a calendar of its own, a file's row and
// its read view show the file's real creation date and weekday: the same text
// as the creation date written directly in the device's locale and zone.
class LibraryDatesOnDevice : public pw::test::LibraryOnDeviceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LibraryDatesOnDevice, ARowShowsTheFilesRealDateAndWeekday) {
  // The locale and zone are in force before the file is archived and before any formatter is made,
  // so the app and the test's own formatters work under the same settings.
  launch({.locale = GetParam(), .timeZone = "Asia/Tokyo"});
  archive("a.txt", "a");
  auto library = openLibraryFromMenu();
  ASSERT_NE(library, nullptr);
  const auto values = NSFileManager::defaultManager().resourceValuesForURL(NSURL::fileURLWithPath(path("a.txt")),
                                                                           {NSURLCreationDateKey});
  ASSERT_TRUE(values && values->creationDate);
  // This formatter writes the stored date directly, without the detour through the description
  // text that formatFileDate() reads. A misreading on that detour would therefore show as a
  // difference.
  NSDateFormatter direct;
  direct.setDateFormat(u"MMMM dd, HH:mm EEE");
  const NSString expected = direct.stringFromDate(*values->creationDate);
  NSDateFormatter weekday;
  weekday.setDateFormat(u"EEE");
  const NSString day = weekday.stringFromDate(*values->creationDate);
  // An empty weekday would make the "ends in" check below true for any text, so it is ruled out
  // first.
  ASSERT_FALSE(day.empty());

  auto cell = std::dynamic_pointer_cast<MycreationTableViewCell>(library->FileListTableView->visibleCells().at(0));
  ASSERT_TRUE(cell);
  // A missing text becomes an empty one here, so the comparison below fails with a readable
  // message instead of an exception.
  const NSString shown = cell->FileDescriptionLbl->text().value_or(u"");
  EXPECT_EQ(pw::toUTF8(shown), pw::toUTF8(expected));
  // The length is compared first because the subtraction is unsigned: a shown text shorter than
  // the weekday would wrap to a huge position, and compare() would throw.
  EXPECT_TRUE(shown.size() >= day.size() && shown.compare(shown.size() - day.size(), day.size(), day) == 0)
      << pw::toUTF8(shown) << " does not end in " << pw::toUTF8(day);

  // Tapping the row opens the read view, whose date label must carry the same text as the row.
  ASSERT_TRUE(h().row("FileListTableView", 0));
  EXPECT_EQ(labelText(library->ReadViewFileDateTime), pw::toUTF8(expected));
}

// The first three locales bring calendars of their own; en_US is the Gregorian one to compare them
// with.
INSTANTIATE_TEST_SUITE_P(Calendars, LibraryDatesOnDevice, ::testing::Values("th_TH", "fa_IR", "ar_SA", "en_US"));

TEST_F(LibraryList, ARowWhoseDateTextCannotBeMadeKeepsItsDateLineAndIsLogged) {
  // This is the pair of settings for which LibraryDateText expects no text at all, so the row is
  // configured without a date to show.
  pw::setCurrentLocale("en_GB");
  pw::setDeviceHourCycle(pw::HourCycle::TwelveHour);
  put("a.txt");
  ASSERT_NO_FATAL_FAILURE(open());

  auto cell = std::dynamic_pointer_cast<MycreationTableViewCell>(screen->FileListTableView->visibleCells().at(0));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->FileName->text(), NSString(u"a.txt"));
  EXPECT_EQ(cell->FileDescriptionLbl->text(), NSString(u"Date"));  // the storyboard's text
  // One file gives one row, and the failure must be logged exactly once for it.
  EXPECT_EQ(std::count(console.lines().begin(), console.lines().end(), "Failed to parse the date."), 1);
}

// ---- empty-list message ------------------------------------------------------------

class LibraryEmptyMessage : public LibraryScreenTest, public ::testing::WithParamInterface<pw::DeviceProfile> {
 protected:
  // Null when the list has no background view or one that is not a label, so a caller that cannot
  // be sure of the label has to check before using it.
  Ref<UILabel> message() const {
    return std::dynamic_pointer_cast<UILabel>(screen->FileListTableView->backgroundView());
  }
};

TEST_P(LibraryEmptyMessage, AnEmptyDirectoryShowsTheGreyCentredMessageWithoutSeparators) {
  ASSERT_NO_FATAL_FAILURE(open(GetParam()));

  EXPECT_EQ(rowNames(), Names{});
  auto label = message();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), NSString(u"There is no file created yet."));
  EXPECT_EQ(label->textColor(), UIColor::grayColor());
  EXPECT_EQ(label->font(), UIFont::systemFontOfSize(16));
  EXPECT_EQ(label->textAlignment(), NSTextAlignment::center);
  // Zero lines means no limit, so the message may wrap on a narrow screen.
  EXPECT_EQ(label->numberOfLines(), 0);
  EXPECT_EQ(screen->FileListTableView->separatorStyle(), UITableViewCellSeparatorStyle::none);
}

TEST_P(LibraryEmptyMessage, TheMessageFollowsTheListAndTheSearchText) {
  put("a.txt");
  ASSERT_NO_FATAL_FAILURE(open(GetParam()));
  // With a file on display the label is still there as the background view; it is its text that is
  // missing.
  EXPECT_FALSE(message()->text());

  // One state of the screen and the message expected for it: the search text, whether the full
  // list has files, and whether the filtered list has any.
  struct Step {
    const char16_t* search;
    bool withFiles;
    bool matches;
    std::optional<NSString> text;
  };
  // The search text decides which list counts. With text, only the filtered list matters, so "a"
  // without matches gives "No File Found." even when there are no files at all. Without text, only
  // the full list matters, so an empty filtered list beside existing files gives no message.
  const Step steps[] = {
      {u"zzz", true, false, NSString(u"No File Found.")},
      {u"a", true, true, std::nullopt},
      {u"", true, false, std::nullopt},
      {u"", false, false, NSString(u"There is no file created yet.")},
      {u"a", false, false, NSString(u"No File Found.")},
  };
  // A copy is needed because the loop overwrites the screen's own list at each step.
  const std::vector<FileInfo> files = screen->fileList;
  for (const Step& s : steps) {
    screen->fileList = s.withFiles ? files : std::vector<FileInfo>{};
    screen->filteredTableData = s.matches ? files : std::vector<FileInfo>{};
    screen->FileSearchTf->setText(NSString(s.search));
    // Holding a reference keeps the old label alive during the update, so a new label cannot be
    // given the same address and the comparison below is sound.
    const Ref<UIView> before = screen->FileListTableView->backgroundView();
    screen->updateEmptyListMessage();
    EXPECT_NE(screen->FileListTableView->backgroundView(), before);
    EXPECT_EQ(message()->text(), s.text) << pw::toUTF8(s.search) << " " << s.withFiles;
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, LibraryEmptyMessage,
                         ::testing::Values(pw::DeviceProfile::smallPhone(), pw::DeviceProfile::phone(),
                                           pw::DeviceProfile::pad()),
                         [](const auto& param) { return testName(param.param.name); });

// ---- sizes per device class ------------------------------------------------------------

struct DeviceCase {
  pw::DeviceProfile device;
  // The last value is used for both the width and the height of the menu's icon.
  CGFloat listRow, menuRow, menuHeight, searchRadius, iconSize;
};

class LibraryDeviceSizes : public LibraryScreenTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(LibraryDeviceSizes, RowsMenuAndSearchFieldTakeTheDeviceClassValues) {
  const DeviceCase& c = GetParam();
  put("a.txt");
  ASSERT_NO_FATAL_FAILURE(open(c.device));

  // The first get() leaves the outlet and the second the shared pointer, because the data source
  // and delegate methods take the table as a plain pointer.
  UITableView* list = screen->FileListTableView.get().get();
  UITableView* menu = screen->FileFeatureTableView.get().get();
  // One method answers for both tables and tells them apart by the table it is given. The list's
  // height is checked again below on a laid-out row, which needs the file put above.
  EXPECT_EQ(screen->tableView_heightForRowAtIndexPath_(list, NSIndexPath{0, 0}), c.listRow);
  EXPECT_EQ(screen->tableView_heightForRowAtIndexPath_(menu, NSIndexPath{0, 0}), c.menuRow);
  EXPECT_EQ(screen->FileListTableView->rectForRowAtIndexPath(NSIndexPath{0, 0}).size.height, c.listRow);
  // The height has to hold the menu's four rows: 4 x 40 = 160 of 190 on the small phone, 4 x 60 =
  // 240 of 260 on the phone and 4 x 85 = 340 of 385 on the pad.
  EXPECT_EQ(screen->FileFeatureViewHeight->constant(), c.menuHeight);
  EXPECT_EQ(screen->FileSearchTfBack->layer()->cornerRadius(), c.searchRadius);
  EXPECT_EQ(screen->FileSearchTf->layer()->cornerRadius(), c.searchRadius);

  auto cell = std::dynamic_pointer_cast<FileFeatureTableViewCell>(
      screen->tableView_cellForRowAtIndexPath_(menu, NSIndexPath{0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->FileFeatureImageWidth->constant(), c.iconSize);
  EXPECT_EQ(cell->FileFeatureImageHeight->constant(), c.iconSize);
  // No font is named "Helvetica Neue " (with the blank): the title keeps its font.
  EXPECT_EQ(cell->FileFeatureName->font(), UIFont::systemFontOfSize(17));
}

INSTANTIATE_TEST_SUITE_P(Devices, LibraryDeviceSizes,
                         ::testing::Values(DeviceCase{pw::DeviceProfile::smallPhone(), 70, 40, 190, 20, 15},
                                           DeviceCase{pw::DeviceProfile::pad(), 85, 85, 385, 27.5, 25},
                                           DeviceCase{pw::DeviceProfile::phone(), 70, 60, 260, 20, 20},
                                           // The small-phone size wins over the pad idiom; other pad sizes are pads.
                                           DeviceCase{[] {
                                                        auto d = pw::DeviceProfile::pad();
                                                        // The altered profiles need names of their own
                                                        // because the test names are built from them, and
                                                        // GoogleTest refuses two equal names within one
                                                        // suite.
                                                        d.name = "smallpad";
                                                        d.screenSize = {320, 568};
                                                        return d;
                                                      }(),
                                                      70, 40, 190, 20, 15},
                                           DeviceCase{[] {
                                                        auto d = pw::DeviceProfile::pad();
                                                        d.name = "bigpad";
                                                        d.screenSize = {1024, 1366};
                                                        return d;
                                                      }(),
                                                      85, 85, 385, 27.5, 25}),
                         [](const auto& param) { return testName(param.param.device.name); });

// ---- the per-file menu -------------------------------------------------------------

TEST_F(LibraryList, TheMenuShowsFourRowsFromTheListAndThreeFromTheReadView) {
  ASSERT_NO_FATAL_FAILURE(open());
  UITableView* menu = screen->FileFeatureTableView.get().get();

  struct Row {
    const char16_t* name;
    const char16_t* image;
  };
  // The number is the value of filelistmore under which these rows are expected. "Edit" is the one
  // title whose image has another name, "Edit Note".
  const std::vector<std::pair<NSInteger, std::vector<Row>>> tables = {
      {0, {{u"Edit", u"Edit Note"}, {u"Rename", u"Rename"}, {u"Share", u"Share"}, {u"Delete", u"Delete"}}},
      {1, {{u"Rename", u"Rename"}, {u"Share", u"Share"}, {u"Delete", u"Delete"}}},
  };
  for (const auto& [mode, rows] : tables) {
    // Nothing is reloaded after this, so the data source methods must look at filelistmore
    // whenever they are called.
    screen->filelistmore = mode;
    // A wrong count ends the test here, before a cell is requested for a row that the menu does
    // not have.
    ASSERT_EQ(screen->tableView_numberOfRowsInSection_(menu, 0), static_cast<NSInteger>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      auto cell = std::dynamic_pointer_cast<FileFeatureTableViewCell>(
          screen->tableView_cellForRowAtIndexPath_(menu, NSIndexPath{0, static_cast<NSInteger>(i)}));
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->FileFeatureName->text(), NSString(rows[i].name));
      ASSERT_TRUE(cell->FileFeatureImage->image()) << pw::toUTF8(rows[i].image);
      EXPECT_EQ(cell->FileFeatureImage->image()->name(), rows[i].image);
    }
  }
  // Any non-zero value shows the read view's rows.
  screen->filelistmore = -3;
  EXPECT_EQ(screen->tableView_numberOfRowsInSection_(menu, 0), 3);
}

// ---- set-up ---------------------------------------------------------------------------

TEST_F(LibraryList, SetUpHidesThePanelsAndDressesTheViews) {
  ASSERT_NO_FATAL_FAILURE(open());

  // The elements of a braced list in a range-for must have one type, so the button's reference is
  // converted to a view's by hand.
  for (const auto& panel : {screen->MoreView.get(), screen->FileFeatureView.get(), screen->RenameViewBack.get(),
                            screen->AlertViewBack.get(), screen->SearchCrossView.get(),
                            Ref<UIView>(screen->KeyBoardDismissBt.get()), screen->ReadViewBack.get()}) {
    EXPECT_TRUE(panel->isHidden());
  }
  EXPECT_EQ(screen->screenWidth, 390);
  EXPECT_EQ(screen->screenHeight, 844);

  const auto& header = screen->HeaderView->layer();
  EXPECT_EQ(header->shadowColor(), UIColor::blackColor());
  // The opacity is a float and 0.06 has no exact binary form, so it is compared with a small
  // tolerance.
  EXPECT_FLOAT_EQ(header->shadowOpacity(), 0.06f);
  EXPECT_EQ(header->shadowOffset(), (CGSize{0, 4}));
  EXPECT_EQ(header->shadowRadius(), 5);

  EXPECT_TRUE(screen->RenameView->clipsToBounds());
  EXPECT_EQ(screen->RenameView->layer()->cornerRadius(), 30);
  // The two corners with the smallest y are the upper ones; the lower corners stay square.
  EXPECT_EQ(screen->RenameView->layer()->maskedCorners(), kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner);

  NSAttributes placeholder;
  // Dividing by 255.0 keeps the fractions. With an integer divisor 88 / 255 would be 0 and the
  // colour black.
  placeholder.foregroundColor = UIColor::colorWithRed(88 / 255.0, 104 / 255.0, 119 / 255.0, 1);
  placeholder.font = UIFont::systemFontOfSize(14);
  EXPECT_EQ(screen->FileSearchTf->attributedPlaceholder(), NSAttributedString(u"Search", placeholder));
  EXPECT_EQ(screen->RenameViewTextFeild->attributedPlaceholder(),
            NSAttributedString(u"Enter New File Name", placeholder));

  // Taps on the four dimming views and downward swipes on the two panels.
  auto recognizers = [](const Ref<UIView>& v) { return v->gestureRecognizers(); };
  // Exactly one recognizer is expected on each view, so set-up code that ran twice and added a
  // second one would fail here.
  for (const auto& dimming : {screen->FileFeatureViewDismissView.get(), screen->MoreViewDismissViewFile.get(),
                              screen->MoreViewHideView.get(), screen->FileFeatureViewHideView.get()}) {
    ASSERT_EQ(recognizers(dimming).size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<UITapGestureRecognizer>(recognizers(dimming)[0]));
  }
  for (const auto& panel : {screen->MoreView.get(), screen->FileFeatureView.get()}) {
    ASSERT_EQ(recognizers(panel).size(), 1u);
    auto swipe = std::dynamic_pointer_cast<UISwipeGestureRecognizer>(recognizers(panel)[0]);
    ASSERT_TRUE(swipe);
    EXPECT_EQ(swipe->direction(), UISwipeGestureRecognizerDirectionDown);
    // A view with user interaction turned off receives no touches, and its swipe recognizer would
    // then never fire.
    EXPECT_TRUE(panel->isUserInteractionEnabled());
  }
  // The two tables share the screen as their data source and delegate.
  for (const auto& table : {screen->FileListTableView.get(), screen->FileFeatureTableView.get()}) {
    EXPECT_EQ(std::dynamic_pointer_cast<MyCreationViewController>(table->dataSource()), screen);
    EXPECT_EQ(std::dynamic_pointer_cast<MyCreationViewController>(table->delegate()), screen);
  }
}

}  // namespace
