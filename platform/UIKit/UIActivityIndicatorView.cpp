/*
 * Keeps an animating flag and updates the view's hidden state when the indicator starts, stops or
 * changes its hiding rule.
 */
#include "platform/UIKit/UIActivityIndicatorView.h"

UIActivityIndicatorView::UIActivityIndicatorView() {
  setUserInteractionEnabled(false);
  setHidden(true);
}

void UIActivityIndicatorView::startAnimating() {
  animating_ = true;
  if (hidesWhenStopped_) setHidden(false);
}

void UIActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

// Turning the rule on hides a stopped indicator at once; one that is animating stays visible until
// it stops.
void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  if (hides && !animating_) setHidden(true);
}

PW_REGISTER_CLASS(UIActivityIndicatorView, UIView, c) {
  c.keyPath<bool>("hidesWhenStopped", &UIActivityIndicatorView::setHidesWhenStopped,
                  &UIActivityIndicatorView::hidesWhenStopped);
}
