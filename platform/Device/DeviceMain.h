#pragma once
// The simulated device's process entry. The platform's UIApplicationMain
// hands the process arguments and the application delegate's class name to
// it: it reads the options, sets up the device, launches the app and serves
// commands from a script or standard input until `quit` or the end of input.
// Returns the process exit status (0 done, 1 a command failed in a script,
// 2 an option or argument it does not understand).

#include <string>

namespace pw {

int deviceMain(int argc, char* argv[], const std::string& delegateClassName);

}  // namespace pw
