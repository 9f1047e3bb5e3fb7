#pragma once
// The side-menu container: a root screen that fills the container and a left
// screen (the menu) that opens from the leading edge and closes again.
//
// The left screen's view is in the container's view only while it is open,
// so the menu appears (viewWillAppear:/viewDidAppear:) each time it opens and
// disappears each time it closes; it loads on the first opening. While the
// menu is open a cover view lies over the root screen: the root takes no
// touches, and a tap on the cover closes the menu (the container's own
// gesture). The presentation style decides where the menu goes:
//
//   slideBelow (0)  the root slides aside and uncovers the menu beneath it;
//   slideBeside (1) the menu slides in and pushes the root aside;
//   slideAbove (2)  the menu slides in over the root, which stays in place
//                   under a dimming cover.
//
// Showing and hiding run one UIView animation of leftViewAnimationDuration
// (none when not animated); like every animation of the platform it reaches
// its end state at once and the completion runs on the next turn.
//
// The storyboard builds it from the relationships "rootViewController" and
// "leftViewController".

#include <functional>

#include "platform/UIKit/UIViewController.h"

enum class SideMenuPresentationStyle : NSInteger {
  slideBelow = 0,
  slideBeside = 1,
  slideAbove = 2,
};

class SideMenuController : public UIViewController {
 public:
  SideMenuController() = default;

  // The container that encloses the screen (the screen itself when it is
  // one, else the nearest one up its parents); null when there is none.
  static Ref<SideMenuController> enclosing(const UIViewController& screen);

  Ref<UIViewController> rootViewController() const { return root_; }
  // Replaces the root screen (the old one disappears while visible).
  void setRootViewController(const Ref<UIViewController>& controller);
  Ref<UIViewController> leftViewController() const { return left_; }
  void setLeftViewController(const Ref<UIViewController>& controller);

  SideMenuPresentationStyle leftViewPresentationStyle() const { return style_; }
  // Takes effect the next time the menu opens.
  void setLeftViewPresentationStyle(SideMenuPresentationStyle style) { style_ = style; }
  // Raw values outside 0...2 are ignored.
  void setLeftViewPresentationStyleRaw(NSInteger raw);

  // Seconds that opening and closing take when animated.
  double leftViewAnimationDuration() const { return animationDuration_; }
  void setLeftViewAnimationDuration(double seconds);
  // The open menu's width: 280 points, 320 on a tablet, never more than the
  // container's width less 44 points.
  CGFloat leftViewWidth() const;

  bool isLeftViewShowing() const { return showing_; }
  // Open or close the menu; nothing happens (and the completion does not run)
  // when it is already so, or when there is no left screen to open.
  void showLeftView(bool animated, std::function<void()> completion = {});
  void hideLeftView(bool animated, std::function<void()> completion = {});

  // The view over the root screen while the menu is open (null otherwise).
  Ref<UIView> coverView() const { return showing_ ? cover_ : nullptr; }

  void viewDidLoad() override;
  void addStoryboardChild(const std::string& relationship, const Ref<NSObject>& child) override;
  UIStatusBarStyle preferredStatusBarStyle() const override;

  // The cover's tap.
  void coverTapped_();

 protected:
  void prepareChildrenForAppearance() override;

 private:
  void installRoot();
  void placeViews(bool open);
  void resetChildren();

  Ref<UIViewController> root_;
  Ref<UIViewController> left_;
  Ref<UIView> cover_;
  SideMenuPresentationStyle style_ = SideMenuPresentationStyle::slideBelow;
  double animationDuration_ = 0.5;
  bool showing_ = false;
};
