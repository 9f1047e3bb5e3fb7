/*
 * Computes where the items of the collection go and leaves cells, selection and taps to the
 * ListView base. layoutCells() walks the sections in order, settles each item's size, stores its
 * frame in frames_ by index path, sets the content size and then hands the visible rectangle to
 * placeCells(). One pass serves both scroll directions: it works in distances along and across a
 * line and turns them into x and y only when a frame is stored.
 */
#include "platform/UIKit/UICollectionView.h"

#include <algorithm>

#include "platform/UIKit/DelegateOutlet.h"

namespace {

// The comparisons are strict, so rectangles that only share an edge do not intersect: one ending
// at y = 100 is outside another starting there. The size test is needed because an empty rectangle
// lying inside b would pass the other four.
bool intersects(const CGRect& a, const CGRect& b) {
  return a.size.width > 0 && a.size.height > 0 && a.minX() < b.maxX() && a.maxX() > b.minX() && a.minY() < b.maxY() &&
         a.maxY() > b.minY();
}

}  // namespace

bool UICollectionViewCell::userDidTap(CGPoint /*point*/) { return UICollectionView::userDidTapCell(*this); }

UICollectionView::UICollectionView() : layout_(std::make_shared<UICollectionViewFlowLayout>()) {}

// A null layout becomes a default flow layout here and in setCollectionViewLayout(), so layout_ is
// never null.
UICollectionView::UICollectionView(CGRect frame, Ref<UICollectionViewLayout> layout)
    : ListView(frame), layout_(layout ? std::move(layout) : std::make_shared<UICollectionViewFlowLayout>()) {}

void UICollectionView::setCollectionViewLayout(const Ref<UICollectionViewLayout>& layout) {
  layout_ = layout ? layout : std::make_shared<UICollectionViewFlowLayout>();
  setNeedsLayout();
}

Ref<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(const NSString& identifier,
                                                                                   const NSIndexPath& /*indexPath*/) {
  return dequeue(identifier, "could not dequeue a view of kind: UICollectionElementKindCell with identifier ");
}

// The list has at most one entry, because a single selected path is kept.
std::vector<NSIndexPath> UICollectionView::indexPathsForSelectedItems() const {
  if (!selectedPath()) return {};
  return {*selectedPath()};
}

void UICollectionView::layoutCells() {
  auto flow = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(layout_);
  // A layout that is not a flow layout is laid out with the default values: items of 50 by 50,
  // spacing of 10, no insets, vertical scrolling.
  static const UICollectionViewFlowLayout defaults;
  const UICollectionViewFlowLayout& f = flow ? *flow : defaults;
  // Null when there is no delegate or it does not implement the flow layout protocol; itemSize
  // then applies to every item.
  auto sizer = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(delegate());
  const bool vertical = f.scrollDirection() == UICollectionViewScrollDirection::vertical;
  const CGSize size = bounds().size;
  const UIEdgeInsets inset = f.sectionInset();

  // The flow runs along lines (rows when scrolling vertically, columns when
  // horizontally) and wraps to a new line when the next item does not fit.
  frames_.clear();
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
      // With a width of 170, items of 50 and spacing of 10, items start at 0, 60 and 120; the
      // third ends exactly at 170 and still fits, and the fourth wraps to across = 50 + 10 = 60.
      // The first test keeps an item longer than the line on an empty line, instead of leaving a
      // blank one before it.
      if (along > lineBegin && along + itemAlong > alongEnd) {
        across += lineThickness + f.minimumLineSpacing();
        along = lineBegin;
        lineThickness = 0;
      }
      frames_[path] = vertical ? CGRect{{along, across}, item} : CGRect{{across, along}, item};
      along += itemAlong + f.minimumInteritemSpacing();
      // The largest item sets the line's thickness, and the next line starts beyond it; smaller
      // items stay at the line's starting edge.
      lineThickness = std::max(lineThickness, itemAcross);
    }
    // A section without items still takes up its two insets, and no line spacing is added between
    // sections.
    lineStart = across + lineThickness + (vertical ? inset.bottom : inset.right);
    extent = lineStart;
  }
  setContentSize(vertical ? CGSize{size.width, extent} : CGSize{extent, size.height});
  // The offset is read after the content size is set, so placeCells() gets the value that holds
  // from then on.
  const CGPoint offset = contentOffset();
  placeCells({offset, size}, intersects, offset);
}

pw::InputResult pw::UserInput::tapItem(const Ref<UICollectionView>& collection, const NSIndexPath& indexPath) {
  if (!collection) return InputError{InputError::Kind::notInWindow, "no collection"};
  return collection->userTapCell(indexPath);
}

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
  // The direction passes through the key path as its integer, 0 for vertical and 1 for horizontal.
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
