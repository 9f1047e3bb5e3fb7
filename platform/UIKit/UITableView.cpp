/*
 * Gives rows their frames and decides which of them get cells, on top of the shared list shell.
 * Setters that change geometry only store a value and mark the view for layout. The next
 * layoutCells then measures the rows, sets the content size, applies a pending scroll and places
 * the cells, in that order. Taps go from the cell to the table, where refuseSelection can veto
 * them.
 */
#include "platform/UIKit/UITableView.h"

#include <algorithm>

#include "platform/UIKit/DelegateOutlet.h"

namespace {

// Edges that merely touch do not count: a row from 0 to 44 is outside an area that starts at 44.
// The height test keeps out empty rows, which would otherwise pass when they lie strictly inside
// b.
bool intersectsVertically(const CGRect& a, const CGRect& b) {
  return a.size.height > 0 && a.minY() < b.maxY() && a.maxY() > b.minY();
}

}  // namespace

// ---- cell --------------------------------------------------------------------------

void UITableViewCell::setSelected(bool selected, bool /*animated*/) { selected_ = selected; }

bool UITableViewCell::userDidTap(CGPoint /*point*/) { return UITableView::userDidTapCell(*this); }

// ---- table --------------------------------------------------------------------------

pw::InputResult UITableView::refuseSelection() const {
  if (!allowsSelection_) return pw::InputError{pw::InputError::Kind::refused, "the table allows no selection"};
  return std::nullopt;
}

Ref<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const NSString& identifier,
                                                                    const NSIndexPath& /*indexPath*/) {
  return dequeue(identifier, "unable to dequeue a cell with identifier ");
}

void UITableView::setRowHeight(CGFloat height) {
  rowHeight_ = height;
  setNeedsLayout();
}

void UITableView::setBackgroundView(const Ref<UIView>& view) {
  if (backgroundView_ == view) return;
  // The old view may have been given another parent since; it is removed only while it is still
  // this table's child.
  if (backgroundView_ && backgroundView_->superview().get() == this) backgroundView_->removeFromSuperview();
  backgroundView_ = view;
  if (view) {
    view->setFrame(bounds());
    insertSubviewAtIndex(view, 0);
  }
}

void UITableView::scrollToRowAtIndexPath(const NSIndexPath& indexPath, bool /*animated*/) {
  // The move waits for layout because the frames may be out of date now. A second call before that
  // replaces the first.
  scrollTarget_ = indexPath;
  setNeedsLayout();
}

void UITableView::layoutCells() {
  auto del = delegate();
  const CGFloat width = bounds().width();
  frames_.clear();
  CGFloat y = 0;
  for (NSInteger s = 0; s < numberOfSections(); ++s) {
    for (NSInteger r = 0; r < numberOfRowsInSection(s); ++r) {
      const NSIndexPath path{s, r};
      CGFloat h = del ? del->tableView_heightForRowAtIndexPath_(this, path) : UITableViewAutomaticDimension;
      // Any negative height means rowHeight_, while zero stays zero. With rowHeight_ 44, heights
      // of 60, -1 and 30 start rows at 0, 60 and 104 and give a content height of 134.
      if (h < 0) h = rowHeight_;
      frames_[path] = {{0, y}, {width, h}};
      y += h;
    }
  }
  setContentSize({width, y});
  CGPoint offset = contentOffset();
  if (scrollTarget_) {
    if (auto it = frames_.find(*scrollTarget_); it != frames_.end()) {
      const CGRect& row = it->second;
      // Moves no further than needed: with offset 0 and a height of 100, a row from 132 to 176
      // gives offset 76, and a row already inside changes nothing.
      if (row.minY() < offset.y) offset.y = row.minY();
      if (row.maxY() > offset.y + bounds().height()) offset.y = row.maxY() - bounds().height();
      setContentOffset(offset);
    }
    // Cleared even when the row was not found, so an old request cannot move the table after a
    // later reload.
    scrollTarget_.reset();
  }
  // Rows span the width: only the vertical offset moves them.
  placeCells({offset, bounds().size}, intersectsVertically, {0, offset.y});
  if (backgroundView_) backgroundView_->setFrame(bounds());
}

pw::InputResult pw::UserInput::tapRow(const Ref<UITableView>& table, const NSIndexPath& indexPath) {
  if (!table) return InputError{InputError::Kind::notInWindow, "no table"};
  return table->userTapCell(indexPath);
}

PW_REGISTER_CLASS(UITableViewCell, UIView, c) {}

PW_REGISTER_CLASS(UITableView, UIScrollView, c) {
  pw::delegateOutlet(c, "dataSource", &UITableView::setDataSource, &UITableView::dataSource);
  pw::delegateOutlet(c, "delegate", &UITableView::setDelegate, &UITableView::delegate);
  c.keyPath<CGFloat>(
      "rowHeight", [](UITableView& t, const CGFloat& h) { t.setRowHeight(h); },
      [](UITableView& t) { return t.rowHeight(); });
  // The key path carries the raw integer, so the enum is cast in both directions.
  c.keyPath<NSInteger>(
      "separatorStyle",
      [](UITableView& t, const NSInteger& s) { t.setSeparatorStyle(static_cast<UITableViewCellSeparatorStyle>(s)); },
      [](UITableView& t) { return static_cast<NSInteger>(t.separatorStyle()); });
  c.keyPath<bool>(
      "allowsSelection", [](UITableView& t, const bool& on) { t.setAllowsSelection(on); },
      [](UITableView& t) { return t.allowsSelection(); });
}
