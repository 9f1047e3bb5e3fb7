#pragma once
// A spinning activity indicator. Nothing is drawn; it keeps whether it
// animates and, with hidesWhenStopped (the default), is hidden while stopped.

#include "platform/UIKit/UIView.h"

class UIActivityIndicatorView : public UIView {
 public:
  UIActivityIndicatorView();

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

 private:
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
};
