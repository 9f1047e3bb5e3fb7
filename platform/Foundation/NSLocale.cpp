/*
 * Holds one process-wide device locale and hour-cycle setting behind a single mutex, and reduces
 * environment-style identifiers to plain ones. The locale is worked out from the environment on
 * the first read and then kept, so later changes to those variables are not seen until the setting
 * is cleared. Callers get their own NSLocale, which a later change of setting does not alter.
 */
#include "platform/Foundation/NSLocale.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace {

// "de_DE.UTF-8@euro" -> "de_DE"; "C" and "POSIX" (with any encoding) -> "".
std::string fromEnvironmentForm(std::string value) {
  const auto cut = value.find_first_of(".@");
  if (cut != std::string::npos) value.erase(cut);
  if (value == "C" || value == "POSIX") return {};
  return value;
}

std::string environmentLocale() {
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, but the first non-empty one decides: LC_ALL=C with
    // LANG=fr_FR gives en_US_POSIX, not fr_FR.
    if (value != nullptr && *value != '\0') {
      std::string id = fromEnvironmentForm(value);
      return id.empty() ? "en_US_POSIX" : id;
    }
  }
  return "en_US_POSIX";
}

struct DeviceLocale {
  std::mutex mutex;
  std::optional<std::string> identifier;  // unset: the environment's
  pw::HourCycle hourCycle = pw::HourCycle::LocaleDefault;
};

DeviceLocale& device() {
  static DeviceLocale state;
  return state;
}

}  // namespace

NSLocale::NSLocale(std::string identifier) : identifier_(fromEnvironmentForm(std::move(identifier))) {
  if (identifier_.empty()) identifier_ = "en_US_POSIX";
}

NSLocale NSLocale::currentLocale() {
  auto& state = device();
  std::lock_guard lock(state.mutex);
  if (!state.identifier) state.identifier = environmentLocale();
  return NSLocale(*state.identifier);
}

namespace pw {

void setCurrentLocale(const std::string& identifier) {
  auto& state = device();
  std::lock_guard lock(state.mutex);
  // Going through NSLocale normalises the stored value: "de_DE.UTF-8" is kept as "de_DE".
  if (identifier.empty())
    state.identifier.reset();
  else
    state.identifier = NSLocale(identifier).localeIdentifier();
}

void setDeviceHourCycle(HourCycle cycle) {
  auto& state = device();
  std::lock_guard lock(state.mutex);
  state.hourCycle = cycle;
}

HourCycle deviceHourCycle() {
  auto& state = device();
  std::lock_guard lock(state.mutex);
  return state.hourCycle;
}

}  // namespace pw
