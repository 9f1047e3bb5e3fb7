/*
 * Presents the colour picker as a page sheet and turns picks into delegate calls. Each pick is
 * stored in selectedColor before the delegate hears of it, while closing tells the delegate first
 * and dismisses second. chooseColour drives the same pick-then-close path without a touch on the
 * panel.
 */
#include "platform/UIKit/UIColorPickerViewController.h"

#include "platform/UIKit/SystemScreenView.h"

PW_REGISTER_CLASS(UIColorPickerViewController, UIViewController, c) {}

UIColorPickerViewController::UIColorPickerViewController() {
  setModalPresentationStyle(UIModalPresentationStyle::pageSheet);
}

void UIColorPickerViewController::loadView() {
  auto v = std::make_shared<pw::SystemScreenView>();
  v->setPanelAtBottom(true);
  v->addLine(title().empty() ? NSString(u"Colours") : title(), true);
  // A strong capture would form a cycle: picker, its view, the button's closure, picker.
  Weak<UIColorPickerViewController> weak = weakRef<UIColorPickerViewController>();
  v->addButton(u"Close", [weak] {
    if (auto self = weak.lock()) self->userClosed();
  });
  setView(v);
}

void UIColorPickerViewController::userPickedColour(const UIColor& colour) {
  // Forcing alpha to 1 also drops a system name, so a picked systemBlueColor is stored as a plain
  // RGB colour.
  selectedColor = supportsAlpha ? colour : colour.colorWithAlphaComponent(1.0);
  auto self = ref<UIColorPickerViewController>();
  if (auto d = delegate()) d->colorPickerViewControllerDidSelectColor_(self);
}

void UIColorPickerViewController::userClosed() {
  auto self = ref<UIColorPickerViewController>();
  if (auto d = delegate()) d->colorPickerViewControllerDidFinish_(self);
  // Asked only after the delegate call, which may itself have dismissed the picker.
  if (presentingViewController() && presentingViewController()->presentedViewController() == self) {
    dismissViewController(true);
  }
}

namespace pw::UserInput {

InputResult chooseColour(const Ref<UIColorPickerViewController>& picker, const UIColor& colour) {
  if (!picker || !picker->isViewLoaded() || !picker->view()->window() || !picker->presentingViewController()) {
    return InputError{InputError::Kind::notInWindow, "the colour picker is not on screen"};
  }
  if (auto err = reach(picker->view(), centerOf(*picker->view()))) return err;
  picker->userPickedColour(colour);
  picker->userClosed();
  return std::nullopt;
}

}  // namespace pw::UserInput
