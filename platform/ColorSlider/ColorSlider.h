#pragma once
// A colour-slider control: a horizontal track of hues with a round thumb. The
// user picks a colour on it; the control keeps a current colour (hue,
// saturation, brightness) and an alpha of its own, and reports to its
// delegate (held weakly) each colour the user picks and each change of its
// values, as RGB and as HSB.
//
// Set-up: the thumb radius (typically half the control's height) and the
// starting colour. The two refresh operations recompute what the control
// shows after its values changed from code (for instance after a new alpha):
// refreshColour() recomputes the current colour and reports the new values;
// refreshThumb() moves the thumb to the current hue and shows the colour on
// it. Neither reports a picked colour: only the user picks.

#include "platform/Foundation/NSObject.h"
#include "platform/UIKit/UIColor.h"
#include "platform/UIKit/UIView.h"
#include "platform/UIKit/UserInput.h"

class ColorSlider;

class ColorSliderDelegate {
 public:
  virtual ~ColorSliderDelegate() = default;
  // colourGottenWithColour:
  virtual void colourGottenWithColour_(const UIColor& colour) = 0;
  // colourValuesChangedTo:green:blue:alpha:
  virtual void colourValuesChangedTo_green_blue_alpha_(double red, double green, double blue, double alpha) = 0;
  // colourValuesChangedTo:saturation:brightness:alpha:
  virtual void colourValuesChangedTo_saturation_brightness_alpha_(double hue, double saturation, double brightness,
                                                                  double alpha) = 0;
};

class ColorSlider : public UIView {
 public:
  ColorSlider();
  explicit ColorSlider(CGRect frame);

  Ref<ColorSliderDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const Ref<ColorSliderDelegate>& delegate) { delegate_ = delegate; }

  CGFloat thumbRadius() const { return thumbRadius_; }
  void setThumbRadius(CGFloat radius);

  // The current colour, with the control's alpha.
  UIColor colour() const;
  // Takes hue, saturation, brightness and alpha from the colour. Reports
  // nothing.
  void setColour(const UIColor& colour);

  // The control's alpha (0...1; values outside are clamped). Not the view's
  // own transparency.
  double colourAlpha() const { return alpha_; }
  void setColourAlpha(double alpha);

  void refreshColour();
  void refreshThumb();

  // The hue at a point of the track (x in the control's coordinates).
  double hueAtX(CGFloat x) const;

  // The user picked `colour` (hue, saturation, brightness; the control's
  // alpha stays): reports the picked colour and the new values.
  void userPickedColour(const UIColor& colour);

  const Ref<UIView>& thumb() const { return thumb_; }

  bool userDidTap(CGPoint point) override;
  void layoutSubviews() override;

 private:
  void report(bool picked);
  Weak<ColorSliderDelegate> delegate_;
  Ref<UIView> thumb_;
  CGFloat thumbRadius_ = 0;
  double hue_ = 0, saturation_ = 1, brightness_ = 1, alpha_ = 1;
};

namespace pw::UserInput {
// The user picks a colour on the control (a touch that must reach it). The
// colour's alpha is not used: the control keeps its own.
InputResult pickColour(const Ref<ColorSlider>& slider, const UIColor& colour);
}  // namespace pw::UserInput
