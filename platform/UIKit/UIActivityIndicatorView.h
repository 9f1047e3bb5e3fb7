#pragma once
// A spinning activity indicator: it keeps whether it animates and, with
// hidesWhenStopped (the default), is hidden while stopped. The screen's
// drawing shows its spokes while it animates; nothing spins.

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
