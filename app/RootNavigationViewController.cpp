/*
 * Swaps the whole stack of the side-menu container's navigation controller for one new screen. The
 * header's template creates that screen and hands it to replaceRootStackWith, which looks up the
 * controller through rootOf and returns false before changing anything when there is none.
 */
#include "app/RootNavigationViewController.h"

#include "platform/SideMenu/SideMenuController.h"
#include "platform/UIKit/UIDevice.h"

UIStatusBarStyle RootNavigationViewController::preferredStatusBarStyle() const {
  return pw::systemVersionAtLeast(13) ? UIStatusBarStyle::darkContent : UIStatusBarStyle::defaultStyle;
}

Ref<RootNavigationViewController> RootNavigationViewController::rootOf(const UIViewController& screen) {
  auto container = SideMenuController::enclosing(screen);
  if (!container) return nullptr;
  // Gives null when the container's root is of another class, so callers handle that case like a
  // missing container.
  return std::dynamic_pointer_cast<RootNavigationViewController>(container->rootViewController());
}

bool RootNavigationViewController::replaceRootStackWith(const UIViewController& from,
                                                        const Ref<UIViewController>& screen, double duration) {
  // The storyboard always puts the screens inside the container with this
  // navigation controller as its root; without them nothing is replaced.
  auto navigation = rootOf(from);
  if (!navigation) return false;
  navigation->setViewControllers({screen}, false);
  UIView::transitionWithView(navigation->view(), duration, UIViewAnimationOptionBeginFromCurrentState, {}, {});
  return true;
}

PW_REGISTER_CLASS(RootNavigationViewController, UINavigationController, c) {}
