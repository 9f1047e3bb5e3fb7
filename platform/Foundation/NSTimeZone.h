#pragma once
// Time zones by IANA name ("Europe/Paris", "UTC") or by a fixed offset. The
// device has one current zone: it starts from TZ (a leading ':' is ignored),
// else the host's zone, and the device may set it with pw::setCurrentTimeZone.

#include <optional>
#include <string>
#include <utility>

#include "platform/Foundation/NSDate.h"

class NSTimeZone {
 public:
  // nullopt when the name is not a zone ICU knows.
  static std::optional<NSTimeZone> timeZoneWithName(const std::string& name);
  // A fixed offset east of UTC, named "GMT+0100" and the like ("GMT" for 0).
  static NSTimeZone timeZoneForSecondsFromGMT(int seconds);
  static NSTimeZone UTC();
  // The device's zone at the moment of the call.
  static NSTimeZone localTimeZone();

  const std::string& name() const { return name_; }
  int secondsFromGMTForDate(const NSDate& date) const;

  friend bool operator==(const NSTimeZone&, const NSTimeZone&) = default;

 private:
  explicit NSTimeZone(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

namespace pw {

// Sets the device's current zone; false (nothing changed) for an unknown name.
// An empty name returns to the environment default.
bool setCurrentTimeZone(const std::string& name);

}  // namespace pw
