#pragma once
// System alerts and action sheets: a title, a message and actions. A tap on
// an action dismisses the alert; the action's handler runs once the alert is
// gone (right away when the alert was never presented). A disabled action
// ignores taps.

#include <functional>
#include <optional>
#include <vector>

#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UIViewController.h"
#include "platform/UIKit/UserInput.h"

enum class UIAlertControllerStyle : NSInteger { actionSheet = 0, alert = 1 };
enum class UIAlertActionStyle : NSInteger { defaultStyle = 0, cancel = 1, destructive = 2 };

class UIAlertAction : public NSObject {
 public:
  using Handler = std::function<void(const Ref<UIAlertAction>&)>;
  static Ref<UIAlertAction> actionWithTitle(std::optional<NSString> title, UIAlertActionStyle style,
                                            Handler handler = {});

  const std::optional<NSString>& title() const { return title_; }
  UIAlertActionStyle style() const { return style_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);

 private:
  friend class UIAlertController;
  std::optional<NSString> title_;
  UIAlertActionStyle style_ = UIAlertActionStyle::defaultStyle;
  Handler handler_;
  bool enabled_ = true;
  Weak<UIButton> button_;
};

class UIAlertController : public UIViewController {
 public:
  static Ref<UIAlertController> alertControllerWithTitle(std::optional<NSString> title, std::optional<NSString> message,
                                                         UIAlertControllerStyle preferredStyle);

  // The title as given (nil stays nil); title() holds it too.
  const std::optional<NSString>& alertTitle() const { return alertTitle_; }
  const std::optional<NSString>& message() const { return message_; }
  UIAlertControllerStyle preferredStyle() const { return style_; }
  void addAction(const Ref<UIAlertAction>& action);
  const std::vector<Ref<UIAlertAction>>& actions() const { return actions_; }

  void loadView() override;

  // What a tap on the action does (also reached from its button).
  void actionTapped(const Ref<UIAlertAction>& action);
  // The button that shows the action; null before the view is loaded.
  static Ref<UIButton> buttonForAction(const UIAlertAction& action) { return action.button_.lock(); }

 private:
  std::optional<NSString> alertTitle_;
  std::optional<NSString> message_;
  UIAlertControllerStyle style_ = UIAlertControllerStyle::alert;
  std::vector<Ref<UIAlertAction>> actions_;
  bool finished_ = false;
};

namespace pw::UserInput {
// A tap on the alert's action with this title (the first one when several
// share it). Fails when the alert shows no such action or a touch can't
// reach it.
InputResult tapAlertAction(const Ref<UIAlertController>& alert, const NSString& title);
}  // namespace pw::UserInput
