#pragma once
// A stack view lays out its arranged subviews in a row or a column at the
// layout pass: hidden ones take no room; `spacing` between neighbours; along
// the axis each keeps its size (fill) or all share the length equally
// (fillEqually); across the axis each fills the stack.

#include <vector>

#include "platform/UIKit/UIView.h"

enum class UILayoutConstraintAxis : NSInteger { horizontal = 0, vertical = 1 };
enum class UIStackViewDistribution : NSInteger { fill = 0, fillEqually = 1 };

class UIStackView : public UIView {
 public:
  using UIView::UIView;

  UILayoutConstraintAxis axis() const { return axis_; }
  void setAxis(UILayoutConstraintAxis axis);
  CGFloat spacing() const { return spacing_; }
  void setSpacing(CGFloat spacing);
  UIStackViewDistribution distribution() const { return distribution_; }
  void setDistribution(UIStackViewDistribution d);

  // Arranged subviews are also subviews (added on top when new).
  std::vector<Ref<UIView>> arrangedSubviews() const;
  void addArrangedSubview(const Ref<UIView>& view);
  void removeArrangedSubview(const Ref<UIView>& view);

  void layoutSubviews() override;

 private:
  UILayoutConstraintAxis axis_ = UILayoutConstraintAxis::horizontal;
  CGFloat spacing_ = 0;
  UIStackViewDistribution distribution_ = UIStackViewDistribution::fill;
  std::vector<Weak<UIView>> arranged_;
};
