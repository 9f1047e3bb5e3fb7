#include "app/RootNavigationViewController.h"

PW_REGISTER_CLASS(RootNavigationViewController, UINavigationController, c) {}
