#pragma once
// A view whose content can be larger than its bounds and scrolls. Nothing is
// drawn here, so scrolling only records where the content stands.

#include "platform/UIKit/UIView.h"
#include "platform/UIKit/UserInput.h"

class UIScrollView : public UIView {
 public:
  UIScrollView();
  explicit UIScrollView(CGRect frame);

  CGPoint contentOffset() const { return contentOffset_; }
  // A new offset asks for a layout (lists bring rows into view there).
  void setContentOffset(CGPoint offset);
  CGSize contentSize() const { return contentSize_; }
  void setContentSize(CGSize size) { contentSize_ = size; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }

 private:
  CGPoint contentOffset_{};
  CGSize contentSize_{};
  bool scrollEnabled_ = true;
};

namespace pw::UserInput {
// A user's drag that leaves the content at `offset` (clamped to the content:
// 0 ... contentSize - bounds size on each axis). Refused when scrolling is off.
InputResult scrollTo(const Ref<UIScrollView>& view, CGPoint offset);
}  // namespace pw::UserInput
