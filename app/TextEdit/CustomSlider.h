#pragma once

#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UISlider.h"

// The text-size slider: shows its value as a whole number in a small label
// riding above the thumb. Every assignment of the value refreshes the label.
class CustomSlider : public UISlider {
 public:
  CustomSlider();
  explicit CustomSlider(CGRect frame);

  using UISlider::setValue;
  void setValue(float value, bool animated) override;
  void didMoveToSuperview() override;

  // The thumb label's place and text for the current value.
  void updateThumbLabel();

  const Ref<UILabel> thumbLabel = std::make_shared<UILabel>();

 private:
  void setup();
  void attachThumbLabel();
  bool labelAttached_ = false;
};
