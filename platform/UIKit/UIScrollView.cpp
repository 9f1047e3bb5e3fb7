/*
 * Stores a scroll view's offset and simulates a user's drag. scrollTo checks the view, clamps the
 * offset and goes through setContentOffset, which asks for a layout when the offset changes;
 * setContentOffset itself does not clamp.
 */
#include "platform/UIKit/UIScrollView.h"

// Out of line so that every program with a scroll view links its registration.
UIScrollView::UIScrollView() = default;
UIScrollView::UIScrollView(CGRect frame) : UIView(frame) {}

void UIScrollView::setContentOffset(CGPoint offset) {
  if (offset == contentOffset_) return;
  contentOffset_ = offset;
  setNeedsLayout();
}

namespace pw::UserInput {

InputResult scrollTo(const Ref<UIScrollView>& view, CGPoint offset) {
  if (!view) return InputError{InputError::Kind::notInWindow, "no scroll view"};
  if (auto unreachable = reach(view, centerOf(*view))) return unreachable;
  if (!view->isScrollEnabled()) return InputError{InputError::Kind::refused, "scrolling is off"};
  const CGSize content = view->contentSize();
  const CGSize size = view->bounds().size;
  // With 1000 points of content in a 600-point view, `most` is 400: a drag to 450 stops at 400 and
  // one to -20 at 0. Content no longer than the view stays at 0.
  auto clampAxis = [](CGFloat v, CGFloat contentLength, CGFloat viewLength) {
    const CGFloat most = contentLength > viewLength ? contentLength - viewLength : 0;
    return v < 0 ? 0 : (v > most ? most : v);
  };
  view->setContentOffset(
      {clampAxis(offset.x, content.width, size.width), clampAxis(offset.y, content.height, size.height)});
  return std::nullopt;
}

}  // namespace pw::UserInput

PW_REGISTER_CLASS(UIScrollView, UIView, c) {
  c.keyPath<bool>(
      "scrollEnabled", [](UIScrollView& v, const bool& on) { v.setScrollEnabled(on); },
      [](UIScrollView& v) { return v.isScrollEnabled(); });
}
