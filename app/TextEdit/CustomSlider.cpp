#include "app/TextEdit/CustomSlider.h"

#include "app/TextEdit/TextHelpers.h"
#include "platform/UIKit/CALayer.h"

CustomSlider::CustomSlider() { setup(); }

CustomSlider::CustomSlider(CGRect frame) : UISlider(frame) { setup(); }

void CustomSlider::setup() {
  thumbLabel->setBackgroundColor(UIColor::whiteColor());
  thumbLabel->setTextAlignment(NSTextAlignment::center);
  thumbLabel->setTextColor(UIColor::blackColor());
  thumbLabel->setFrame(CGRectMake(0, 0, 40, 30));
  thumbLabel->layer()->setCornerRadius(8);
  thumbLabel->layer()->setMasksToBounds(true);
  // The border keeps the platform's width of 0, so none is drawn.
  thumbLabel->layer()->setBorderColor(UIColor::blackColor());
  thumbLabel->setAdjustsFontSizeToFitWidth(true);
  // A view joins its slider only once the slider is owned, which a
  // constructor cannot see: the label is attached on the first value
  // assignment or when the slider enters a superview, whichever comes first.
}

void CustomSlider::attachThumbLabel() {
  if (labelAttached_ || weak_from_this().expired()) return;
  labelAttached_ = true;
  addSubview(thumbLabel);
}

void CustomSlider::setValue(float value, bool animated) {
  UISlider::setValue(value, animated);
  attachThumbLabel();
  updateThumbLabel();
}

void CustomSlider::didMoveToSuperview() {
  UISlider::didMoveToSuperview();
  if (labelAttached_) return;
  attachThumbLabel();
  updateThumbLabel();
}

void CustomSlider::updateThumbLabel() {
  const CGRect track = trackRectForBounds(bounds());
  const CGRect thumb = thumbRectForBounds(bounds(), track, value());
  thumbLabel->setCenter({thumb.minX() + thumb.width() / 2, thumb.minY() - thumbLabel->frame().height() + 10});
  thumbLabel->setText(pw::decimalText(static_cast<NSInteger>(value())));
}

PW_REGISTER_CLASS(CustomSlider, UISlider, c) {}
