#pragma once
// The navigation controller at the root of the side-menu container. Screens
// move by pushing onto it or by replacing its whole stack with one fresh
// screen from the storyboard (the splash's hand-over and the side menu's
// "Note Edit" and "My Creation" rows); nothing pops.

#include "platform/Foundation/NSString.h"
#include "platform/UIKit/UINavigationController.h"

class RootNavigationViewController : public UINavigationController {
 public:
  RootNavigationViewController() = default;

  // Dark content from OS 13, the default style before.
  UIStatusBarStyle preferredStatusBarStyle() const override;

  // Root-stack replacement: a new screen with `identifier` from the storyboard
  // of `from` becomes the only screen of the root navigation controller of the
  // side-menu container that encloses `from` (not animated; the screens that
  // were on the stack are dropped and the new one loads afresh), then a view
  // transition of `duration` seconds runs on the navigation controller's view
  // (begin from current state, no animation block, no completion).
  // Returns the new screen; null, changing nothing, when `from` has no
  // storyboard, the identifier gives no screen of class Screen, or `from` is
  // not inside a container whose root is a RootNavigationViewController.
  template <class Screen>
  static Ref<Screen> replaceRootStack(const UIViewController& from, const NSString& identifier, double duration) {
    auto storyboard = from.storyboard();
    if (!storyboard) return nullptr;
    auto screen = storyboard->instantiateViewControllerWithIdentifier<Screen>(identifier);
    if (!screen || !replaceRootStackWith(from, screen, duration)) return nullptr;
    return screen;
  }

  // The root navigation controller of the container enclosing `screen`.
  static Ref<RootNavigationViewController> rootOf(const UIViewController& screen);

 private:
  static bool replaceRootStackWith(const UIViewController& from, const Ref<UIViewController>& screen, double duration);
};
