#pragma once
// The responder chain and the first responder.
//
// The app has one window, so there is one first responder for the process.
// A responder becomes first responder only when it can (canBecomeFirstResponder)
// and the current one agrees to resign. Listeners (the keyboard) hear every
// change after it happened.

#include <cstddef>
#include <functional>

#include "platform/Foundation/NSObject.h"

class UIResponder : public NSObject {
 public:
  // The next responder up the chain: a view's superview, or the screen that
  // owns a root view; nullptr at the top.
  virtual Ref<UIResponder> nextResponder() const { return nullptr; }

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  // True when this is now the first responder.
  virtual bool becomeFirstResponder();
  // True when this is no longer the first responder (or never was).
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;

  // The current first responder, if any.
  static Ref<UIResponder> currentFirstResponder();

 protected:
  // Called after this responder became / stopped being first responder.
  virtual void didBecomeFirstResponder() {}
  virtual void didResignFirstResponder() {}
  // Drops the first responder without asking it (forced end of editing,
  // removal from the window). Still calls didResignFirstResponder.
  static void forceResign(UIResponder& responder);
  friend class UIView;
};

namespace pw {
// Called after every change of first responder with the old and new one
// (either may be null).
using FirstResponderListener = std::function<void(const Ref<UIResponder>& resigned, const Ref<UIResponder>& became)>;
std::size_t addFirstResponderListener(FirstResponderListener listener);
void removeFirstResponderListener(std::size_t id);
// Forgets the first responder without telling anyone (tests, between
// cases). Listeners stay.
void resetFirstResponder();
}  // namespace pw
