// The process entry: the platform's application loop with AppDelegate as the
// application delegate. The loop's status is the process's exit status.

#include <optional>

#include "platform/UIKit/UIApplication.h"

int main(int argc, char* argv[]) {
  // "AppDelegate" is the name under which the delegate's class registers
  // itself with the runtime (app/AppDelegate.cpp).
  return UIApplicationMain(argc, argv, std::nullopt, "AppDelegate");
}
