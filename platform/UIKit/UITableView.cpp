/*
 * Stacks a data source's rows vertically in a scroll view, gives them cells through the shared
 * `cells_` store, and tracks at most one selected row. Changes mostly just mark layout as needed;
 * `layoutSubviews` then refreshes stale row counts and has `layoutRows` compute the frames, apply
 * a pending scroll and place the cells. Lookups by path therefore reflect the last layout, not
 * changes still waiting for one. A tap travels the other way, from the cell up to its table, which
 * selects the row and then tells the delegate.
 */
#include "platform/UIKit/UITableView.h"

#include <algorithm>

#include "platform/Foundation/Console.h"
#include "platform/UIKit/DelegateOutlet.h"

namespace {

// The comparisons are strict, so rectangles that only touch don't intersect: a row from 0 to 44 is
// outside an area starting at 44. The height test is needed because an empty row at 50 would
// otherwise pass against an area from 0 to 100.
bool intersectsVertically(const CGRect& a, const CGRect& b) {
    return a.size.height > 0 && a.minY() < b.maxY() && a.maxY() > b.minY();
}

std::string describePath(const NSIndexPath& p) {
    return "row " + std::to_string(p.row) + " of section " + std::to_string(p.section);
}

}  // namespace

// ---- cell --------------------------------------------------------------------------

void UITableViewCell::setSelected(bool selected, bool /*animated*/) { selected_ = selected; }

// Climbs to the nearest enclosing table, so the cell needs no pointer to it. The tap counts as
// handled once a table is found, even if the cell has no path or the table refuses the selection.
bool UITableViewCell::userDidTap(CGPoint /*point*/) {
    for (auto v = superview(); v; v = v->superview()) {
        if (auto table = std::dynamic_pointer_cast<UITableView>(v)) {
            if (auto path = table->indexPathForCell(*this)) table->userSelectRow(*path);
            return true;
        }
    }
    return false;
}

// ---- table --------------------------------------------------------------------------

void UITableView::setDataSource(const Ref<UITableViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    // Counts from the previous source are stale now, but the new one is only asked at the next
    // layout or count query. Unlike `reloadData`, this keeps the selection.
    cells_.setNeedsReload();
    setNeedsLayout();
}

void UITableView::setDelegate(const Ref<UITableViewDelegate>& delegate) {
    delegate_ = delegate;
    // Row heights come from the delegate, so a new one can move every row.
    setNeedsLayout();
}

// One entry per section, holding its row count. Without a data source the list is empty, meaning
// no sections, and negative answers count as zero.
std::vector<NSInteger> UITableView::countRows() {
    std::vector<NSInteger> counts;
    auto ds = dataSource();
    if (!ds) return counts;
    const NSInteger sections = std::max<NSInteger>(0, ds->numberOfSectionsInTableView_(this));
    for (NSInteger s = 0; s < sections; ++s) {
        counts.push_back(std::max<NSInteger>(0, ds->tableView_numberOfRowsInSection_(this, s)));
    }
    return counts;
}

void UITableView::reloadData() {
    // A reload forgets the selection, as the platform's lists do.
    selected_.reset();
    // The data source is asked for counts right here, but for cells only during the layout
    // requested below.
    cells_.reload(countRows());
    setNeedsLayout();
}

void UITableView::loadCountsIfNeeded() const {
    if (!cells_.needsReload()) return;
    // The count getters are const yet may have to load first, and the data source methods take a
    // non-const table.
    auto* self = const_cast<UITableView*>(this);
    self->cells_.reload(self->countRows());
}

NSInteger UITableView::numberOfSections() const {
    loadCountsIfNeeded();
    return cells_.sections();
}

NSInteger UITableView::numberOfRowsInSection(NSInteger section) const {
    loadCountsIfNeeded();
    return cells_.countInSection(section);
}

void UITableView::registerStoryboardPrototype(const NSString& reuseIdentifier,
                                              std::shared_ptr<const pw::CellPrototype> prototype) {
    cells_.registerPrototype(reuseIdentifier, std::move(prototype));
}

void UITableView::registerCellFactory(const NSString& identifier, std::function<Ref<UITableViewCell>()> factory) {
    cells_.registerFactory(identifier, std::move(factory));
}

Ref<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const NSString& identifier,
                                                                    const NSIndexPath& /*indexPath*/) {
    auto cell = cells_.dequeue(identifier);
    if (!cell) {
        pw::consoleWrite("unable to dequeue a cell with identifier " + pw::toUTF8(identifier) +
                         " - must register a nib or a class for the identifier or connect a prototype cell in a "
                         "storyboard");
    }
    return cell;
}

std::vector<Ref<UITableViewCell>> UITableView::visibleCells() const { return cells_.visibleCells(); }

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() const { return cells_.visiblePaths(); }

Ref<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath) const {
    return cells_.cellAt(indexPath);
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell) const {
    return cells_.pathOf(cell);
}

// Gives an empty rectangle for an unknown path, and for every path before the first layout.
CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& indexPath) const {
    auto it = rowFrames_.find(indexPath);
    return it == rowFrames_.end() ? CGRect{} : it->second;
}

void UITableView::setRowHeight(CGFloat height) {
    rowHeight_ = height;
    setNeedsLayout();
}

void UITableView::setBackgroundView(const Ref<UIView>& view) {
    if (backgroundView_ == view) return;
    // The old view may have been moved to another parent meanwhile; it must not be pulled out of
    // there.
    if (backgroundView_ && backgroundView_->superview().get() == this) backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    if (view) {
        view->setFrame(bounds());
        // Index 0 keeps it behind the other subviews, so it doesn't cover the cells.
        insertSubviewAtIndex(view, 0);
    }
}

// The old row is cleared before the new one is set, so selecting the same row again leaves it
// selected. A row without a cell is still remembered, and `layoutRows` passes it on when placing
// cells. An empty path clears the selection. The delegate is not told; only `userSelectRow` does
// that.
void UITableView::selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated) {
    if (selected_) {
        if (auto c = cellForRowAtIndexPath(*selected_)) c->setSelected(false, animated);
    }
    selected_ = indexPath;
    if (selected_) {
        if (auto c = cellForRowAtIndexPath(*selected_)) c->setSelected(true, animated);
    }
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated) {
    if (selected_ != indexPath) return;
    if (auto c = cellForRowAtIndexPath(indexPath)) c->setSelected(false, animated);
    selected_.reset();
}

void UITableView::scrollToRowAtIndexPath(const NSIndexPath& indexPath, bool /*animated*/) {
    // Only recorded here, since the frames may be out of date until `layoutRows` runs. A second
    // call before then replaces the first.
    scrollTarget_ = indexPath;
    setNeedsLayout();
}

pw::InputResult UITableView::userSelectRow(const NSIndexPath& indexPath) {
    if (!allowsSelection_) return pw::InputError{pw::InputError::Kind::refused, "the table allows no selection"};
    if (!cellForRowAtIndexPath(indexPath)) {
        return pw::InputError{pw::InputError::Kind::outside, describePath(indexPath) + " has no cell on screen"};
    }
    // The delegate may drop the last outside reference to this table, which must survive until the
    // call returns.
    auto keepAlive = ref();
    selectRowAtIndexPath(indexPath, false);
    if (auto d = delegate()) d->tableView_didSelectRowAtIndexPath_(this, indexPath);
    return std::nullopt;
}

void UITableView::layoutRows() {
    auto keepAlive = ref();
    auto del = delegate();
    const CGFloat width = bounds().width();
    rowFrames_.clear();
    CGFloat y = 0;
    for (NSInteger s = 0; s < numberOfSections(); ++s) {
        for (NSInteger r = 0; r < numberOfRowsInSection(s); ++r) {
            const NSIndexPath path{s, r};
            CGFloat h = del ? del->tableView_heightForRowAtIndexPath_(this, path) : UITableViewAutomaticDimension;
            // A negative height, which includes the automatic one, means `rowHeight_`. With
            // `rowHeight_` 44 and delegate answers -1, 60, -1, the rows start at 0, 44 and 104,
            // and the content is 148 high.
            if (h < 0) h = rowHeight_;
            rowFrames_[path] = {{0, y}, {width, h}};
            y += h;
        }
    }
    setContentSize({width, y});
    CGPoint offset = contentOffset();
    if (scrollTarget_) {
        if (auto it = rowFrames_.find(*scrollTarget_); it != rowFrames_.end()) {
            // Scrolls just far enough to show the row, and not at all if it already fits. In a
            // table 200 high at offset 0, a row from 300 to 344 gives 344 - 200 = 144. A row
            // taller than the table ends up aligned at its bottom.
            const CGRect& row = it->second;
            if (row.minY() < offset.y) offset.y = row.minY();
            if (row.maxY() > offset.y + bounds().height()) offset.y = row.maxY() - bounds().height();
            setContentOffset(offset);
        }
        // Dropped even when the row doesn't exist, so that a later layout won't jump to it
        // unexpectedly.
        scrollTarget_.reset();
    }
    const CGRect shown{offset, bounds().size};

    auto ds = dataSource();
    std::function<Ref<UITableViewCell>(const NSIndexPath&)> make;
    // Captures the local `ds` by reference, so this function must not be kept beyond the current
    // layout pass.
    if (ds) make = [&](const NSIndexPath& path) { return ds->tableView_cellForRowAtIndexPath_(this, path); };
    // Rows span the width: only the vertical offset moves them.
    cells_.place(*this, rowFrames_, shown, intersectsVertically, {0, offset.y}, make, selected_);
    if (backgroundView_) backgroundView_->setFrame(bounds());
}

void UITableView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    loadCountsIfNeeded();
    layoutRows();
}

void UITableView::didMoveToWindow() {
    UIScrollView::didMoveToWindow();
    if (window()) setNeedsLayout();
}

namespace pw::UserInput {

InputResult tapRow(const Ref<UITableView>& table, const NSIndexPath& indexPath) {
    if (!table) return InputError{InputError::Kind::notInWindow, "no table"};
    // Runs pending reloads and scrolls first, so a row just scrolled to can have its cell before
    // the lookup.
    table->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(indexPath);
    if (!cell) return InputError{InputError::Kind::outside, describePath(indexPath) + " has no cell on screen"};
    return tap(cell);
}

}  // namespace pw::UserInput

PW_REGISTER_CLASS(UITableViewCell, UIView, c) {}

PW_REGISTER_CLASS(UITableView, UIScrollView, c) {
    pw::delegateOutlet(c, "dataSource", &UITableView::setDataSource, &UITableView::dataSource);
    pw::delegateOutlet(c, "delegate", &UITableView::setDelegate, &UITableView::delegate);
    c.keyPath<CGFloat>(
        "rowHeight", [](UITableView& t, const CGFloat& h) { t.setRowHeight(h); },
        [](UITableView& t) { return t.rowHeight(); });
    // The style passes through as its integer value, so renumbering the enum would change what
    // existing values mean.
    c.keyPath<NSInteger>(
        "separatorStyle",
        [](UITableView& t, const NSInteger& s) { t.setSeparatorStyle(static_cast<UITableViewCellSeparatorStyle>(s)); },
        [](UITableView& t) { return static_cast<NSInteger>(t.separatorStyle()); });
    c.keyPath<bool>(
        "allowsSelection", [](UITableView& t, const bool& on) { t.setAllowsSelection(on); },
        [](UITableView& t) { return t.allowsSelection(); });
}
