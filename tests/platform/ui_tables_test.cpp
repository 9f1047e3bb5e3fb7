/*
 * Checks when tables and collections ask their data source for counts and cells, which rows they
 * show, and how cells are reused, selected and built from a storyboard. The sources write their
 * callbacks to a log, and a cell factory counts the cells it makes, so a test changes the source,
 * reloads and compares both. Counts are fetched during reloadData(), but cells only at the layout
 * pass, which runTurns() or layoutIfNeeded() brings about. The fixture owns the source; the table
 * does not keep it alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/UIKit/UICollectionView.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UINavigationController.h"
#include "platform/UIKit/UITableView.h"
#include "platform/UIKit/UITextView.h"
#include "platform/UIKit/UIViewController.h"
#include "tests/support/ui_screens_fixture.h"

// Classes the test storyboard names.
struct ListCell : UITableViewCell {
  IBOutlet<UILabel> NameLbl;
};
// The registration lets the class be found by name and the label be connected under "NameLbl".
PW_REGISTER_CLASS(ListCell, UITableViewCell, c) { c.outlet("NameLbl", &ListCell::NameLbl); }

// Serves as data source and delegate for its own views. Nothing in the code sets those links, so
// they come from the storyboard.
struct ListScreen : UIViewController, UITableViewDataSource, UITableViewDelegate, UITextViewDelegate {
  IBOutlet<UITableView> List;
  IBOutlet<UITextView> Text;
  std::vector<NSString> names{u"a.txt", u"b.txt"};
  NSInteger tableView_numberOfRowsInSection_(UITableView*, NSInteger) override {
    return static_cast<NSInteger>(names.size());
  }
  Ref<UITableViewCell> tableView_cellForRowAtIndexPath_(UITableView* table, const NSIndexPath& path) override {
    // The cast gives null when the identifier yields no cell or one of another class, and that
    // null is returned unchanged.
    auto cell = std::dynamic_pointer_cast<ListCell>(table->dequeueReusableCellWithIdentifier(u"ListCell", path));
    // A reused cell still carries the text of its former row, so the label is written on each
    // request.
    if (cell) cell->NameLbl->setText(names[static_cast<std::size_t>(path.row)]);
    return cell;
  }
};
PW_REGISTER_CLASS(ListScreen, UIViewController, c) {
  c.outlet("List", &ListScreen::List);
  c.outlet("Text", &ListScreen::Text);
}

namespace {

using Log = std::vector<std::string>;

// Gives "section.row", so {0, 3} becomes "0.3".
std::string at(const NSIndexPath& p) { return std::to_string(p.section) + "." + std::to_string(p.row); }

// A cell that carries a closure, as app cells do.
struct NoteCell : UITableViewCell {
  // Set by the data source each time the cell is handed out, and empty until then.
  std::function<void(const std::string&)> onMore;
};

// Records the calls it gets in order. Requests for the section count and for heights are answered
// without a log entry, so expected logs hold only "rows", "cell" and "select" lines.
struct TableSource : NSObject, UITableViewDataSource, UITableViewDelegate {
  Log log;
  // One entry per section, holding its number of rows. The default is one section of five.
  std::vector<NSInteger> rows{5};
  std::vector<CGFloat> heights;  // per row of section 0; empty: automatic
  // Raised by the factory and not by the cell request below, so it counts constructions and leaves
  // out reuse.
  int cellsMade = 0;

  NSInteger numberOfSectionsInTableView_(UITableView*) override { return static_cast<NSInteger>(rows.size()); }
  NSInteger tableView_numberOfRowsInSection_(UITableView*, NSInteger section) override {
    log.push_back("rows " + std::to_string(section));
    return rows[static_cast<std::size_t>(section)];
  }
  Ref<UITableViewCell> tableView_cellForRowAtIndexPath_(UITableView* table, const NSIndexPath& path) override {
    log.push_back("cell " + at(path));
    auto cell = table->dequeueReusableCellWithIdentifier(u"NoteCell", path);
    if (auto note = std::dynamic_pointer_cast<NoteCell>(cell)) {
      // The path is copied into the closure. A reused cell gets a new closure here, which is what
      // stops it from reporting its former row. The source is captured by plain pointer and must
      // be alive when the closure runs.
      note->onMore = [this, path](const std::string& what) { log.push_back(what + " " + at(path)); };
    }
    return cell;
  }
  CGFloat tableView_heightForRowAtIndexPath_(UITableView*, const NSIndexPath& path) override {
    // Rows past the end of the list, and sections other than 0, fall through to the automatic
    // height. With {70, 70} and five rows, rows 2 to 4 are automatic.
    if (path.section == 0 && static_cast<std::size_t>(path.row) < heights.size()) {
      return heights[static_cast<std::size_t>(path.row)];
    }
    return UITableViewAutomaticDimension;
  }
  void tableView_didSelectRowAtIndexPath_(UITableView*, const NSIndexPath& path) override {
    log.push_back("select " + at(path));
  }
};

class TablesTest : public pw::testing::UIScreensTest {
 protected:
  void SetUp() override {
    UIScreensTest::SetUp();
    window = keyWindow();
    // At 100 points high and 44 per row, rows 0 to 2 are in view; row 2 spans 88 to 132 and is cut
    // off.
    table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 100));
    source = std::make_shared<TableSource>();
    // Must be registered before the first layout, because the source dequeues under this
    // identifier.
    table->registerCellFactory(u"NoteCell", [this] {
      ++source->cellsMade;
      return std::make_shared<NoteCell>();
    });
    table->setDataSource(source);
    table->setDelegate(source);
    window->addSubview(table);
    // Performs the first load, which already makes three cells for the default five rows. Clearing
    // the log afterwards gives each test an empty one, but cellsMade keeps its count.
    runTurns();
    source->log.clear();
  }
  std::vector<std::string> visibleRows() const {
    std::vector<std::string> out;
    for (const auto& p : table->indexPathsForVisibleRows()) out.push_back(at(p));
    return out;
  }
  Ref<UIWindow> window;
  Ref<UITableView> table;
  Ref<TableSource> source;
};

TEST_F(TablesTest, AReloadCountsAtOnceAndAsksForCellsOnlyAtTheLayoutPass) {
  source->rows = {3};
  table->reloadData();
  // No "cell" entry yet: the reload has only asked for the number of rows.
  EXPECT_EQ(source->log, (Log{"rows 0"}));
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);
  runTurns();
  EXPECT_EQ(source->log, (Log{"rows 0", "cell 0.0", "cell 0.1", "cell 0.2"}));

  // A table that has not loaded yet counts when asked, still without cells.
  auto fresh = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 100));
  // This table is never added to a window or laid out, so the count can only come from asking the
  // source directly.
  fresh->setDataSource(source);
  source->log.clear();
  EXPECT_EQ(fresh->numberOfRowsInSection(0), 3);
  EXPECT_EQ(source->log, (Log{"rows 0"}));
}

TEST_F(TablesTest, LayoutIfNeededAppliesAReloadAtOnce) {
  source->rows = {1};
  table->reloadData();
  table->layoutIfNeeded();
  EXPECT_EQ(source->log, (Log{"rows 0", "cell 0.0"}));
  EXPECT_EQ(table->visibleCells().size(), 1u);
}

TEST_F(TablesTest, OnlyRowsInsideTheBoundsGetCellsAndCellsAreReused) {
  struct Case {
    const char* name;
    std::vector<NSInteger> rows;
    std::vector<CGFloat> heights;
    std::vector<std::string> visible;
    CGRect secondRow;  // of the last section
  };
  // The bounds end at 100. In the third case section 0 takes 0 to 60 and row 1.0 takes 60 to 104,
  // so row 1.1 starts at 104 and is not visible. With {70, 70}, row 1 is visible from 70 and row 2
  // starts at 140.
  const std::vector<Case> cases = {
      {"default height 44", {5}, {}, {"0.0", "0.1", "0.2"}, CGRectMake(0, 44, 320, 44)},
      {"delegate heights", {5}, {70, 70}, {"0.0", "0.1"}, CGRectMake(0, 70, 320, 70)},
      {"two sections", {1, 3}, {60}, {"0.0", "1.0"}, CGRectMake(0, 104, 320, 44)},
      {"empty", {0}, {}, {}, CGRect{}},
  };
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    source->rows = c.rows;
    source->heights = c.heights;
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(visibleRows(), c.visible);
    // Asks for row 1 of the last section. The empty case has no such row and gets a zero
    // rectangle.
    EXPECT_EQ(table->rectForRowAtIndexPath({static_cast<NSInteger>(c.rows.size()) - 1, 1}), c.secondRow);
    // Keeps the largest number of rows visible at one time, which is three here.
    made = std::max(made, static_cast<int>(c.visible.size()));
  }
  // Each reload handed the earlier cells out again.
  EXPECT_EQ(source->cellsMade, made);
}

TEST_F(TablesTest, ScrollingBringsRowsIntoViewWithReusedCells) {
  source->rows = {10};
  table->reloadData();
  runTurns();
  ASSERT_EQ(source->cellsMade, 3);
  // Row 5 starts at 5 * 44 = 220, and row 7 covers 308 to 352, so it is partly in view.
  table->setContentOffset({0, 220});  // rows 5 to 7 (220..320)
  runTurns();
  EXPECT_EQ(visibleRows(), (std::vector<std::string>{"0.5", "0.6", "0.7"}));
  EXPECT_EQ(source->cellsMade, 3);
  // The cell's own frame stays at the origin; rectForRowAtIndexPath gives the row's place in the
  // content.
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 5})->frame(), CGRectMake(0, 0, 320, 44));
  EXPECT_EQ(table->contentSize(), (CGSize{320, 440}));

  table->scrollToRowAtIndexPath({0, 9}, false);
  runTurns();
  // The offset cannot exceed content height minus table height, 440 - 100 = 340. Row 7 ends at 352
  // and so still shows.
  EXPECT_EQ(table->contentOffset().y, 340);
  EXPECT_EQ(visibleRows(), (std::vector<std::string>{"0.7", "0.8", "0.9"}));

  // A user's drag stops at the content's ends and needs scrolling on.
  EXPECT_EQ(pw::UserInput::scrollTo(table, {0, -50}), std::nullopt);
  EXPECT_EQ(table->contentOffset().y, 0);
  EXPECT_EQ(pw::UserInput::scrollTo(table, {0, 1000}), std::nullopt);
  EXPECT_EQ(table->contentOffset().y, 340);
  table->setScrollEnabled(false);
  auto refused = pw::UserInput::scrollTo(table, {0, 0});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->kind, pw::InputError::Kind::refused);
}

TEST_F(TablesTest, ATapSelectsTheRowAndTellsTheDelegate) {
  source->rows = {5};
  table->reloadData();
  runTurns();
  source->log.clear();
  EXPECT_EQ(pw::UserInput::tapRow(table, {0, 1}), std::nullopt);
  // The log holds nothing else, so selecting a row neither recounts rows nor asks for a cell.
  EXPECT_EQ(source->log, (Log{"select 0.1"}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (NSIndexPath{0, 1}));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());

  // A reload forgets the selection; the row's new cell is not selected.
  table->reloadData();
  runTurns();
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());
  source->log.clear();

  // Row 4 spans 176 to 220, which lies wholly below the 100 point bounds.
  auto offScreen = pw::UserInput::tapRow(table, {0, 4});
  ASSERT_TRUE(offScreen);
  EXPECT_EQ(offScreen->kind, pw::InputError::Kind::outside);
  table->setHidden(true);
  // Row 0 is within the bounds, so being hidden is the only reason left to refuse the tap.
  auto hidden = pw::UserInput::tapRow(table, {0, 0});
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->kind, pw::InputError::Kind::hidden);
  // Refused taps select nothing.
  EXPECT_TRUE(source->log.empty());
}

TEST_F(TablesTest, CellsCarryClosuresSetByTheDataSource) {
  source->rows = {2};
  table->reloadData();
  runTurns();
  auto cell = std::dynamic_pointer_cast<NoteCell>(table->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(cell && cell->onMore);
  cell->onMore("more");
  EXPECT_EQ(source->log.back(), "more 0.1");
}

TEST_F(TablesTest, KeepsTheBackgroundViewBehindTheRowsAndTheCellLook) {
  auto label = std::make_shared<UIView>();
  table->setBackgroundView(label);
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::none);
  source->rows = {1};
  table->reloadData();
  runTurns();
  // The first subview is drawn first, which places it behind the rows.
  EXPECT_EQ(table->subviews().front(), label);
  EXPECT_EQ(label->frame(), table->bounds());
  EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyle::none);
  auto replacement = std::make_shared<UIView>();
  table->setBackgroundView(replacement);
  // Setting another background view takes the earlier one out of the table, so the two do not
  // stack up.
  EXPECT_EQ(label->superview(), nullptr);

  auto cell = table->cellForRowAtIndexPath({0, 0});
  auto clear = std::make_shared<UIView>();
  clear->setBackgroundColor(UIColor::clearColor());
  cell->setSelectedBackgroundView(clear);
  EXPECT_EQ(cell->selectedBackgroundView(), clear);
}

TEST_F(TablesTest, AGoneDataSourceLeavesAnEmptyTable) {
  source->rows = {3};
  table->reloadData();
  runTurns();
  // Drops the only owner. The closures in the cells hold a plain pointer and do not keep the
  // source alive. The cell factory uses the source too, so it must not run from here on, and an
  // empty table gives it no reason to.
  source.reset();
  table->reloadData();
  runTurns();
  EXPECT_EQ(table->numberOfSections(), 0);
  EXPECT_TRUE(table->visibleCells().empty());
}

TEST_F(TablesTest, AnUnknownReuseIdentifierGivesNoCell) {
  EXPECT_EQ(table->dequeueReusableCellWithIdentifier(u"Nope", {0, 0}), nullptr);
}

TEST_F(TablesTest, StoryboardPrototypesBuildConnectedCellsThatAreReused) {
  std::vector<std::string> problems;
  auto previous = pw::setStoryboardProblemHandler([&](const std::string& p) { problems.push_back(p); });
  auto sb = UIStoryboard::storyboardWithPath(std::string(PENWICK_TEST_DATA_DIR) + "/storyboards/ui_screens.storyboard");
  ASSERT_TRUE(sb);
  // Lists and text views may go without a delegate or data source.
  EXPECT_EQ(sb->validate(), std::vector<std::string>{});
  auto nav = std::dynamic_pointer_cast<UINavigationController>(sb->instantiateInitialViewController());
  ASSERT_TRUE(nav);
  auto screen = std::dynamic_pointer_cast<ListScreen>(nav->topViewController());
  ASSERT_TRUE(screen);
  // Creating the controller does not load its view; that happens once the window shows it.
  EXPECT_FALSE(screen->isViewLoaded());
  EXPECT_EQ(screen->storyboard(), sb);
  EXPECT_EQ(screen->storyboardIdentifier(), u"List");

  auto shown = std::make_shared<UIWindow>();
  shown->setRootViewController(nav);
  shown->makeKeyAndVisible();
  runTurns();
  ASSERT_TRUE(screen->isViewLoaded());
  // The delegate is a base subobject of the screen, so the screen pointer is converted to that
  // base before the addresses are compared.
  EXPECT_EQ(screen->Text->delegate().get(), static_cast<UITextViewDelegate*>(screen.get()));
  EXPECT_FALSE(screen->Text->isEditable());
  // The row height, like the read-only text view above, is set nowhere in the code and comes from
  // the storyboard.
  EXPECT_EQ(screen->List->rowHeight(), 60);

  auto cells = screen->List->visibleCells();
  ASSERT_EQ(cells.size(), 2u);
  auto first = std::dynamic_pointer_cast<ListCell>(cells[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->reuseIdentifier(), u"ListCell");
  EXPECT_EQ(first->NameLbl->text(), u"a.txt");

  screen->names = {u"c.txt", u"d.txt"};
  screen->List->reloadData();
  runTurns();
  auto again = screen->List->visibleCells();
  ASSERT_EQ(again.size(), 2u);
  // Either earlier cell may come back first, so the check requires reuse without fixing an order.
  EXPECT_TRUE(again[0] == cells[0] || again[0] == cells[1]);
  EXPECT_EQ(std::dynamic_pointer_cast<ListCell>(again[0])->NameLbl->text(), u"c.txt");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  pw::setStoryboardProblemHandler(previous);
}

// ---- collections ----------------------------------------------------------------

struct Swatch : UICollectionViewCell {};

struct GridSource : NSObject, UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
  Log log;
  NSInteger items = 6;
  NSInteger collectionView_numberOfItemsInSection_(UICollectionView*, NSInteger) override {
    log.push_back("items");
    return items;
  }
  Ref<UICollectionViewCell> collectionView_cellForItemAtIndexPath_(UICollectionView* cv,
                                                                   const NSIndexPath& path) override {
    log.push_back("cell " + at(path));
    return cv->dequeueReusableCellWithReuseIdentifier(u"Swatch", path);
  }
  // Gives the same size for each item, so the line breaks in the test follow from 40 by 40 items
  // alone.
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath_(UICollectionView*, UICollectionViewLayout*,
                                                                      const NSIndexPath&) override {
    return CGSize{40, 40};
  }
  void collectionView_didSelectItemAtIndexPath_(UICollectionView*, const NSIndexPath& path) override {
    log.push_back("select " + at(path));
  }
};

TEST_F(TablesTest, ACollectionFlowsItemsInLinesAndDefersItsReload) {
  auto grid = std::make_shared<UICollectionView>(CGRectMake(0, 0, 100, 100));
  auto gs = std::make_shared<GridSource>();
  grid->registerCellFactory(u"Swatch", [] { return std::make_shared<Swatch>(); });
  grid->setDataSource(gs);
  grid->setDelegate(gs);
  window->addSubview(grid);
  grid->reloadData();
  EXPECT_EQ(gs->log, (Log{"items"}));
  runTurns();
  // 40 + 10 + 40 fits a line of 100; the third item wraps; the line spacing is 10.
  EXPECT_EQ(grid->frameForItemAtIndexPath({0, 1}), CGRectMake(50, 0, 40, 40));
  EXPECT_EQ(grid->frameForItemAtIndexPath({0, 2}), CGRectMake(0, 50, 40, 40));
  EXPECT_EQ(grid->indexPathsForVisibleItems().size(), 4u);  // the third line starts at 100
  // Item 3 is the second on the second line, at (50, 50), and so within the bounds.
  EXPECT_EQ(pw::UserInput::tapItem(grid, {0, 3}), std::nullopt);
  EXPECT_EQ(gs->log.back(), "select 0.3");

  auto flow = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(grid->collectionViewLayout());
  flow->setScrollDirection(UICollectionViewScrollDirection::horizontal);
  // Marks the grid so that the next call lays it out with the new direction at once.
  grid->setNeedsLayout();
  grid->layoutIfNeeded();
  // Items now fill downwards first. Items 0 and 1 take the 100 points of height as 40 + 10 + 40,
  // so item 2 starts the next column at x = 50.
  EXPECT_EQ(grid->frameForItemAtIndexPath({0, 2}), CGRectMake(50, 0, 40, 40));
}

}  // namespace
