/*
 * Keeps a root screen's view filling the window and tracks which window is key. The root is
 * installed when the window first becomes visible, or at once when it is replaced after that; its
 * appearance begins on installation and ends in the next layout pass.
 */
#include "platform/UIKit/UIWindow.h"

#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UIScene.h"
#include "platform/UIKit/UIScreen.h"
#include "platform/UIKit/UIViewController.h"

namespace {
// Weak, so being key does not keep a window alive; keyWindow() gives null once it is gone.
Weak<UIWindow>& keyWindowSlot() {
  static Weak<UIWindow> key;
  return key;
}
}  // namespace

UIWindow::UIWindow() : UIView(UIScreen::mainScreen()->bounds()) {}

UIWindow::UIWindow(CGRect frame) : UIView(frame) {}

UIWindow::UIWindow(const Ref<UIWindowScene>& scene) : UIView(UIScreen::mainScreen()->bounds()), scene_(scene) {}

UIWindow::~UIWindow() = default;

Ref<UIWindow> UIWindow::keyWindow() { return keyWindowSlot().lock(); }

bool UIWindow::isKeyWindow() const { return keyWindowSlot().lock().get() == this; }

void UIWindow::setRootViewController(const Ref<UIViewController>& controller) {
  if (controller == root_) return;
  auto old = root_;
  root_ = controller;
  // Until the window is shown the new root is just stored, and makeKeyAndVisible() installs it.
  if (!visible_) return;
  if (old) {
    old->beginAppearanceTransition(false, false);
    // The superview check leaves alone a view that has since moved elsewhere.
    if (old->isViewLoaded() && old->view()->superview().get() == this) old->view()->removeFromSuperview();
    old->endAppearanceTransition();
  }
  installRoot();
}

void UIWindow::installRoot() {
  if (!root_) return;
  auto v = root_->view();
  if (!v) return;
  v->setFrame(bounds());
  v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  // Index 0 keeps the root below presented screens, whose views are added to the same window.
  insertSubviewAtIndex(v, 0);
  // Work left in the new subtree reaches the layout pass through the window.
  v->setNeedsLayout();
  root_->beginAppearanceTransition(true, false);
  Weak<UIViewController> weak = root_;
  pw::layout::enqueueBeforePass([weak] {
    if (auto r = weak.lock()) r->endAppearanceTransition();
  });
}

void UIWindow::makeKeyAndVisible() {
  pw::Keyboard::install();
  keyWindowSlot() = std::static_pointer_cast<UIWindow>(shared_from_this());
  setHidden(false);
  // Later calls make the window key again without reinstalling the root.
  if (!visible_) {
    visible_ = true;
    installRoot();
  }
}

Ref<UIResponder> UIWindow::firstResponder() const {
  auto r = UIResponder::currentFirstResponder();
  auto v = std::dynamic_pointer_cast<UIView>(r);
  if (v && v->isDescendantOfView(this)) return r;
  return nullptr;
}

Ref<UIViewController> UIWindow::topPresentedViewController() const {
  auto c = root_;
  while (c && c->presentedViewController()) c = c->presentedViewController();
  return c;
}

void UIWindow::layoutSubviews() {
  UIView::layoutSubviews();
  if (root_ && root_->isViewLoaded() && root_->view()->superview().get() == this) root_->view()->setFrame(bounds());
}

PW_REGISTER_CLASS(UIWindow, UIView, c) {}
