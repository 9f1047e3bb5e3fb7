/*
 * Sets the side menu's presentation style once the container's own loading has run.
 */
#include "app/SideMainViewViewController.h"

void SideMainViewViewController::viewDidLoad() {
  SideMenuController::viewDidLoad();
  setLeftViewPresentationStyleRaw(2);
}

PW_REGISTER_CLASS(SideMainViewViewController, SideMenuController, c) {}
