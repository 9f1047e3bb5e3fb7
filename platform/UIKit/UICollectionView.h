#pragma once
// A collection: sections of items laid out by a flow layout (rows that wrap,
// or columns for horizontal scrolling), with cells from the data source and
// sizes from the delegate. Data source and delegate are weak. Reloads are
// deferred to the layout pass like a table's (the list-view shell,
// ListView.h).

#include <memory>
#include <optional>
#include <vector>

#include "platform/Foundation/NSIndexPath.h"
#include "platform/UIKit/ListView.h"
#include "platform/UIKit/UIEdgeInsets.h"
#include "platform/UIKit/UserInput.h"

class UICollectionView;

class UICollectionViewCell : public UIView {
 public:
  UICollectionViewCell() = default;
  const NSString& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(NSString identifier) { reuseIdentifier_ = std::move(identifier); }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  const Ref<UIView>& selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(const Ref<UIView>& view) { selectedBackgroundView_ = view; }
  virtual void prepareForReuse() {}
  // A user tap selects the cell's item.
  bool userDidTap(CGPoint point) override;

 private:
  NSString reuseIdentifier_;
  Ref<UIView> selectedBackgroundView_;
  bool selected_ = false;
};

enum class UICollectionViewScrollDirection : NSInteger { vertical = 0, horizontal = 1 };

// Has no settings of its own; the collection view looks for the flow layout subclass and otherwise
// uses that class's defaults.
class UICollectionViewLayout : public NSObject {};

class UICollectionViewFlowLayout : public UICollectionViewLayout {
 public:
  CGSize itemSize() const { return itemSize_; }
  void setItemSize(CGSize size) { itemSize_ = size; }
  CGFloat minimumLineSpacing() const { return lineSpacing_; }
  void setMinimumLineSpacing(CGFloat s) { lineSpacing_ = s; }
  CGFloat minimumInteritemSpacing() const { return interitemSpacing_; }
  void setMinimumInteritemSpacing(CGFloat s) { interitemSpacing_ = s; }
  UIEdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(UIEdgeInsets inset) { sectionInset_ = inset; }
  UICollectionViewScrollDirection scrollDirection() const { return direction_; }
  void setScrollDirection(UICollectionViewScrollDirection d) { direction_ = d; }

 private:
  CGSize itemSize_{50, 50};
  CGFloat lineSpacing_ = 10;
  CGFloat interitemSpacing_ = 10;
  UIEdgeInsets sectionInset_{};
  UICollectionViewScrollDirection direction_ = UICollectionViewScrollDirection::vertical;
};

class UICollectionViewDataSource {
 public:
  virtual ~UICollectionViewDataSource() = default;
  virtual NSInteger numberOfSectionsInCollectionView_(UICollectionView* /*collectionView*/) { return 1; }
  virtual NSInteger collectionView_numberOfItemsInSection_(UICollectionView* collectionView, NSInteger section) = 0;
  virtual Ref<UICollectionViewCell> collectionView_cellForItemAtIndexPath_(UICollectionView* collectionView,
                                                                           const NSIndexPath& indexPath) = 0;
};

class UICollectionViewDelegate {
 public:
  virtual ~UICollectionViewDelegate() = default;
  virtual void collectionView_didSelectItemAtIndexPath_(UICollectionView* /*collectionView*/,
                                                        const NSIndexPath& /*indexPath*/) {}
  virtual void collectionView_didDeselectItemAtIndexPath_(UICollectionView* /*collectionView*/,
                                                          const NSIndexPath& /*indexPath*/) {}
};

// The flow layout's questions to the delegate; optional.
class UICollectionViewDelegateFlowLayout : public UICollectionViewDelegate {
 public:
  // nullopt: the layout's itemSize.
  virtual std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath_(UICollectionView* /*collectionView*/,
                                                                              UICollectionViewLayout* /*layout*/,
                                                                              const NSIndexPath& /*indexPath*/) {
    return std::nullopt;
  }
};

class UICollectionView : public pw::ListView<UICollectionView, UICollectionViewCell, UICollectionViewDataSource,
                                             UICollectionViewDelegate> {
 public:
  UICollectionView();
  explicit UICollectionView(CGRect frame, Ref<UICollectionViewLayout> layout = nullptr);

  // dataSource, delegate, reloadData, numberOfSections, registerCellFactory,
  // visibleCells and indexPathForCell: the list-view shell's.
  const Ref<UICollectionViewLayout>& collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(const Ref<UICollectionViewLayout>& layout);

  // As of the last reload (asked now when the collection has not loaded yet).
  NSInteger numberOfItemsInSection(NSInteger section) const { return countInSection(section); }

  Ref<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(const NSString& identifier,
                                                                   const NSIndexPath& indexPath);

  std::vector<NSIndexPath> indexPathsForVisibleItems() const { return visiblePaths(); }
  Ref<UICollectionViewCell> cellForItemAtIndexPath(const NSIndexPath& indexPath) const { return cellAt(indexPath); }
  // The item's frame in the content, as of the last layout.
  CGRect frameForItemAtIndexPath(const NSIndexPath& indexPath) const { return frameAt(indexPath); }

  std::vector<NSIndexPath> indexPathsForSelectedItems() const;
  void selectItemAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated) {
    select(indexPath, animated);
  }
  void deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated) { deselect(indexPath, animated); }

  pw::InputResult userSelectItem(const NSIndexPath& indexPath) { return userSelect(indexPath); }

 private:
  friend ListView;
  static constexpr Words kWords{"item", &UICollectionViewDataSource::numberOfSectionsInCollectionView_,
                                &UICollectionViewDataSource::collectionView_numberOfItemsInSection_,
                                &UICollectionViewDataSource::collectionView_cellForItemAtIndexPath_,
                                &UICollectionViewDelegate::collectionView_didSelectItemAtIndexPath_};

  void layoutCells() override;

  Ref<UICollectionViewLayout> layout_;
};

namespace pw::UserInput {
InputResult tapItem(const Ref<UICollectionView>& collection, const NSIndexPath& indexPath);
}  // namespace pw::UserInput
