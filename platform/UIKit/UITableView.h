#pragma once
// A table: sections of rows, cells from the data source, heights and
// selection through the delegate. Both are weak.
//
// reloadData asks the row counts at once and marks the table; the cells and
// heights are asked at the layout pass at the end of the turn (or at once
// through layoutIfNeeded), never while the caller is still running. A table
// loads its data on its first layout even without reloadData. Only the rows
// inside the table's bounds get cells; the others wait until they are
// scrolled into view. Cells that leave are kept for dequeueing again.

#include <memory>
#include <optional>
#include <vector>

#include "platform/Foundation/NSIndexPath.h"
#include "platform/UIKit/ListView.h"
#include "platform/UIKit/UITableViewCell.h"
#include "platform/UIKit/UserInput.h"

class UITableView;

inline constexpr CGFloat UITableViewAutomaticDimension = -1;

class UITableViewDataSource {
 public:
  virtual ~UITableViewDataSource() = default;
  virtual NSInteger numberOfSectionsInTableView_(UITableView* /*tableView*/) { return 1; }
  virtual NSInteger tableView_numberOfRowsInSection_(UITableView* tableView, NSInteger section) = 0;
  virtual Ref<UITableViewCell> tableView_cellForRowAtIndexPath_(UITableView* tableView,
                                                                const NSIndexPath& indexPath) = 0;
};

// Every method is optional.
class UITableViewDelegate {
 public:
  virtual ~UITableViewDelegate() = default;
  // UITableViewAutomaticDimension: the table's rowHeight.
  virtual CGFloat tableView_heightForRowAtIndexPath_(UITableView* /*tableView*/, const NSIndexPath& /*indexPath*/) {
    return UITableViewAutomaticDimension;
  }
  virtual void tableView_didSelectRowAtIndexPath_(UITableView* /*tableView*/, const NSIndexPath& /*indexPath*/) {}
  virtual void tableView_didDeselectRowAtIndexPath_(UITableView* /*tableView*/, const NSIndexPath& /*indexPath*/) {}
};

enum class UITableViewCellSeparatorStyle : NSInteger { none = 0, singleLine = 1, singleLineEtched = 2 };

class UITableView : public pw::ListView<UITableView, UITableViewCell, UITableViewDataSource, UITableViewDelegate> {
 public:
  UITableView() = default;
  explicit UITableView(CGRect frame) : ListView(frame) {}

  // dataSource, delegate, reloadData, numberOfSections, registerCellFactory,
  // visibleCells (in row order) and indexPathForCell: the list-view shell's.
  NSInteger numberOfRowsInSection(NSInteger section) const { return countInSection(section); }

  // A cell for the row: a reused one with that identifier, or a new one
  // from the prototype. Null (and a console line) for an unknown identifier.
  Ref<UITableViewCell> dequeueReusableCellWithIdentifier(const NSString& identifier, const NSIndexPath& indexPath);

  std::vector<NSIndexPath> indexPathsForVisibleRows() const { return visiblePaths(); }
  // The cell on screen for the row, null when the row has none.
  Ref<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath) const { return cellAt(indexPath); }
  // The row's frame in the table's content, as of the last layout.
  CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath) const { return frameAt(indexPath); }

  CGFloat rowHeight() const { return rowHeight_; }
  void setRowHeight(CGFloat height);
  // Sits behind the rows, filling the table.
  const Ref<UIView>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(const Ref<UIView>& view);
  UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(UITableViewCellSeparatorStyle style) { separatorStyle_ = style; }
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

  std::optional<NSIndexPath> indexPathForSelectedRow() const { return selectedPath(); }
  // From code: no delegate call.
  void selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated) { select(indexPath, animated); }
  void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated) { deselect(indexPath, animated); }

  // Scrolls so that the row is inside the bounds (at the next layout).
  void scrollToRowAtIndexPath(const NSIndexPath& indexPath, bool animated);

  // A user tap on a row's cell: selects it and tells the delegate.
  pw::InputResult userSelectRow(const NSIndexPath& indexPath) { return userSelect(indexPath); }

 private:
  friend ListView;
  static constexpr Words kWords{"row", &UITableViewDataSource::numberOfSectionsInTableView_,
                                &UITableViewDataSource::tableView_numberOfRowsInSection_,
                                &UITableViewDataSource::tableView_cellForRowAtIndexPath_,
                                &UITableViewDelegate::tableView_didSelectRowAtIndexPath_};

  pw::InputResult refuseSelection() const override;
  void layoutCells() override;

  CGFloat rowHeight_ = 44;
  Ref<UIView> backgroundView_;
  UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyle::singleLine;
  bool allowsSelection_ = true;
  std::optional<NSIndexPath> scrollTarget_;
};

namespace pw::UserInput {
// Taps the row's cell as the user would: the cell must be on screen and
// reachable by a touch.
InputResult tapRow(const Ref<UITableView>& table, const NSIndexPath& indexPath);
}  // namespace pw::UserInput
