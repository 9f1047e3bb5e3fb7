#pragma once
// The simulated device: what the app can learn about the hardware and system
// it runs on. Set before launch; UIScreen, UIDevice and the keyboard read it.

#include <optional>
#include <string>

#include "platform/CoreGraphics/CGGeometry.h"

enum class UIUserInterfaceIdiom { phone = 0, pad = 1 };

namespace pw {

struct DeviceProfile {
  std::string name = "phone";
  // "17.0", "12.4"...; the major number decides whether scenes exist.
  std::string systemVersion = "17.0";
  UIUserInterfaceIdiom idiom = UIUserInterfaceIdiom::phone;
  CGSize screenSize{390, 844};
  // Height of the software keyboard's frame in portrait, including the
  // predictive bar and the home-indicator strip it covers.
  CGFloat keyboardHeight = 336;

  // Major part of systemVersion (12 for "12.4").
  int systemMajorVersion() const;

  // The three device classes the app distinguishes.
  static DeviceProfile smallPhone();  // 320 x 568, iOS 17
  static DeviceProfile phone();       // 390 x 844, iOS 17
  static DeviceProfile pad();         // 820 x 1180, iOS 17
  // "small", "phone" or "pad"; nullopt for another name.
  static std::optional<DeviceProfile> named(const std::string& name);
  // The same profile on another system version.
  DeviceProfile withSystemVersion(std::string version) const;
};

// The profile in force. Setting it takes effect for everything read later
// (UIScreen bounds, idiom, keyboard frames); the device sets it before launch.
const DeviceProfile& currentDeviceProfile();
void setDeviceProfile(const DeviceProfile& profile);
// Back to DeviceProfile::phone() (tests).
void resetDeviceProfile();

}  // namespace pw
