#pragma once
// The shell that tables and collections share: the data source and the
// delegate (both weak), the counts (asked at once by reloadData, else at the
// first layout pass), the cells (made, reused and placed by pw::ListCells),
// the one selected index path and the user's taps on cells. A list adds its
// frames (row heights, a flow layout) and puts the questions to its data
// source and delegate in its own words; its public methods keep the
// platform's names (rows for a table, items for a collection) and call the
// shell's.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSIndexPath.h"
#include "platform/UIKit/ListCells.h"
#include "platform/UIKit/UIScrollView.h"
#include "platform/UIKit/UIStoryboard.h"
#include "platform/UIKit/UserInput.h"

namespace pw {

// What the shell asks of the data source and tells the delegate, in the
// list's own words; `element` names one entry in messages ("row", "item").
template <class List, class Cell, class DataSource, class Delegate>
struct ListWords {
  const char* element;
  NSInteger (DataSource::*sections)(List*);
  NSInteger (DataSource::*count)(List*, NSInteger section);
  Ref<Cell> (DataSource::*cell)(List*, const NSIndexPath& indexPath);
  void (Delegate::*didSelect)(List*, const NSIndexPath& indexPath);
};

// List is the list's own class (UITableView, UICollectionView). It gives its
// words as a static `kWords` (a ListWords the shell may read: `friend
// ListView;`) and its layout pass as layoutCells.
template <class List, class Cell, class DataSource, class Delegate>
class ListView : public UIScrollView, public StoryboardPrototypeHost {
 public:
  using Words = ListWords<List, Cell, DataSource, Delegate>;

  Ref<DataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(const Ref<DataSource>& dataSource) {
    dataSource_ = dataSource;
    cells_.setNeedsReload();
    setNeedsLayout();
  }
  Ref<Delegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const Ref<Delegate>& delegate) {
    delegate_ = delegate;
    setNeedsLayout();
  }

  void reloadData() {
    // A reload forgets the selection, as the platform's lists do.
    selected_.reset();
    cells_.reload(countCells());
    setNeedsLayout();
  }
  // As of the last reload (a list that has not loaded yet asks its data
  // source now).
  NSInteger numberOfSections() const {
    loadCountsIfNeeded();
    return cells_.sections();
  }

  // Cells made in code, by identifier (as registerClass:forCellReuseIdentifier:).
  void registerCellFactory(const NSString& identifier, std::function<Ref<Cell>()> factory) {
    cells_.registerFactory(identifier, std::move(factory));
  }
  void registerStoryboardPrototype(const NSString& reuseIdentifier,
                                   std::shared_ptr<const CellPrototype> prototype) override {
    cells_.registerPrototype(reuseIdentifier, std::move(prototype));
  }

  // Cells on screen, in index-path order, as of the last layout.
  std::vector<Ref<Cell>> visibleCells() const { return cells_.visibleCells(); }
  std::optional<NSIndexPath> indexPathForCell(const Cell& cell) const { return cells_.pathOf(cell); }

  // A user tap on the cell at the path, as a finger gives it (the cell must
  // be on screen and the touch must reach it; pw::UserInput::tapRow and
  // tapItem).
  InputResult userTapCell(const NSIndexPath& indexPath) {
    layoutIfNeeded();
    auto cell = cells_.cellAt(indexPath);
    if (!cell) return InputError{InputError::Kind::outside, describe(indexPath) + " has no cell on screen"};
    return UserInput::tap(cell);
  }
  // A cell's part of a user tap: selects its row or item in the list that
  // holds it; false when no such list does.
  static bool userDidTapCell(const Cell& cell) {
    for (auto v = cell.superview(); v; v = v->superview()) {
      if (auto list = std::dynamic_pointer_cast<List>(v)) {
        if (auto path = list->indexPathForCell(cell)) list->userSelect(*path);
        return true;
      }
    }
    return false;
  }

  void layoutSubviews() override {
    UIScrollView::layoutSubviews();
    loadCountsIfNeeded();
    auto keepAlive = ref();
    layoutCells();
  }
  void didMoveToWindow() override {
    UIScrollView::didMoveToWindow();
    if (window()) setNeedsLayout();
  }

 protected:
  ListView() = default;
  explicit ListView(CGRect frame) : UIScrollView(frame) {}

  // Why a user's selection is refused before anything else is looked at
  // (nullopt: it is not).
  virtual InputResult refuseSelection() const { return std::nullopt; }
  // The layout pass, after the counts are loaded: fills `frames_`, sets the
  // content size and offset, then calls placeCells.
  virtual void layoutCells() = 0;

  // ---- the shell's parts, under the list's own names ----
  NSInteger countInSection(NSInteger section) const {
    loadCountsIfNeeded();
    return cells_.countInSection(section);
  }
  // A reused cell or a new one; null and the platform's console line
  // (`problem` then the identifier) for an unknown identifier.
  Ref<Cell> dequeue(const NSString& identifier, const std::string& problem) {
    auto cell = cells_.dequeue(identifier);
    if (!cell) {
      consoleWrite(problem + toUTF8(identifier) +
                   " - must register a nib or a class for the identifier or connect a prototype cell in a "
                   "storyboard");
    }
    return cell;
  }
  std::vector<NSIndexPath> visiblePaths() const { return cells_.visiblePaths(); }
  Ref<Cell> cellAt(const NSIndexPath& indexPath) const { return cells_.cellAt(indexPath); }
  // The frame in the content, as of the last layout.
  CGRect frameAt(const NSIndexPath& indexPath) const {
    auto it = frames_.find(indexPath);
    return it == frames_.end() ? CGRect{} : it->second;
  }

  const std::optional<NSIndexPath>& selectedPath() const { return selected_; }
  // From code: no delegate call.
  void select(const std::optional<NSIndexPath>& indexPath, bool animated) {
    if (selected_) {
      if (auto c = cellAt(*selected_)) ListCells<Cell>::setCellSelected(*c, false, animated);
    }
    selected_ = indexPath;
    if (selected_) {
      if (auto c = cellAt(*selected_)) ListCells<Cell>::setCellSelected(*c, true, animated);
    }
  }
  void deselect(const NSIndexPath& indexPath, bool animated) {
    if (selected_ != indexPath) return;
    if (auto c = cellAt(indexPath)) ListCells<Cell>::setCellSelected(*c, false, animated);
    selected_.reset();
  }
  // The user's selection: selects and tells the delegate.
  InputResult userSelect(const NSIndexPath& indexPath) {
    if (InputResult refused = refuseSelection()) return refused;
    if (!cellAt(indexPath)) {
      return InputError{InputError::Kind::outside, describe(indexPath) + " has no cell on screen"};
    }
    auto keepAlive = ref();
    select(indexPath, false);
    if (auto d = delegate()) ((*d).*List::kWords.didSelect)(list(), indexPath);
    return std::nullopt;
  }

  // Places the cells of the frames that `meets` the shown rect, at their
  // frame minus `placementOffset`, asking the data source for new ones.
  void placeCells(const CGRect& shown, const std::function<bool(const CGRect&, const CGRect&)>& meets,
                  CGPoint placementOffset) {
    auto ds = dataSource();
    std::function<Ref<Cell>(const NSIndexPath&)> make;
    if (ds) make = [&](const NSIndexPath& path) { return ((*ds).*List::kWords.cell)(list(), path); };
    cells_.place(*this, frames_, shown, meets, placementOffset, make, selected_);
  }

  std::map<NSIndexPath, CGRect> frames_;

 private:
  List* list() { return static_cast<List*>(this); }
  std::vector<NSInteger> countCells() {
    std::vector<NSInteger> counts;
    auto ds = dataSource();
    if (!ds) return counts;
    const NSInteger sections = std::max<NSInteger>(0, ((*ds).*List::kWords.sections)(list()));
    for (NSInteger s = 0; s < sections; ++s) {
      counts.push_back(std::max<NSInteger>(0, ((*ds).*List::kWords.count)(list(), s)));
    }
    return counts;
  }
  void loadCountsIfNeeded() const {
    if (!cells_.needsReload()) return;
    auto* self = const_cast<ListView*>(this);
    self->cells_.reload(self->countCells());
  }
  std::string describe(const NSIndexPath& p) const {
    return std::string(List::kWords.element) + " " + std::to_string(p.row) + " of section " + std::to_string(p.section);
  }

  Weak<DataSource> dataSource_;
  Weak<Delegate> delegate_;
  ListCells<Cell> cells_;
  std::optional<NSIndexPath> selected_;
};

}  // namespace pw
