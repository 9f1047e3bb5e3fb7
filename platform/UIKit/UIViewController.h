#pragma once
// Screens: a view controller owns a view that it loads once, on first use
// (from its storyboard template, or a plain view the size of the screen),
// and runs viewDidLoad right after.
//
// Appearance: viewWillAppear:/viewDidAppear: when the screen becomes visible
// (its view enters the window with it), viewWillDisappear:/viewDidDisappear:
// when it stops being visible. Containers forward these to the children whose
// views are inside theirs.
//
// Presentation: present puts the new screen's view over the window (so it
// covers everything under it) at the layout pass at the end of the turn; the
// completion runs on the turn after. The screen that presents is the
// outermost container of the one asked (the navigation controller, the
// window's root). Presenting from a screen that is already presenting, or
// whose view is not in a window, is refused with a console line. A screen
// presented full screen hides the presenter: it disappears and appears again
// after the dismissal.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/UIKit/UIResponder.h"
#include "platform/UIKit/UIStoryboard.h"
#include "platform/UIKit/UIView.h"

class UINavigationController;

enum class UIModalPresentationStyle : NSInteger {
  fullScreen = 0,
  pageSheet = 1,
  formSheet = 2,
  currentContext = 3,
  custom = 4,
  overFullScreen = 5,
  overCurrentContext = 6,
  popover = 7,
  automatic = -2,  // page sheet from OS 13, full screen before
};

enum class UIStatusBarStyle : NSInteger { defaultStyle = 0, lightContent = 1, darkContent = 3 };

class UIViewController : public UIResponder, public pw::StoryboardScene {
 public:
  UIViewController() = default;
  ~UIViewController() override;

  // ---- the view ----
  // Loads the view on first use.
  Ref<UIView> view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void loadViewIfNeeded() { view(); }
  // Builds the view: from the storyboard template when there is one, else
  // a plain view with the screen's bounds. Overrides set it with setView.
  virtual void loadView();
  void setView(const Ref<UIView>& view);
  virtual void viewDidLoad() {}
  virtual void viewWillAppear_(bool /*animated*/) {}
  virtual void viewDidAppear_(bool /*animated*/) {}
  virtual void viewWillDisappear_(bool /*animated*/) {}
  virtual void viewDidDisappear_(bool /*animated*/) {}
  // Whether the screen is visible now (appeared and not disappearing).
  bool isVisible() const { return appearance_ == Appearance::appeared; }

  // Containers call these around a change of a child's visibility; the
  // calls reach the children whose views are inside this one.
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();

  // ---- storyboard ----
  Ref<UIStoryboard> storyboard() const { return storyboard_; }
  const NSString& storyboardIdentifier() const { return storyboardIdentifier_; }
  void storyboardDidInstantiate(const Ref<UIStoryboard>& storyboard, const NSString& identifier,
                                std::shared_ptr<const pw::ViewTemplate> viewTemplate) override;
  // Other relationships become children.
  void addStoryboardChild(const std::string& relationship, const Ref<NSObject>& child) override;

  // ---- containment ----
  Ref<UIViewController> parentViewController() const { return parent_.lock(); }
  const std::vector<Ref<UIViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(const Ref<UIViewController>& child);
  void removeFromParentViewController();
  // The nearest navigation controller up the parents (or this one's
  // presenter's, as the platform does), null when none.
  Ref<UINavigationController> navigationController() const;

  // ---- presentation ----
  Ref<UIViewController> presentedViewController() const { return presented_; }
  Ref<UIViewController> presentingViewController() const { return presenting_.lock(); }
  UIModalPresentationStyle modalPresentationStyle() const { return modalStyle_; }
  void setModalPresentationStyle(UIModalPresentationStyle style) { modalStyle_ = style; }
  // presentViewController:animated:completion:
  void presentViewController(const Ref<UIViewController>& controller, bool animated,
                             std::function<void()> completion = {});
  // dismissViewControllerAnimated:completion: on the presented screen or on
  // its presenter. The completion runs once the dismissal is done.
  void dismissViewController(bool animated, std::function<void()> completion = {});

  // ---- misc ----
  const NSString& title() const { return title_; }
  void setTitle(NSString title) { title_ = std::move(title); }
  virtual UIStatusBarStyle preferredStatusBarStyle() const { return UIStatusBarStyle::defaultStyle; }
  void setNeedsStatusBarAppearanceUpdate() { ++statusBarUpdates_; }
  int statusBarAppearanceUpdates() const { return statusBarUpdates_; }

  // The owner of the view is the next responder of the view; this one's is
  // the superview of its view (or the presenter).
  Ref<UIResponder> nextResponder() const override;

 protected:
  // Called before forwarding an appearance to the children: a container
  // puts the visible child's view in place here.
  virtual void prepareChildrenForAppearance() {}
  // Appearing or appeared.
  bool isAppearingOrVisible() const {
    return appearance_ == Appearance::appearing || appearance_ == Appearance::appeared;
  }
  // Makes these the children, in this order (dropping the others).
  void replaceChildViewControllers(const std::vector<Ref<UIViewController>>& children);

 private:
  enum class Appearance { disappeared, appearing, appeared, disappearing };
  bool isCoveringPresenter() const;
  void forwardToVisibleChildren(const std::function<void(UIViewController&)>& fn);

  Ref<UIView> view_;
  std::shared_ptr<const pw::ViewTemplate> viewTemplate_;
  Ref<UIStoryboard> storyboard_;
  NSString storyboardIdentifier_;
  NSString title_;
  Weak<UIViewController> parent_;
  std::vector<Ref<UIViewController>> children_;
  Ref<UIViewController> presented_;
  Weak<UIViewController> presenting_;
  UIModalPresentationStyle modalStyle_ = UIModalPresentationStyle::automatic;
  Appearance appearance_ = Appearance::disappeared;
  bool lastAnimated_ = false;
  bool presentationInProgress_ = false;
  bool loadingView_ = false;
  int statusBarUpdates_ = 0;
};

namespace pw {
// How a class prints in the platform's console lines: app classes are
// qualified by the app's module ("Penwick.TextEditViewController"), platform
// classes are not ("UIAlertController").
inline constexpr const char* kAppModuleName = "Penwick";
std::string printedObject(const NSObject& object);
}  // namespace pw
