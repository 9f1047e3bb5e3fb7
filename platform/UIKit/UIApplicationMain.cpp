/*
 * Both overloads hand the command line and the delegate class name, as narrow text, to the
 * device's main function and return its result; the principal class name is ignored.
 */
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
