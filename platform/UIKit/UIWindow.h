#pragma once
// The app's window: the root of the view hierarchy, holding the root screen's
// view (and the views of presented screens over it).
//
// Becoming key and visible loads the root screen's view and makes it appear
// (viewDidAppear: at the layout pass at the end of the turn). Replacing the
// root of a visible window makes the old one disappear and the new one
// appear. A window with user interaction off takes no touches at all.

#include "platform/UIKit/UIView.h"

class UIViewController;
class UIWindowScene;

class UIWindow : public UIView {
 public:
  // A window the size of the screen.
  UIWindow();
  explicit UIWindow(CGRect frame);
  // initWithWindowScene:
  explicit UIWindow(const Ref<UIWindowScene>& scene);
  ~UIWindow() override;

  bool isWindow() const override { return true; }

  Ref<UIViewController> rootViewController() const { return root_; }
  void setRootViewController(const Ref<UIViewController>& controller);

  void makeKeyAndVisible();
  bool isKeyWindow() const;
  bool isVisible() const { return visible_; }
  // The key window of the app, if any.
  static Ref<UIWindow> keyWindow();

  Ref<UIWindowScene> windowScene() const { return scene_.lock(); }
  void setWindowScene(const Ref<UIWindowScene>& scene) { scene_ = scene; }

  // The first responder, when it is a view in this window.
  Ref<UIResponder> firstResponder() const;

  // The top-most screen: the root, then what it presents, to the end of the
  // chain.
  Ref<UIViewController> topPresentedViewController() const;

  void layoutSubviews() override;

 private:
  void installRoot();
  Ref<UIViewController> root_;
  Weak<UIWindowScene> scene_;
  bool visible_ = false;
};
