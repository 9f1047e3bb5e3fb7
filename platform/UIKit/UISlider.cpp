/*
 * Keeps a slider's value between its bounds and computes where track and thumb sit. Value and
 * bound setters all finish by running the value through clamp, and a bound that crosses the other
 * pushes it along. The geometry methods only read this state.
 */
#include "platform/UIKit/UISlider.h"

#include <algorithm>
#include <cmath>

namespace pw::linkage {
// A namespace-scope const is internal to its file by default; the extern declaration lets
// UIStoryboard.cpp refer to it.
extern const bool UISliderLinked;
const bool UISliderLinked = true;
}  // namespace pw::linkage

float UISlider::clamp(float v) const {
  // NaN compares false with both bounds, so std::clamp would let it through.
  if (std::isnan(v)) return minimum_;
  return std::clamp(v, minimum_, std::max(minimum_, maximum_));
}

void UISlider::setValue(float value, bool animated) {
  value_ = clamp(value);
  lastAnimated_ = animated;
}

void UISlider::setMinimumValue(float v) {
  minimum_ = v;
  // Raising the minimum to 5 while the maximum is 1 lifts the maximum to 5 too, and the value
  // follows to 5.
  if (maximum_ < v) maximum_ = v;
  value_ = clamp(value_);
}

void UISlider::setMaximumValue(float v) {
  maximum_ = v;
  if (minimum_ > v) minimum_ = v;
  value_ = clamp(value_);
}

CGRect UISlider::trackRectForBounds(CGRect bounds) const {
  constexpr CGFloat inset = 2, height = 2;
  return {{bounds.minX() + inset, bounds.minY() + (bounds.height() - height) / 2},
          {std::max<CGFloat>(0, bounds.width() - 2 * inset), height}};
}

CGRect UISlider::thumbRectForBounds(CGRect, CGRect track, float value) const {
  constexpr CGFloat side = 31, overhang = 2;
  const float span = maximum_ - minimum_;
  CGFloat fraction = span > 0 ? (std::clamp(value, minimum_, maximum_) - minimum_) / span : 0;
  if (std::isnan(fraction)) fraction = 0;
  // A track 96 wide gives 96 + 4 - 31 = 69 points of travel, so the middle value shifts the thumb
  // by 34.5.
  const CGFloat travel = std::max<CGFloat>(0, track.width() + 2 * overhang - side);
  return {{track.minX() - overhang + fraction * travel, track.minY() + track.height() / 2 - side / 2}, {side, side}};
}

PW_REGISTER_CLASS(UISlider, UIControl, c) {
  c.keyPath<float>("minimumValue", &UISlider::setMinimumValue, &UISlider::minimumValue);
  c.keyPath<float>("maximumValue", &UISlider::setMaximumValue, &UISlider::maximumValue);
  c.keyPath<float>(
      "value", [](UISlider& s, float v) { s.setValue(v, false); }, [](UISlider& s) { return s.value(); });
  c.keyPath<bool>("continuous", &UISlider::setContinuous, &UISlider::isContinuous);
}
