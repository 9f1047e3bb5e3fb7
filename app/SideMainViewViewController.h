#pragma once
// The window's root screen: the side-menu container whose root is the
// RootNavigationViewController and whose left view is the SideMenuViewController
// (both set by the storyboard "Main"). The menu opens over the root screen.

#include "platform/SideMenu/SideMenuController.h"

class SideMainViewViewController : public SideMenuController {
 public:
  SideMainViewViewController() = default;

  // The container's own loading, then the presentation style 2 (the menu
  // slides in above the root screen).
  void viewDidLoad() override;
};
