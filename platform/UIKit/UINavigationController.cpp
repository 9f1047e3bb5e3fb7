/*
 * Shows the top of a stack that is stored as the child view controllers. Stack changes take effect
 * immediately and queue at most one transition, which compares the final top with shown_ and swaps
 * views and appearance calls. While the controller is off screen nothing is queued;
 * prepareChildrenForAppearance puts the current top in place instead.
 */
#include "platform/UIKit/UINavigationController.h"

#include <algorithm>

Ref<UINavigationController> UINavigationController::withRootViewController(const Ref<UIViewController>& root) {
  auto nav = std::make_shared<UINavigationController>();
  if (root) nav->setViewControllers({root}, false);
  return nav;
}

Ref<UIViewController> UINavigationController::topViewController() const {
  const auto& stack = childViewControllers();
  return stack.empty() ? nullptr : stack.back();
}

Ref<UIViewController> UINavigationController::visibleViewController() const {
  if (auto p = presentedViewController()) return p;
  return shown_;
}

void UINavigationController::pushViewController(const Ref<UIViewController>& controller, bool animated) {
  if (!controller || controller.get() == this) return;
  const auto& stack = childViewControllers();
  // A controller already on the stack is ignored, wherever it sits, and no transition is
  // scheduled.
  if (std::find(stack.begin(), stack.end(), controller) != stack.end()) return;
  addChildViewController(controller);
  scheduleTransition(animated);
}

void UINavigationController::setViewControllers(const std::vector<Ref<UIViewController>>& controllers, bool animated) {
  std::vector<Ref<UIViewController>> stack;
  for (const auto& c : controllers) {
    if (c && c.get() != this) stack.push_back(c);
  }
  replaceChildViewControllers(stack);
  scheduleTransition(animated);
}

void UINavigationController::addStoryboardChild(const std::string& relationship, const Ref<NSObject>& child) {
  auto vc = std::dynamic_pointer_cast<UIViewController>(child);
  if (vc && (relationship == "rootViewController" || relationship == "viewControllers")) {
    // Children are pushed in the order they arrive, so the last one becomes the top.
    pushViewController(vc, false);
    return;
  }
  UIViewController::addStoryboardChild(relationship, child);
}

void UINavigationController::scheduleTransition(bool animated) {
  // Later changes in the turn join the pending transition, which keeps the `animated` value of the
  // first.
  if (transitionPending_ || !isAppearingOrVisible()) return;
  transitionPending_ = true;
  // Held weakly so that queued work does not keep a dropped controller alive.
  Weak<UINavigationController> weak = weakRef<UINavigationController>();
  pw::layout::enqueueBeforePass([weak, animated] {
    if (auto nav = weak.lock()) nav->runTransition(animated);
  });
}

void UINavigationController::install(const Ref<UIViewController>& controller) {
  auto host = view();
  auto v = controller->view();
  if (!host || !v) return;
  v->setFrame(host->bounds());
  v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  host->addSubview(v);
  // Work left in the new subtree reaches the layout pass through its new ancestors.
  v->setNeedsLayout();
}

void UINavigationController::runTransition(bool animated) {
  // Cleared first, so that a stack change made by the appearance calls below can queue another
  // transition.
  transitionPending_ = false;
  if (!isAppearingOrVisible()) return;
  // The appearance calls may release the last outside reference to this controller while it is
  // still running.
  auto keepAlive = ref();
  auto to = topViewController();
  auto from = shown_;
  // Going from A to A, B and back to A within one turn ends here without any appearance calls.
  if (to == from) return;
  // The new screen loads before the old one hears that it is disappearing.
  if (to) to->loadViewIfNeeded();
  if (from) from->beginAppearanceTransition(false, animated);
  if (to) {
    install(to);
    to->beginAppearanceTransition(true, animated);
  }
  if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
  // Set before the end calls, so they already find the new screen in shown_.
  shown_ = to;
  if (from) from->endAppearanceTransition();
  if (to) to->endAppearanceTransition();
}

void UINavigationController::prepareChildrenForAppearance() {
  auto top = topViewController();
  // Also makes a transition still pending harmless: it finds the top equal to shown_ and stops.
  if (top == shown_) return;
  if (shown_ && shown_->isViewLoaded()) shown_->view()->removeFromSuperview();
  shown_ = top;
  if (top) install(top);
}

PW_REGISTER_CLASS(UINavigationController, UIViewController, c) {}
