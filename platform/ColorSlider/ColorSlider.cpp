/*
 * Keeps a colour as hue, saturation, brightness and alpha, and shows it as a thumb on a track.
 * Code changes the values through the setters, which do not report; taps and picks change them and
 * then call report(). refreshThumb() turns the hue into a position and hueAtX() turns a position
 * back into a hue, so both must use the same track length.
 */
#include "platform/ColorSlider/ColorSlider.h"

#include <algorithm>

#include "platform/UIKit/DelegateOutlet.h"

PW_REGISTER_CLASS(ColorSlider, UIView, c) {
  pw::delegateOutlet<ColorSlider, ColorSliderDelegate>(c, "delegate", &ColorSlider::setDelegate,
                                                       &ColorSlider::delegate);
}

ColorSlider::ColorSlider() : ColorSlider(CGRect{}) {}

ColorSlider::ColorSlider(CGRect frame) : UIView(frame), thumb_(std::make_shared<UIView>()) {
  // Lets a touch on the thumb go to the slider, whose userDidTap() handles it.
  thumb_->setUserInteractionEnabled(false);
  thumbRadius_ = frame.size.height / 2;
}

void ColorSlider::setThumbRadius(CGFloat radius) {
  thumbRadius_ = std::max<CGFloat>(0, radius);
  refreshThumb();
}

UIColor ColorSlider::colour() const { return UIColor::colorWithHue(hue_, saturation_, brightness_, alpha_); }

void ColorSlider::setColour(const UIColor& colour) {
  double h = 0, s = 0, b = 0, a = 1;
  colour.getHue(&h, &s, &b, &a);
  hue_ = h;
  saturation_ = s;
  brightness_ = b;
  alpha_ = std::clamp(a, 0.0, 1.0);
  refreshThumb();
}

// Does not redraw the thumb; call refreshThumb() to show the new alpha.
void ColorSlider::setColourAlpha(double alpha) { alpha_ = std::clamp(alpha, 0.0, 1.0); }

void ColorSlider::refreshColour() { report(false); }

void ColorSlider::refreshThumb() {
  if (!thumb_->superview()) addSubview(thumb_);
  const CGRect b = bounds();
  const CGFloat r = thumbRadius_;
  const CGFloat track = std::max<CGFloat>(0, b.size.width - 2 * r);
  // With width 220, radius 10 and hue 0.5 the track is 200 and the frame starts at 100, so the
  // centre is at 110. hueAtX(110) gives (110 - 10) / 200 = 0.5 again.
  thumb_->setFrame(CGRect{{hue_ * track, b.size.height / 2 - r}, {2 * r, 2 * r}});
  thumb_->layer()->setCornerRadius(r);
  thumb_->setBackgroundColor(colour());
}

double ColorSlider::hueAtX(CGFloat x) const {
  const CGFloat track = bounds().size.width - 2 * thumbRadius_;
  // A control no wider than its thumb has no track, and dividing by it would be meaningless.
  if (track <= 0) return 0;
  return std::clamp((x - thumbRadius_) / track, 0.0, 1.0);
}

void ColorSlider::userPickedColour(const UIColor& colour) {
  // setColour() also takes the colour's alpha, so the control's own is saved, put back, and the
  // thumb drawn again with it.
  double a = alpha_;
  setColour(colour);
  alpha_ = a;
  refreshThumb();
  report(true);
}

bool ColorSlider::userDidTap(CGPoint point) {
  hue_ = hueAtX(point.x);
  if (saturation_ == 0 || brightness_ == 0) {
    // A grey has no hue to move; a touch on the track picks the pure hue.
    saturation_ = 1;
    brightness_ = 1;
  }
  refreshThumb();
  report(true);
  return true;
}

void ColorSlider::layoutSubviews() {
  UIView::layoutSubviews();
  refreshThumb();
}

void ColorSlider::report(bool picked) {
  auto d = delegate();
  if (!d) return;
  const UIColor c = colour();
  if (picked) d->colourGottenWithColour_(c);
  d->colourValuesChangedTo_green_blue_alpha_(c.red(), c.green(), c.blue(), alpha_);
  d->colourValuesChangedTo_saturation_brightness_alpha_(hue_, saturation_, brightness_, alpha_);
}

namespace pw::UserInput {

InputResult pickColour(const Ref<ColorSlider>& slider, const UIColor& colour) {
  // When the touch cannot reach the control, the error is returned and the colour stays as it was.
  if (auto err = reach(slider, centerOf(*slider))) return err;
  slider->userPickedColour(colour);
  return std::nullopt;
}

}  // namespace pw::UserInput
