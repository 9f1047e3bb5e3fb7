#pragma once
// The navigation controller at the root of the window. Screens move by
// pushing onto it or by replacing its whole stack; it adds nothing of its own
// to the platform's navigation controller.

#include "platform/UIKit/UINavigationController.h"

class RootNavigationViewController : public UINavigationController {
 public:
  RootNavigationViewController() = default;
};
