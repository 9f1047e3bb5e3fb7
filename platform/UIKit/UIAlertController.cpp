/*
 * Builds alerts and action sheets as system screens and carries a tap on a button to its action's
 * handler. loadView makes the buttons from the actions added so far and leaves each action a weak
 * link to its button, which setEnabled and tapAlertAction use later. Taps end in actionTapped,
 * which accepts one choice and holds the handler back until a presented alert is dismissed.
 * Actions therefore have to be added before the view loads.
 */
#include "platform/UIKit/UIAlertController.h"

#include <algorithm>

#include "platform/UIKit/SystemScreenView.h"

PW_REGISTER_CLASS(UIAlertAction, NSObject, c) {}
PW_REGISTER_CLASS(UIAlertController, UIViewController, c) {}

Ref<UIAlertAction> UIAlertAction::actionWithTitle(std::optional<NSString> title, UIAlertActionStyle style,
                                                  Handler handler) {
  auto a = std::make_shared<UIAlertAction>();
  a->title_ = std::move(title);
  a->style_ = style;
  a->handler_ = std::move(handler);
  return a;
}

// Works before and after loading: the flag is kept for loadView to copy, and a button that already
// exists is updated at once.
void UIAlertAction::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (auto b = button_.lock()) b->setEnabled(enabled);
}

Ref<UIAlertController> UIAlertController::alertControllerWithTitle(std::optional<NSString> title,
                                                                   std::optional<NSString> message,
                                                                   UIAlertControllerStyle preferredStyle) {
  auto a = std::make_shared<UIAlertController>();
  if (title) a->setTitle(*title);  // the screen's title, as the platform keeps it
  a->alertTitle_ = std::move(title);
  a->message_ = std::move(message);
  a->style_ = preferredStyle;
  // Alerts show over the presenter, which stays visible below.
  a->setModalPresentationStyle(UIModalPresentationStyle::overFullScreen);
  return a;
}

void UIAlertController::addAction(const Ref<UIAlertAction>& action) {
  if (!action) return;
  actions_.push_back(action);
}

void UIAlertController::loadView() {
  auto v = std::make_shared<pw::SystemScreenView>();
  v->setPanelAtBottom(style_ == UIAlertControllerStyle::actionSheet);
  if (alertTitle_) v->addLine(*alertTitle_, true);
  if (message_) v->addLine(*message_);
  // The cancel action stands last in an action sheet, as on the device.
  std::vector<Ref<UIAlertAction>> order = actions_;
  // Only the copy is reordered, so actions() keeps the order of adding. The partition is stable:
  // Cancel, Save, Delete becomes Save, Delete, Cancel.
  if (style_ == UIAlertControllerStyle::actionSheet) {
    std::stable_partition(order.begin(), order.end(),
                          [](const Ref<UIAlertAction>& a) { return a->style() != UIAlertActionStyle::cancel; });
  }
  // The view's buttons hold these closures and the controller holds the view, so strong captures
  // would form a cycle that keeps the alert alive.
  Weak<UIAlertController> weak = weakRef<UIAlertController>();
  for (const auto& action : order) {
    Weak<UIAlertAction> weakAction = action;
    auto button = v->addButton(action->title().value_or(NSString()), [weak, weakAction] {
      auto self = weak.lock();
      auto a = weakAction.lock();
      if (self && a) self->actionTapped(a);
    });
    button->setEnabled(action->isEnabled());
    action->button_ = button;
  }
  setView(v);
}

void UIAlertController::actionTapped(const Ref<UIAlertAction>& action) {
  if (!action || !action->isEnabled() || finished_) return;
  // Set before the dismissal starts, so a second tap while the alert is going can't run another
  // handler.
  finished_ = true;
  auto handler = action->handler_;
  auto run = [handler, action] {
    if (handler) handler(action);
  };
  if (presentingViewController()) {
    // The completion holds the alert, since the presenter may drop the last other reference to it
    // during the dismissal.
    auto keep = ref<UIAlertController>();
    dismissViewController(true, [keep, run] { run(); });
  } else {
    run();
  }
}

namespace pw::UserInput {

InputResult tapAlertAction(const Ref<UIAlertController>& alert, const NSString& title) {
  if (!alert) return InputError{InputError::Kind::notInWindow, "no alert"};
  for (const auto& a : alert->actions()) {
    // An action without a title never matches, not even an empty title, although its button shows
    // an empty text.
    if (a->title() != title) continue;
    auto button = UIAlertController::buttonForAction(*a);
    if (!button) return InputError{InputError::Kind::notInWindow, "the alert is not on screen"};
    return tap(button);
  }
  return InputError{InputError::Kind::refused, "the alert has no button \"" + toUTF8(title) + "\""};
}

}  // namespace pw::UserInput
