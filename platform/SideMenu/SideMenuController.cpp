/*
 * Hosts a root screen and a left menu that opens over it or pushes it aside. The root's view is
 * installed once the host view loads, while the menu and a tap-catching cover join the hierarchy
 * only while the menu is open. Showing and hiding flip showing_ first, then wrap the frame changes
 * of placeViews() in the menu's appearance callbacks. Replacing either child also rebuilds the
 * child list.
 */
#include "platform/SideMenu/SideMenuController.h"

#include <algorithm>
#include <cmath>

#include "platform/UIKit/UIDevice.h"
#include "platform/UIKit/UIGestureRecognizer.h"

namespace {
// Used by both the tap recognizer and the class registration at the end; the two must match for a
// tap to reach coverTapped_.
constexpr const char* kCoverTapAction = "coverTapped:";
}

// The search starts at the screen itself, so a side menu controller passed in is its own answer.
Ref<SideMenuController> SideMenuController::enclosing(const UIViewController& screen) {
  // A screen that no shared pointer owns has no parents to look through.
  auto self = std::const_pointer_cast<NSObject>(screen.weak_from_this().lock());
  for (auto vc = std::dynamic_pointer_cast<UIViewController>(self); vc; vc = vc->parentViewController()) {
    if (auto container = std::dynamic_pointer_cast<SideMenuController>(vc)) return container;
  }
  return nullptr;
}

void SideMenuController::resetChildren() {
  std::vector<Ref<UIViewController>> children;
  if (root_) children.push_back(root_);
  // One controller may serve as both root and menu; it is then listed once.
  if (left_ && left_ != root_) children.push_back(left_);
  // The root first: the open menu is the front-most child.
  replaceChildViewControllers(children);
}

void SideMenuController::setRootViewController(const Ref<UIViewController>& controller) {
  // Refusing itself avoids a controller that is its own parent.
  if (controller.get() == this || controller == root_) return;
  auto old = root_;
  const bool visible = isAppearingOrVisible() && isViewLoaded();
  // The order gives both screens proper callbacks: the old root is told it will disappear before
  // its view leaves, the new one that it will appear once its view is installed, and both
  // transitions end after the swap. Off screen, only the views change.
  if (old && visible) old->beginAppearanceTransition(false, false);
  if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
  root_ = controller;
  resetChildren();
  if (isViewLoaded()) installRoot();
  if (root_ && visible) root_->beginAppearanceTransition(true, false);
  if (old && visible) old->endAppearanceTransition();
  if (root_ && visible) root_->endAppearanceTransition();
}

void SideMenuController::setLeftViewController(const Ref<UIViewController>& controller) {
  if (controller.get() == this || controller == left_) return;
  // Must come before left_ changes, since hiding removes the view of, and notifies, whatever left_
  // holds.
  if (showing_) hideLeftView(false);
  left_ = controller;
  resetChildren();
}

void SideMenuController::setLeftViewPresentationStyleRaw(NSInteger raw) {
  if (raw < 0 || raw > 2) return;
  style_ = static_cast<SideMenuPresentationStyle>(raw);
}

void SideMenuController::setLeftViewAnimationDuration(double seconds) {
  // Negative, infinite and NaN durations are dropped and the previous one stays.
  if (std::isfinite(seconds) && seconds >= 0) animationDuration_ = seconds;
}

// At least 44 points of the host stay free beside the menu: a 320-wide phone gives min(280, 276) =
// 276, a 375-wide one the full 280. A host narrower than 44 gives 0. Before the view is loaded the
// unclamped width is returned, so asking does not force loading.
CGFloat SideMenuController::leftViewWidth() const {
  const bool pad = UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::pad;
  CGFloat width = pad ? 320 : 280;
  if (isViewLoaded()) {
    width = std::min(width, std::max<CGFloat>(0, const_cast<SideMenuController*>(this)->view()->bounds().width() - 44));
  }
  return width;
}

void SideMenuController::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto host = view();
  // The cover is created here but not added; showLeftView() does that, after its call to view()
  // has loaded the host.
  cover_ = std::make_shared<UIView>(host->bounds());
  cover_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cover_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(ref(), kCoverTapAction));
  installRoot();
}

// Can be called repeatedly: a root view already in the host is left alone, including its current
// frame. Index 0 puts a new one behind everything else there.
void SideMenuController::installRoot() {
  if (!root_) return;
  auto host = view();
  auto v = root_->view();
  if (!host || !v || v->superview() == host) return;
  v->setFrame(host->bounds());
  v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  host->insertSubviewAtIndex(v, 0);
  v->setNeedsLayout();
}

void SideMenuController::prepareChildrenForAppearance() { installRoot(); }

// Closing only restores the root's frame, as hideLeftView() takes the cover and menu out itself.
// When open, every style except slideAbove shifts the root: in a 375-wide host with a 280 menu it
// starts at 280 and 95 points remain visible. The cover gets the same frame as the root, so taps
// on that strip close the menu.
void SideMenuController::placeViews(bool open) {
  auto host = view();
  const CGRect bounds = host->bounds();
  const CGFloat width = leftViewWidth();
  auto rootView = root_ && root_->isViewLoaded() ? root_->view() : nullptr;
  auto leftView = left_ && left_->isViewLoaded() ? left_->view() : nullptr;
  if (!open) {
    if (rootView) rootView->setFrame(bounds);
    return;
  }
  const bool above = style_ == SideMenuPresentationStyle::slideAbove;
  const CGFloat shift = above ? 0 : width;
  if (rootView) rootView->setFrame(CGRect{{shift, 0}, bounds.size});
  cover_->setFrame(CGRect{{shift, 0}, bounds.size});
  cover_->setBackgroundColor(above ? UIColor::colorWithWhite(0, 0.3) : UIColor::clearColor());
  if (leftView) leftView->setFrame(CGRect{{0, 0}, {width, bounds.height()}});
}

void SideMenuController::showLeftView(bool animated, std::function<void()> completion) {
  if (showing_ || !left_) return;
  // Keeps this controller alive until the call returns, even if a callback drops the last other
  // reference.
  auto keepAlive = ref();
  auto host = view();
  auto leftView = left_->view();
  if (!host || !leftView) return;
  const bool visible = isAppearingOrVisible();
  showing_ = true;
  if (visible) left_->beginAppearanceTransition(true, animated);
  leftView->setAutoresizingMask(UIViewAutoresizingFlexibleHeight | UIViewAutoresizingFlexibleRightMargin);
  // The cover goes in before the menu, so that a menu added on top stays touchable while the root
  // beneath does not.
  host->addSubview(cover_);
  if (style_ == SideMenuPresentationStyle::slideBelow) {
    host->insertSubviewAtIndex(leftView, 0);  // under the root, which slides aside
  } else {
    host->addSubview(leftView);
  }
  leftView->setNeedsLayout();
  auto run = [this] { placeViews(true); };
  auto done = [completion = std::move(completion)](bool) {
    if (completion) completion();
  };
  if (animated) {
    UIView::animate(animationDuration_, 0, 0, run, done);
  } else {
    // Uses the same path with zero duration, so the completion is delivered through `done` in both
    // cases.
    UIView::performWithoutAnimation([&] { UIView::animate(0, run, done); });
  }
  if (visible) left_->endAppearanceTransition();
}

void SideMenuController::hideLeftView(bool animated, std::function<void()> completion) {
  if (!showing_) return;
  auto keepAlive = ref();
  const bool visible = isAppearingOrVisible();
  // Cleared before any callback runs, so a nested hide returns at once and the status bar style
  // already comes from the root.
  showing_ = false;
  if (visible && left_) left_->beginAppearanceTransition(false, animated);
  auto run = [this] { placeViews(false); };
  auto done = [completion = std::move(completion)](bool) {
    if (completion) completion();
  };
  if (animated) {
    UIView::animate(animationDuration_, 0, 0, run, done);
  } else {
    UIView::performWithoutAnimation([&] { UIView::animate(0, run, done); });
  }
  cover_->removeFromSuperview();
  if (left_ && left_->isViewLoaded()) left_->view()->removeFromSuperview();
  if (visible && left_) left_->endAppearanceTransition();
}

void SideMenuController::coverTapped_() { hideLeftView(true); }

// Both the name and the type must match; a known name with something that is not a view controller
// goes to the base class.
void SideMenuController::addStoryboardChild(const std::string& relationship, const Ref<NSObject>& child) {
  auto vc = std::dynamic_pointer_cast<UIViewController>(child);
  if (vc && relationship == "rootViewController") {
    setRootViewController(vc);
  } else if (vc && relationship == "leftViewController") {
    setLeftViewController(vc);
  } else {
    UIViewController::addStoryboardChild(relationship, child);
  }
}

UIStatusBarStyle SideMenuController::preferredStatusBarStyle() const {
  // The screen in front decides.
  if (showing_ && left_) return left_->preferredStatusBarStyle();
  if (root_) return root_->preferredStatusBarStyle();
  return UIViewController::preferredStatusBarStyle();
}

PW_REGISTER_CLASS(SideMenuController, UIViewController, c) {
  c.action(kCoverTapAction, &SideMenuController::coverTapped_);
}
