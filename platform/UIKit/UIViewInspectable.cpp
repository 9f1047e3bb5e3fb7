// The styling properties of every view and of buttons that storyboards set
// as user-defined attributes. They are views onto the layer (or the button's
// image view) and keep no state of their own.

#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UIView.h"

// The layer holds the only copy of these values, so a change made straight on the layer shows in
// the view's getter at once. layer_ is used without a null test: it has to exist before any of
// these run.
CGFloat UIView::cornerRadius() const { return layer_->cornerRadius(); }
void UIView::setCornerRadius(CGFloat radius) { layer_->setCornerRadius(radius); }
CGFloat UIView::borderWidth() const { return layer_->borderWidth(); }
void UIView::setBorderWidth(CGFloat width) { layer_->setBorderWidth(width); }
// An empty optional goes through unchanged in both directions, so "no colour" stays distinct from
// every real colour.
std::optional<UIColor> UIView::borderColor() const { return layer_->borderColor(); }
void UIView::setBorderColor(std::optional<UIColor> color) { layer_->setBorderColor(std::move(color)); }
CGFloat UIView::shadowRadius() const { return layer_->shadowRadius(); }
void UIView::setShadowRadius(CGFloat radius) { layer_->setShadowRadius(radius); }
CGSize UIView::shadowOffset() const { return layer_->shadowOffset(); }
void UIView::setShadowOffset(CGSize offset) { layer_->setShadowOffset(offset); }
std::optional<UIColor> UIView::shadowColor() const { return layer_->shadowColor(); }
void UIView::setShadowColor(std::optional<UIColor> color) { layer_->setShadowColor(std::move(color)); }
float UIView::shadowOpacity() const { return layer_->shadowOpacity(); }
void UIView::setShadowOpacity(float opacity) { layer_->setShadowOpacity(opacity); }

// Asks for the mode without creating an image view; until there is one the answer is scaleToFill.
UIViewContentMode UIButton::imageContentMode() const {
  return imageView_ ? imageView_->contentMode() : UIViewContentMode::scaleToFill;
}

// The mode lives in the image view alone, so a call before there is one leaves nothing behind and
// the getter still answers scaleToFill.
void UIButton::setImageContentMode(UIViewContentMode mode) {
  if (imageView_) imageView_->setContentMode(mode);
}

// The strings are the names storyboards use, so they must stay as they are even if a C++ accessor
// is renamed. Each entry takes the setter first, then the getter.
PW_EXTEND_CLASS(UIView, c) {
  c.keyPath<CGFloat>("cornerRadius", &UIView::setCornerRadius, &UIView::cornerRadius);
  c.keyPath<CGFloat>("borderWidth", &UIView::setBorderWidth, &UIView::borderWidth);
  c.optionalKeyPath<UIColor>("borderColor", &UIView::setBorderColor, &UIView::borderColor);
  c.keyPath<CGFloat>("shadowRadius", &UIView::setShadowRadius, &UIView::shadowRadius);
  c.keyPath<CGSize>("shadowOffset", &UIView::setShadowOffset, &UIView::shadowOffset);
  c.optionalKeyPath<UIColor>("shadowColor", &UIView::setShadowColor, &UIView::shadowColor);
  c.keyPath<float>("shadowOpacity", &UIView::setShadowOpacity, &UIView::shadowOpacity);
}

PW_EXTEND_CLASS(UIButton, c) {
  c.keyPath<UIViewContentMode>("imageContentMode", &UIButton::setImageContentMode, &UIButton::imageContentMode);
}
