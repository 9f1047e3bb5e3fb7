#pragma once
// The system colour picker (OS 14 and later). It starts at its selected
// colour (white unless set); each colour the user picks becomes the selected
// colour (opaque when the picker does not support alpha) and is reported with
// did-select. When the user closes it, the delegate hears did-finish; the
// picker then goes unless the delegate dismissed it already.

#include <optional>

#include "platform/UIKit/UIColor.h"
#include "platform/UIKit/UIViewController.h"
#include "platform/UIKit/UserInput.h"

class UIColorPickerViewController;

class UIColorPickerViewControllerDelegate {
 public:
  virtual ~UIColorPickerViewControllerDelegate() = default;
  virtual void colorPickerViewControllerDidSelectColor_(const Ref<UIColorPickerViewController>& /*picker*/) {}
  virtual void colorPickerViewControllerDidFinish_(const Ref<UIColorPickerViewController>& /*picker*/) {}
};

class UIColorPickerViewController : public UIViewController {
 public:
  UIColorPickerViewController();

  UIColor selectedColor = UIColor::whiteColor();
  bool supportsAlpha = true;

  Ref<UIColorPickerViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const Ref<UIColorPickerViewControllerDelegate>& d) { delegate_ = d; }

  void loadView() override;

  // The user picks a colour (did-select).
  void userPickedColour(const UIColor& colour);
  // The user closes the picker (did-finish, then the picker goes).
  void userClosed();

 private:
  Weak<UIColorPickerViewControllerDelegate> delegate_;
};

namespace pw::UserInput {
// On the picker on screen: pick `colour`, then close the picker.
InputResult chooseColour(const Ref<UIColorPickerViewController>& picker, const UIColor& colour);
}  // namespace pw::UserInput
