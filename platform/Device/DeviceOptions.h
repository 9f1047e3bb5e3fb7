#pragma once
// The device's settings (profile, system version, locale, time zone,
// container, clock, service settings) and the command-line options that
// choose them.

#include <optional>
#include <string>
#include <vector>

#include "platform/Dispatch/Clock.h"

namespace pw {

// What the device is set to before the app launches. Empty texts mean "the
// default": the default container, the environment's locale and time zone,
// the services' default settings (with the environment's overrides).
struct DeviceConfig {
  std::string home{};
  std::string device = "phone";  // small | phone | pad
  std::string os = "17";         // "17", "12.4"...; 12 runs without scenes
  std::string locale{};
  std::string timeZone{};
  ClockMode clock = ClockMode::Virtual;
  std::string settingsFile{};
  // The class of the app's first screen that hands over to the next by
  // itself (a splash screen). On the virtual clock the launch lets the clock
  // run while it is shown, as `wait` does, until it has handed over (at
  // most a minute of the clock, and not while a screen presented over it
  // waits for the user). With stopOnSplash the launch ends on it.
  std::string splashScreenClass = "SplashViewController";
  bool stopOnSplash = false;
};

struct DeviceOptions {
  DeviceConfig config;
  bool clockGiven = false;  // --clock was given (else: real when interactive)
  std::optional<std::string> script;
  std::optional<std::string> shotsDir;  // --shots: a picture after each command that changed the screen
  bool window = false;                  // --window: the screen in a desktop window, with mouse and keyboard
  bool help = false;
};

struct DeviceOptionsResult {
  DeviceOptions options;
  std::optional<std::string> error;  // one line, for standard error
  bool ok() const { return !error; }
};

// Parses the arguments after the program name. `--name VALUE` and
// `--name=VALUE` both work; `--` ends the options.
DeviceOptionsResult parseDeviceOptions(const std::vector<std::string>& args);

// The text of --help: options and commands.
std::string deviceUsage();

}  // namespace pw
