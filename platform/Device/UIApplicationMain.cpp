// The process entry of UIKit's programs. On the simulated device the device
// is the system that runs the app, so it defines the entry: it takes the
// process arguments and the application delegate's class name, and runs the
// app until the script or the user ends it.
#include "platform/Device/DeviceMain.h"
#include "platform/UIKit/UIApplication.h"

int UIApplicationMain(int argc, char* argv[], const std::optional<NSString>& /*principalClassName*/,
                      const NSString& delegateClassName) {
  return pw::deviceMain(argc, argv, pw::toUTF8(delegateClassName));
}

int UIApplicationMain(int argc, char* argv[], const std::optional<NSString>& /*principalClassName*/,
                      std::string_view delegateClassName) {
  return pw::deviceMain(argc, argv, std::string(delegateClassName));
}
