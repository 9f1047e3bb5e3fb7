/*
 * Lays out a collection's items, places cells for those in view and tracks the one selected item.
 * Setters and reloads only record a change and ask for layout; layoutSubviews then loads the
 * counts if they are stale, computes a frame for each item and lets cells_ place the cells. A tap
 * runs the other way: the cell finds its collection, which moves the selection and then tells the
 * delegate. Frames, counts and selection share the same index paths, so they agree only once a
 * layout has followed a reload.
 */
#include "platform/UIKit/UICollectionView.h"

#include <algorithm>

#include "platform/Foundation/Console.h"
#include "platform/UIKit/DelegateOutlet.h"

namespace {

// Edges that merely touch do not count: a rectangle ending at y 100 misses one that starts there.
// The first rectangle must also have a positive width and height.
bool intersects(const CGRect& a, const CGRect& b) {
    return a.size.width > 0 && a.size.height > 0 && a.minX() < b.maxX() && a.maxX() > b.minX() && a.minY() < b.maxY() &&
           a.maxY() > b.minY();
}

std::string describePath(const NSIndexPath& p) {
    return "item " + std::to_string(p.row) + " of section " + std::to_string(p.section);
}

}  // namespace

bool UICollectionViewCell::userDidTap(CGPoint /*point*/) {
    // Walks up to the nearest enclosing collection, so the cell needs no pointer to it and may sit
    // inside other views. Once a collection is found the tap counts as handled, even if the cell
    // has no index path at the moment.
    for (auto v = superview(); v; v = v->superview()) {
        if (auto collection = std::dynamic_pointer_cast<UICollectionView>(v)) {
            if (auto path = collection->indexPathForCell(*this)) collection->userSelectItem(*path);
            return true;
        }
    }
    return false;
}

UICollectionView::UICollectionView() : layout_(std::make_shared<UICollectionViewFlowLayout>()) {}

UICollectionView::UICollectionView(CGRect frame, Ref<UICollectionViewLayout> layout)
    : UIScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<UICollectionViewFlowLayout>()) {}

void UICollectionView::setDataSource(const Ref<UICollectionViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    // Only marks the counts as stale; the new data source is first asked when a count is read or
    // at the next layout.
    cells_.setNeedsReload();
    setNeedsLayout();
}

void UICollectionView::setDelegate(const Ref<UICollectionViewDelegate>& delegate) {
    delegate_ = delegate;
    // The delegate may supply item sizes, so changing it can move items.
    setNeedsLayout();
}

void UICollectionView::setCollectionViewLayout(const Ref<UICollectionViewLayout>& layout) {
    // Null is replaced by a default flow layout, so layout_ is never null.
    layout_ = layout ? layout : std::make_shared<UICollectionViewFlowLayout>();
    setNeedsLayout();
}

// Asks for the number of sections, then for each section's items in order. Negative answers become
// 0, and without a data source there are no sections.
std::vector<NSInteger> UICollectionView::countItems() {
    std::vector<NSInteger> counts;
    auto ds = dataSource();
    if (!ds) return counts;
    const NSInteger sections = std::max<NSInteger>(0, ds->numberOfSectionsInCollectionView_(this));
    for (NSInteger s = 0; s < sections; ++s) {
        counts.push_back(std::max<NSInteger>(0, ds->collectionView_numberOfItemsInSection_(this, s)));
    }
    return counts;
}

void UICollectionView::reloadData() {
    // A reload forgets the selection, as the platform's lists do.
    selected_.reset();
    // The counts are asked for right here; the cells follow at the next layout.
    cells_.reload(countItems());
    setNeedsLayout();
}

// Lets the const getters load on first use. The cast is confined to this method, and once loaded
// the stored counts answer without asking the data source again.
void UICollectionView::loadCountsIfNeeded() const {
    if (!cells_.needsReload()) return;
    auto* self = const_cast<UICollectionView*>(this);
    self->cells_.reload(self->countItems());
}

NSInteger UICollectionView::numberOfSections() const {
    loadCountsIfNeeded();
    return cells_.sections();
}

NSInteger UICollectionView::numberOfItemsInSection(NSInteger section) const {
    loadCountsIfNeeded();
    return cells_.countInSection(section);
}

void UICollectionView::registerStoryboardPrototype(const NSString& reuseIdentifier,
                                                   std::shared_ptr<const pw::CellPrototype> prototype) {
    cells_.registerPrototype(reuseIdentifier, std::move(prototype));
}

void UICollectionView::registerCellFactory(const NSString& identifier,
                                           std::function<Ref<UICollectionViewCell>()> factory) {
    cells_.registerFactory(identifier, std::move(factory));
}

Ref<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(const NSString& identifier,
                                                                                   const NSIndexPath& /*indexPath*/) {
    auto cell = cells_.dequeue(identifier);
    if (!cell) {
        pw::consoleWrite("could not dequeue a view of kind: UICollectionElementKindCell with identifier " +
                         pw::toUTF8(identifier) +
                         " - must register a nib or a class for the identifier or connect a prototype cell in a "
                         "storyboard");
    }
    return cell;
}

std::vector<Ref<UICollectionViewCell>> UICollectionView::visibleCells() const { return cells_.visibleCells(); }

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems() const { return cells_.visiblePaths(); }

Ref<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(const NSIndexPath& indexPath) const {
    return cells_.cellAt(indexPath);
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell& cell) const {
    return cells_.pathOf(cell);
}

CGRect UICollectionView::frameForItemAtIndexPath(const NSIndexPath& indexPath) const {
    auto it = itemFrames_.find(indexPath);
    // An unknown path gives a zero rectangle. After a reload the old frames stay until the next
    // layout.
    return it == itemFrames_.end() ? CGRect{} : it->second;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForSelectedItems() const {
    if (!selected_) return {};
    return {*selected_};
}

// Replaces the single selection, and nullopt just clears it. The path is stored even if the item
// has no cell now; layout hands it to cells_ later. The delegate is not told, as that belongs to
// userSelectItem.
void UICollectionView::selectItemAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool /*animated*/) {
    if (selected_) {
        if (auto c = cellForItemAtIndexPath(*selected_)) c->setSelected(false);
    }
    selected_ = indexPath;
    if (selected_) {
        if (auto c = cellForItemAtIndexPath(*selected_)) c->setSelected(true);
    }
}

void UICollectionView::deselectItemAtIndexPath(const NSIndexPath& indexPath, bool /*animated*/) {
    // Does nothing unless this very item is selected; an empty selection equals no path.
    if (selected_ != indexPath) return;
    if (auto c = cellForItemAtIndexPath(indexPath)) c->setSelected(false);
    selected_.reset();
}

pw::InputResult UICollectionView::userSelectItem(const NSIndexPath& indexPath) {
    if (!cellForItemAtIndexPath(indexPath)) {
        return pw::InputError{pw::InputError::Kind::outside, describePath(indexPath) + " has no cell on screen"};
    }
    // Holds the view during the call, since the delegate may drop the last other reference to it.
    auto keepAlive = ref();
    // The selection changes before the delegate is called, so the delegate already sees the new
    // item as selected.
    selectItemAtIndexPath(indexPath, false);
    if (auto d = delegate()) d->collectionView_didSelectItemAtIndexPath_(this, indexPath);
    return std::nullopt;
}

// Computes the frames in terms of two axes: "along" runs within a line and "across" from line to
// line. For vertical scrolling these are x and y, for horizontal y and x. The data source and
// delegate are called from here, so the view holds itself alive meanwhile.
void UICollectionView::layoutItems() {
    auto keepAlive = ref();
    auto flow = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(layout_);
    static const UICollectionViewFlowLayout defaults;
    // A layout that is not a flow layout is treated as one with default settings.
    const UICollectionViewFlowLayout& f = flow ? *flow : defaults;
    // Null when there is no delegate or it does not answer the flow layout's size question; items
    // then keep itemSize.
    auto sizer = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(delegate());
    const bool vertical = f.scrollDirection() == UICollectionViewScrollDirection::vertical;
    const CGSize size = bounds().size;
    const UIEdgeInsets inset = f.sectionInset();

    // The flow runs along lines (rows when scrolling vertically, columns when
    // horizontally) and wraps to a new line when the next item does not fit.
    itemFrames_.clear();
    CGFloat lineStart = 0;  // where the next section starts, across the lines
    CGFloat extent = 0;
    for (NSInteger s = 0; s < numberOfSections(); ++s) {
        CGFloat along = vertical ? inset.left : inset.top;
        const CGFloat alongEnd = vertical ? size.width - inset.right : size.height - inset.bottom;
        CGFloat across = lineStart + (vertical ? inset.top : inset.left);
        CGFloat lineThickness = 0;
        const NSInteger count = numberOfItemsInSection(s);
        for (NSInteger i = 0; i < count; ++i) {
            const NSIndexPath path{s, i};
            CGSize item = f.itemSize();
            if (sizer) {
                if (auto asked = sizer->collectionView_layout_sizeForItemAtIndexPath_(this, layout_.get(), path)) {
                    item = *asked;
                }
            }
            const CGFloat itemAlong = vertical ? item.width : item.height;
            const CGFloat itemAcross = vertical ? item.height : item.width;
            const CGFloat lineBegin = vertical ? inset.left : inset.top;
            // The first test keeps an item too long for any line at the start of its line instead
            // of leaving an empty line before it. With width 320, no insets, 50-point items and
            // spacing 10, items start at 0, 60, 120, 180 and 240; the sixth would span 300 to 350,
            // so it wraps.
            if (along > lineBegin && along + itemAlong > alongEnd) {
                // A line is as thick as its thickest item, so in that example the second line
                // starts at 50 + 10 = 60.
                across += lineThickness + f.minimumLineSpacing();
                along = lineBegin;
                lineThickness = 0;
            }
            itemFrames_[path] = vertical ? CGRect{{along, across}, item} : CGRect{{across, along}, item};
            along += itemAlong + f.minimumInteritemSpacing();
            lineThickness = std::max(lineThickness, itemAcross);
        }
        // No line spacing follows the last line. An empty section still takes up its two insets: 8
        // before and 8 after move the next section by 16.
        lineStart = across + lineThickness + (vertical ? inset.bottom : inset.right);
        extent = lineStart;
    }
    // The content grows only in the scroll direction and matches the bounds in the other. The
    // offset is read after this call, so the visible rectangle uses whatever offset the scroll
    // view then holds.
    setContentSize(vertical ? CGSize{size.width, extent} : CGSize{extent, size.height});
    const CGPoint offset = contentOffset();
    const CGRect shown{offset, size};

    auto ds = dataSource();
    std::function<Ref<UICollectionViewCell>(const NSIndexPath&)> make;
    // Stays empty without a data source. The lambda refers to the local ds, so it must not be kept
    // beyond this call.
    if (ds) make = [&](const NSIndexPath& path) { return ds->collectionView_cellForItemAtIndexPath_(this, path); };
    cells_.place(*this, itemFrames_, shown, intersects, offset, make, selected_);
}

void UICollectionView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    // Counts come first, because the frames are built from them.
    loadCountsIfNeeded();
    layoutItems();
}

void UICollectionView::didMoveToWindow() {
    UIScrollView::didMoveToWindow();
    if (window()) setNeedsLayout();
}

namespace pw::UserInput {

InputResult tapItem(const Ref<UICollectionView>& collection, const NSIndexPath& indexPath) {
    if (!collection) return InputError{InputError::Kind::notInWindow, "no collection"};
    // Runs pending layout first, so that an item just loaded or moved into view has its cell
    // before the lookup.
    collection->layoutIfNeeded();
    auto cell = collection->cellForItemAtIndexPath(indexPath);
    if (!cell) return InputError{InputError::Kind::outside, describePath(indexPath) + " has no cell on screen"};
    return tap(cell);
}

}  // namespace pw::UserInput

PW_REGISTER_CLASS(UICollectionViewCell, UIView, c) {}
PW_REGISTER_CLASS(UICollectionViewLayout, NSObject, c) {}
PW_REGISTER_CLASS(UICollectionViewFlowLayout, UICollectionViewLayout, c) {
    c.keyPath<CGSize>(
        "itemSize", [](UICollectionViewFlowLayout& l, const CGSize& s) { l.setItemSize(s); },
        [](UICollectionViewFlowLayout& l) { return l.itemSize(); });
    c.keyPath<CGFloat>(
        "minimumLineSpacing", [](UICollectionViewFlowLayout& l, const CGFloat& v) { l.setMinimumLineSpacing(v); },
        [](UICollectionViewFlowLayout& l) { return l.minimumLineSpacing(); });
    c.keyPath<CGFloat>(
        "minimumInteritemSpacing",
        [](UICollectionViewFlowLayout& l, const CGFloat& v) { l.setMinimumInteritemSpacing(v); },
        [](UICollectionViewFlowLayout& l) { return l.minimumInteritemSpacing(); });
    // The direction travels as its raw integer, 0 for vertical and 1 for horizontal. layoutItems
    // tests only for vertical, so another number lays out as horizontal.
    c.keyPath<NSInteger>(
        "scrollDirection",
        [](UICollectionViewFlowLayout& l, const NSInteger& d) {
            l.setScrollDirection(static_cast<UICollectionViewScrollDirection>(d));
        },
        [](UICollectionViewFlowLayout& l) { return static_cast<NSInteger>(l.scrollDirection()); });
}

PW_REGISTER_CLASS(UICollectionView, UIScrollView, c) {
    pw::delegateOutlet(c, "dataSource", &UICollectionView::setDataSource, &UICollectionView::dataSource);
    pw::delegateOutlet(c, "delegate", &UICollectionView::setDelegate, &UICollectionView::delegate);
    c.keyPath<Ref<UICollectionViewLayout>>(
        "collectionViewLayout",
        [](UICollectionView& v, const Ref<UICollectionViewLayout>& l) { v.setCollectionViewLayout(l); },
        [](UICollectionView& v) { return v.collectionViewLayout(); });
}
