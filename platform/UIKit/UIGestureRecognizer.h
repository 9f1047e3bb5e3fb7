#pragma once
// Gesture recognizers: tap and swipe, with weak targets. A recognizer is
// owned by the view it is added to. User input (pw::UserInput) makes them
// fire; a recognizer on a view that cannot be reached by a touch (hidden,
// interaction disabled, covered) never fires.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSObject.h"

class UIView;

enum class UIGestureRecognizerState { possible, began, changed, ended, cancelled, failed };
inline constexpr UIGestureRecognizerState UIGestureRecognizerStateRecognized = UIGestureRecognizerState::ended;

class UIGestureRecognizer : public NSObject {
 public:
  UIGestureRecognizer() = default;
  // initWithTarget:action:
  UIGestureRecognizer(const Ref<NSObject>& target, std::string action);

  // The same target and action twice is kept once.
  void addTarget(const Ref<NSObject>& target, std::string action);
  // A null target matches all targets, an empty action all actions.
  void removeTarget(const Ref<NSObject>& target, const std::string& action);

  Ref<UIView> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  UIGestureRecognizerState state() const { return state_; }
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool v) { cancelsTouchesInView_ = v; }

  // Where the gesture happened, in a view's coordinates (null: the window).
  CGPoint locationInView(const UIView* view) const;

  // Delivery (pw::UserInput): records the location (window coordinates),
  // moves to `ended` and sends the action to every living target, then goes
  // back to `possible`.
  void recognize(CGPoint locationInWindow);

 private:
  struct Entry {
    Weak<NSObject> target;
    std::string action;
  };
  std::vector<Entry> targets_;
  Weak<UIView> view_;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  UIGestureRecognizerState state_ = UIGestureRecognizerState::possible;
  CGPoint location_{};
  friend class UIView;
};

class UITapGestureRecognizer : public UIGestureRecognizer {
 public:
  using UIGestureRecognizer::UIGestureRecognizer;
  NSInteger numberOfTapsRequired() const { return taps_; }
  void setNumberOfTapsRequired(NSInteger n) { taps_ = n; }

 private:
  NSInteger taps_ = 1;
};

using UISwipeGestureRecognizerDirection = std::uint32_t;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionRight = 1u << 0;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionLeft = 1u << 1;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionUp = 1u << 2;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionDown = 1u << 3;

class UISwipeGestureRecognizer : public UIGestureRecognizer {
 public:
  using UIGestureRecognizer::UIGestureRecognizer;
  // The directions it recognizes (right by default). The handler reads it
  // back unchanged.
  UISwipeGestureRecognizerDirection direction() const { return direction_; }
  void setDirection(UISwipeGestureRecognizerDirection d) { direction_ = d; }

 private:
  UISwipeGestureRecognizerDirection direction_ = UISwipeGestureRecognizerDirectionRight;
};
