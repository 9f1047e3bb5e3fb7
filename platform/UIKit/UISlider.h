#pragma once
// A slider: minimum 0, maximum 1, value 0 by default; the value is always
// clamped to [minimum, maximum]. Setting the value from code (value setter or
// setValue(value, animated)) sends no action; a user slide (pw::UserInput)
// goes through setValue(value, false) and then sends valueChanged. The value
// setter calls the virtual setValue(value, false), so a subclass sees every
// change in one place (an override adds `using UISlider::setValue;` to keep
// the one-argument form visible).

#include "platform/UIKit/UIControl.h"

class UISlider : public UIControl {
 public:
  using UIControl::UIControl;

  float value() const { return value_; }
  void setValue(float value) { setValue(value, false); }
  virtual void setValue(float value, bool animated);
  float minimumValue() const { return minimum_; }
  // Moving a bound re-clamps the value (no action).
  void setMinimumValue(float v);
  float maximumValue() const { return maximum_; }
  void setMaximumValue(float v);
  // Whether a slide sends valueChanged while moving (true) or at the end.
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool c) { continuous_ = c; }
  bool lastSetWasAnimated() const { return lastAnimated_; }

  // Geometry of the track and thumb (the screen's drawing uses it; a
  // subclass places its own views from these). The track is 2 points high, centred vertically,
  // inset 2 points at each end; the thumb is 31 x 31, centred on the track,
  // its left edge moving from 2 points before the track's start to 2 points
  // past its end minus the thumb's width as the value goes from minimum to
  // maximum.
  virtual CGRect trackRectForBounds(CGRect bounds) const;
  virtual CGRect thumbRectForBounds(CGRect bounds, CGRect track, float value) const;

 private:
  float clamp(float v) const;
  float value_ = 0;
  float minimum_ = 0;
  float maximum_ = 1;
  bool continuous_ = true;
  bool lastAnimated_ = false;
};
