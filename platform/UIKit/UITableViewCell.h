#pragma once
// A row of a table. Cells come from the table's prototypes (by reuse
// identifier) and are reused when they leave the screen; app cells carry
// their outlets and the closures through which they report user actions.

#include "platform/UIKit/UIView.h"

enum class UITableViewCellSelectionStyle : NSInteger { none = 0, blue = 1, gray = 2, defaultStyle = 3 };

class UITableViewCell : public UIView {
 public:
  UITableViewCell() = default;

  const NSString& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(NSString identifier) { reuseIdentifier_ = std::move(identifier); }

  // Shown behind the content while the cell is selected (null: the
  // system's grey highlight, unless the selection style is none). The
  // screen's drawing fills the cell with its background colour.
  const Ref<UIView>& selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(const Ref<UIView>& view) { selectedBackgroundView_ = view; }
  const Ref<UIView>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(const Ref<UIView>& view) { backgroundView_ = view; }
  UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated);
  // Called before the table hands the cell out again.
  virtual void prepareForReuse() {}

  // A user tap selects the cell's row.
  bool userDidTap(CGPoint point) override;

 private:
  NSString reuseIdentifier_;
  Ref<UIView> selectedBackgroundView_;
  Ref<UIView> backgroundView_;
  UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyle::defaultStyle;
  bool selected_ = false;
};
