/*
 * Keeps an ordered list of arranged subviews and sets their frames at each layout pass. Every
 * setter and list change only calls setNeedsLayout; layoutSubviews does the placing later.
 */
#include "platform/UIKit/UIStackView.h"

#include <algorithm>

namespace pw::linkage {
// A const at namespace scope has internal linkage by default. This extern declaration makes the
// flag visible to the code that refers to it; without it that reference would not link.
extern const bool UIStackViewLinked;
const bool UIStackViewLinked = true;
}  // namespace pw::linkage

void UIStackView::setAxis(UILayoutConstraintAxis axis) {
  axis_ = axis;
  setNeedsLayout();
}

void UIStackView::setSpacing(CGFloat spacing) {
  spacing_ = spacing;
  setNeedsLayout();
}

void UIStackView::setDistribution(UIStackViewDistribution d) {
  distribution_ = d;
  setNeedsLayout();
}

std::vector<Ref<UIView>> UIStackView::arrangedSubviews() const {
  std::vector<Ref<UIView>> out;
  // The list is weak, so views that are gone, or that now sit in another superview, are skipped
  // here.
  for (auto& w : arranged_)
    if (auto v = w.lock(); v && v->superview().get() == this) out.push_back(v);
  return out;
}

void UIStackView::addArrangedSubview(const Ref<UIView>& view) {
  if (!view) return;
  if (view->superview().get() != this) addSubview(view);
  bool known = std::any_of(arranged_.begin(), arranged_.end(), [&](const Weak<UIView>& w) { return w.lock() == view; });
  if (!known) arranged_.push_back(view);
  setNeedsLayout();
}

void UIStackView::removeArrangedSubview(const Ref<UIView>& view) {
  std::erase_if(arranged_, [&](const Weak<UIView>& w) { return w.expired() || w.lock() == view; });
  setNeedsLayout();
}

void UIStackView::layoutSubviews() {
  UIView::layoutSubviews();
  std::vector<Ref<UIView>> shown;
  for (auto& v : arrangedSubviews())
    if (!v->isHidden()) shown.push_back(v);
  if (shown.empty()) return;
  const bool horizontal = axis_ == UILayoutConstraintAxis::horizontal;
  const CGSize size = bounds().size;
  const CGFloat length = horizontal ? size.width : size.height;
  // For 320 points, spacing 10 and three shown views: (320 - 20) / 3 = 100, placed at 0, 110 and
  // 220. The early return above keeps the divisor from being zero.
  const CGFloat equal =
      (length - spacing_ * static_cast<CGFloat>(shown.size() - 1)) / static_cast<CGFloat>(shown.size());
  CGFloat pos = 0;
  for (auto& v : shown) {
    CGRect f = v->frame();
    CGFloat own = horizontal ? f.size.width : f.size.height;
    CGFloat along = distribution_ == UIStackViewDistribution::fillEqually ? equal : own;
    if (horizontal)
      f = {{pos, 0}, {along, size.height}};
    else
      f = {{0, pos}, {size.width, along}};
    if (f != v->frame()) v->setFrame(f);
    pos += along + spacing_;
  }
}

PW_REGISTER_CLASS(UIStackView, UIView, c) {
  c.keyPath<UILayoutConstraintAxis>("axis", &UIStackView::setAxis, &UIStackView::axis);
  c.keyPath<CGFloat>("spacing", &UIStackView::setSpacing, &UIStackView::spacing);
  c.keyPath<UIStackViewDistribution>("distribution", &UIStackView::setDistribution, &UIStackView::distribution);
}
