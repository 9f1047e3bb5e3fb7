#pragma once
// A stack of screens with the top one shown.
//
// viewControllers and topViewController change at once. While the
// navigation controller is visible, the screen that ends up on top loads its
// view and appears at the layout pass at the end of the turn (the old top
// disappears there), so code after a push still runs before the new screen
// loads. Several changes in one turn make one transition to the final top.
//
// The navigation bar is not shown and there is no back button or back swipe:
// the app's screens bring their own headers and move by pushing or replacing
// the stack.

#include <vector>

#include "platform/UIKit/UIViewController.h"

class UINavigationController : public UIViewController {
 public:
  UINavigationController() = default;
  // initWithRootViewController:
  static Ref<UINavigationController> withRootViewController(const Ref<UIViewController>& root);

  const std::vector<Ref<UIViewController>>& viewControllers() const { return childViewControllers(); }
  Ref<UIViewController> topViewController() const;
  // The screen shown now (the top after the last transition).
  Ref<UIViewController> visibleViewController() const;

  void pushViewController(const Ref<UIViewController>& controller, bool animated);
  // Replaces the whole stack; screens no longer on it are dropped.
  void setViewControllers(const std::vector<Ref<UIViewController>>& controllers, bool animated);

  bool isNavigationBarHidden() const { return true; }

  // "rootViewController" and "viewControllers" build the stack.
  void addStoryboardChild(const std::string& relationship, const Ref<NSObject>& child) override;

 protected:
  void prepareChildrenForAppearance() override;

 private:
  void scheduleTransition(bool animated);
  void runTransition(bool animated);
  void install(const Ref<UIViewController>& controller);

  Ref<UIViewController> shown_;
  bool transitionPending_ = false;
};
