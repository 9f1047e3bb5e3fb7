// The library's sort actions, its search filter and the search's clear button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MyCreationViewController.h"
#include "tests/support/LibraryScreen.h"

namespace {

using Names = std::vector<NSString>;

// The size is always 0 and the date defaults to the epoch, so entries made by name alone tie on
// their date.
FileInfo file(const char16_t* name, double seconds = 0) {
  return FileInfo{name, 0, NSDate::dateWithTimeIntervalSince1970(seconds)};
}

class LibrarySort : public pw::test::LibraryScreenTest {
 protected:
  // Opening the screen writes lines of its own. They are cleared last, so a test that compares the
  // whole console sees the output of its sort action alone.
  void SetUp() override {
    LibraryScreenTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(open());
    console.clear();
  }
};

struct SortCase {
  // The action is sent by its selector's name, as a button would send it, so the test also covers
  // the name under which the method is registered.
  const char* action;
  Names before;
  Names after;
  const char* log;
};

class LibrarySortByName : public LibrarySort, public ::testing::WithParamInterface<SortCase> {};

TEST_P(LibrarySortByName, SortsStablyByCodePointAndClosesThePanel) {
  const SortCase& c = GetParam();
  screen->fileList.clear();
  for (const auto& n : c.before) screen->fileList.push_back(file(n.c_str()));
  // The panel is shown first; otherwise a sort that never closed it would pass the check below.
  screen->MoreView->setHidden(false);

  ASSERT_TRUE(pw::sendAction(screen, c.action, nullptr));
  EXPECT_EQ(namesOf(screen->fileList), c.after);
  EXPECT_EQ(console.lines(), std::vector<std::string>{c.log});
  EXPECT_TRUE(screen->MoreView->isHidden());
  // The list, the log and the panel are settled when the action returns. The rows on display are
  // read after the screen has had its turns.
  runTurns();
  EXPECT_EQ(rowNames(), c.after);
}

// "B" is U+0042 and "a" is U+0061, so capitals come first, and "file10" precedes "file2" because
// "1" is less than "2". The accented names compare as U+00E9, which is above "z" (U+007A),
// although one of them is spelled with a plain "e" first. Since ties keep their order, Z to A is
// not simply A to Z reversed.
INSTANTIATE_TEST_SUITE_P(
    Orders, LibrarySortByName,
    ::testing::Values(
        SortCase{"ShortAtoZBt:", {u"b.txt", u"B.txt", u"a.txt"}, {u"B.txt", u"a.txt", u"b.txt"}, "ShortAToZ IS CALL"},
        SortCase{"ShortZtoABt:", {u"b.txt", u"B.txt", u"a.txt"}, {u"b.txt", u"a.txt", u"B.txt"}, "ShortZToA IS CALL"},
        SortCase{"ShortAtoZBt:",
                 {u"file2.txt", u"file10.txt", u"file1"},
                 {u"file1", u"file10.txt", u"file2.txt"},
                 "ShortAToZ IS CALL"},
        // Canonically equal names are ties and keep their order, in both directions.
        SortCase{"ShortAtoZBt:",
                 {u"e\u0301.txt", u"z", u"\u00E9.txt"},
                 {u"z", u"e\u0301.txt", u"\u00E9.txt"},
                 "ShortAToZ IS CALL"},
        SortCase{"ShortZtoABt:",
                 {u"e\u0301.txt", u"a", u"\u00E9.txt"},
                 {u"e\u0301.txt", u"\u00E9.txt", u"a"},
                 "ShortZToA IS CALL"},
        SortCase{"ShortDateBt:", {}, {}, "ShortDate IS CALL"}));

TEST_F(LibrarySort, ByDateOldestFirstKeepingTiesInOrder) {
  screen->fileList = {file(u"new", 300), file(u"tieA", 100), file(u"old", 50), file(u"tieB", 100)};
  // The dates are 50, 100, 100 and 300 in the end. The two ties must stay as tieA, tieB, which an
  // unstable sort would not guarantee.
  screen->ShortDateBt_();
  EXPECT_EQ(namesOf(screen->fileList), (Names{u"old", u"tieA", u"tieB", u"new"}));
}

TEST_F(LibrarySort, ASortLeavesTheShownSearchResultAsItWas) {
  screen->fileList = {file(u"b.txt"), file(u"a.txt"), file(u"c.md")};
  screen->FileSearchTf->setText(u"txt");
  screen->filteredTableData = screen->filesMatchingSearch(screen->fileList, u"txt");
  // This reorders the full list to a.txt, b.txt, c.md, while the filtered list keeps the order in
  // which it was filled, b.txt before a.txt.
  screen->ShortAtoZBt_();
  runTurns();
  EXPECT_EQ(namesOf(screen->filteredTableData), (Names{u"b.txt", u"a.txt"}));
  EXPECT_EQ(rowNames(), (Names{u"b.txt", u"a.txt"}));
  // The next filter runs over the sorted list.
  EXPECT_EQ(namesOf(screen->filesMatchingSearch(screen->fileList, u"txt")), (Names{u"a.txt", u"b.txt"}));
}

struct SearchCase {
  const char16_t* text;
  Names matches;
};

class LibrarySearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(LibrarySearch, KeepsTheNamesContainingTheTextInAnyCaseInListOrder) {
  const std::vector<FileInfo> list = {file(u"Notes.TXT"),         file(u"plan.md"), file(u"caf\u00E9.txt"),
                                      file(u"\u0130stanbul.txt"), file(u"a b.txt"), file(u"Folder")};
  // The controller is created without opening its view, so filesMatchingSearch() has to work from
  // its arguments and must not touch an outlet.
  auto screen = std::make_shared<MyCreationViewController>();
  Names found;
  for (const auto& f : screen->filesMatchingSearch(list, GetParam().text)) found.push_back(f.name);
  EXPECT_EQ(found, GetParam().matches) << pw::toUTF8(GetParam().text);
}

// A match may start anywhere in the name, as "older" does in "Folder". "cafe." finds nothing
// because "é" is not "e". The lower-cased "İstanbul" has a combining dot between "i" and "s", so
// "istan" is not a part of it, while the same text with the dot is.
INSTANTIATE_TEST_SUITE_P(
    Texts, LibrarySearch,
    ::testing::Values(
        // The extension takes part in the match.
        SearchCase{u"TXT", {u"Notes.TXT", u"caf\u00E9.txt", u"\u0130stanbul.txt", u"a b.txt"}},
        SearchCase{u"older", {u"Folder"}},
        // Canonically equivalent spellings match; no accent folding.
        SearchCase{u"cafe\u0301", {u"caf\u00E9.txt"}}, SearchCase{u"cafe.", {}},
        // The default lower-case mapping, not a locale's: "İ" lower-cases to "i" with a combining dot.
        SearchCase{u"i\u0307stan", {u"\u0130stanbul.txt"}}, SearchCase{u"istan", {}},
        // Blanks are searched for like any character.
        SearchCase{u" ", {u"a b.txt"}}, SearchCase{u"zzz", {}}));

TEST_F(LibrarySort, ClearingTheSearchShowsTheWholeListAndItsMessage) {
  screen->fileList = {file(u"b.txt"), file(u"a.txt")};
  screen->FileSearchTf->setText(u"a");
  screen->filteredTableData = screen->filesMatchingSearch(screen->fileList, u"a");
  // The clear button and the keyboard focus are put in place by hand, so that the tap has both of
  // them to undo.
  screen->SearchCrossView->setHidden(false);
  ASSERT_TRUE(screen->FileSearchTf->becomeFirstResponder());

  screen->SearchCrossBt_();
  runTurns();
  EXPECT_EQ(screen->FileSearchTf->text(), NSString());
  EXPECT_FALSE(screen->FileSearchTf->isFirstResponder());
  EXPECT_TRUE(screen->SearchCrossView->isHidden());
  EXPECT_EQ(rowNames(), (Names{u"b.txt", u"a.txt"}));

  screen->fileList.clear();
  // The message is read without running any turns, so it must be in place when the action returns.
  screen->SearchCrossBt_();
  auto message = std::dynamic_pointer_cast<UILabel>(screen->FileListTableView->backgroundView());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text(), NSString(u"There is no file created yet."));
}

}  // namespace
