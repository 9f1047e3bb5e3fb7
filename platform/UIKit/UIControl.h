#pragma once
// Controls: target-action per event, enabled/selected/highlighted states.
//
// A target is weak; a target that is gone is skipped. Adding the same target,
// action and event again changes nothing. A null target sends the action up
// the responder chain from the control to the first responder that has it.
// Only user input (pw::UserInput) and sendActionsForControlEvents send
// actions; setting a value from code sends nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UIKit/UIView.h"

using UIControlEvents = std::uint64_t;
inline constexpr UIControlEvents UIControlEventTouchDown = 1u << 0;
inline constexpr UIControlEvents UIControlEventTouchUpInside = 1u << 6;
inline constexpr UIControlEvents UIControlEventTouchUpOutside = 1u << 7;
inline constexpr UIControlEvents UIControlEventValueChanged = 1u << 12;
inline constexpr UIControlEvents UIControlEventPrimaryActionTriggered = 1u << 13;
inline constexpr UIControlEvents UIControlEventEditingDidBegin = 1u << 16;
inline constexpr UIControlEvents UIControlEventEditingChanged = 1u << 17;
inline constexpr UIControlEvents UIControlEventEditingDidEnd = 1u << 18;
inline constexpr UIControlEvents UIControlEventEditingDidEndOnExit = 1u << 19;
inline constexpr UIControlEvents UIControlEventAllEvents = ~UIControlEvents{0};

using UIControlState = std::uint32_t;
inline constexpr UIControlState UIControlStateNormal = 0;
inline constexpr UIControlState UIControlStateHighlighted = 1u << 0;
inline constexpr UIControlState UIControlStateDisabled = 1u << 1;
inline constexpr UIControlState UIControlStateSelected = 1u << 2;

namespace pw {
// The event's name as the storyboard writes it ("touchUpInside",
// "valueChanged", "editingChanged", "editingDidBegin", "editingDidEnd",
// "editingDidEndOnExit", "touchDown", "primaryActionTriggered"); 0 for an
// unknown name.
UIControlEvents controlEventNamed(std::string_view name);
}  // namespace pw

class UIControl : public UIView {
 public:
  using UIView::UIView;

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  // Disabled wins over selected, selected over highlighted (flags combine).
  UIControlState state() const;

  void addTarget(const Ref<NSObject>& target, std::string action, UIControlEvents events);
  // A null target matches every target, an empty action every action.
  void removeTarget(const Ref<NSObject>& target, std::string_view action, UIControlEvents events);
  // The actions registered for a target (null: the responder-chain entries) and event.
  std::vector<std::string> actionsForTarget(const Ref<NSObject>& target, UIControlEvents event) const;
  UIControlEvents allControlEvents() const;
  // The living targets (without the null target).
  std::vector<Ref<NSObject>> allTargets() const;

  // Sends the actions of every entry whose event is among `events`, in the
  // order added.
  void sendActionsForControlEvents(UIControlEvents events);
  // Sends one action to a target (null: up the responder chain).
  virtual void sendAction(const std::string& action, const Ref<NSObject>& target);

  bool takesTouches() const override;
  // A user tap: touchUpInside (and primaryActionTriggered).
  bool userDidTap(CGPoint point) override;

 private:
  struct Entry {
    Weak<NSObject> target;
    bool hasTarget = false;
    std::string action;
    UIControlEvents events = 0;
  };
  std::vector<Entry> entries_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
};
