#pragma once
// Configuration shared by the splash screen, the lifecycle delegates and the
// editor. For now it holds only the action that waits for an interstitial
// advertisement; the ad unit identifiers and the remote switches join it
// with the advertising code.

#include "platform/Foundation/NSString.h"

class Global {
 public:
  // What to do once the interstitial before an action has closed or failed
  // ("btnsave": save the document). Empty when nothing waits.
  static inline NSString pendingAdAction;

  Global() = delete;
};
