/*
 * Builds the preset device profiles and keeps the one in force in a single static slot; setting
 * overwrites it in place, so a reference from currentDeviceProfile() shows later changes.
 */
#include "platform/UIKit/DeviceProfile.h"

#include <cstdlib>

namespace pw {

// atoi stops at the first non-digit, so "12.4" gives 12; text without a leading number gives 0.
int DeviceProfile::systemMajorVersion() const { return std::atoi(systemVersion.c_str()); }

DeviceProfile DeviceProfile::smallPhone() {
  DeviceProfile p;
  p.name = "small phone";
  p.screenSize = {320, 568};
  p.keyboardHeight = 253;
  return p;
}

DeviceProfile DeviceProfile::phone() { return DeviceProfile{}; }

DeviceProfile DeviceProfile::pad() {
  DeviceProfile p;
  p.name = "pad";
  p.idiom = UIUserInterfaceIdiom::pad;
  p.screenSize = {820, 1180};
  p.keyboardHeight = 320;
  return p;
}

std::optional<DeviceProfile> DeviceProfile::named(const std::string& name) {
  // The key differs from the profile's own name: "small" finds "small phone", but "small phone"
  // yields nullopt.
  if (name == "small") return smallPhone();
  if (name == "phone") return phone();
  if (name == "pad") return pad();
  return std::nullopt;
}

DeviceProfile DeviceProfile::withSystemVersion(std::string version) const {
  DeviceProfile p = *this;
  p.systemVersion = std::move(version);
  return p;
}

namespace {
DeviceProfile& profileSlot() {
  static DeviceProfile profile;
  return profile;
}
}  // namespace

const DeviceProfile& currentDeviceProfile() { return profileSlot(); }
void setDeviceProfile(const DeviceProfile& profile) { profileSlot() = profile; }
void resetDeviceProfile() { profileSlot() = DeviceProfile::phone(); }

}  // namespace pw
