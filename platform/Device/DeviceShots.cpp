/*
 * Draws the screen into PNG files, either on request through Device::shot or as a numbered series
 * through ShotRecorder, which skips scenes equal to the last one written.
 */
#include "platform/Device/DeviceShots.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Device/Device.h"
#include "platform/UIKit/Render/ScreenRenderer.h"

namespace pw {

namespace {
// The device's pictures: the screen in points, two pixels a point.
constexpr double kShotScale = 2;
}  // namespace

DeviceResult Device::shot(const std::string& path) {
  if (path.empty()) return DeviceResult::failure("shot: usage: shot PATH");
  render::Picture picture = render::drawScreen(kShotScale);
  if (picture.empty()) return DeviceResult::failure("shot: the picture could not be made");
  if (auto error = picture.writePNG(path)) return DeviceResult::failure("shot: cannot write '" + path + "': " + *error);
  return DeviceResult::success();
}

// Makes the last folder of the path only; with a missing parent, mkdir fails and its reason is
// returned.
std::optional<std::string> ShotRecorder::prepare(const std::string& dir) {
  if (dir.empty()) return std::string("no folder given");
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) return std::string("not a folder");
    return std::nullopt;
  }
  if (errno != ENOENT) return std::string(std::strerror(errno));
  if (::mkdir(dir.c_str(), 0755) != 0) return std::string(std::strerror(errno));
  return std::nullopt;
}

std::optional<std::string> ShotRecorder::record() {
  render::Scene scene = render::captureScreen();
  if (last_ && *last_ == scene) return std::nullopt;
  char name[32];
  // The number is padded to four digits but not cut: 1 gives 0001.png, 10000 gives 10000.png.
  std::snprintf(name, sizeof name, "%04d.png", count_ + 1);
  const std::string path = dir_ + (dir_.back() == '/' ? "" : "/") + name;
  render::Picture picture = render::draw(scene, kShotScale);
  if (picture.empty()) return "cannot draw " + path;
  if (auto error = picture.writePNG(path)) return "cannot write '" + path + "': " + *error;
  // Count and scene change only after a successful write, so after a failure the next call tries
  // the same number again, even for an unchanged screen.
  ++count_;
  last_ = std::move(scene);
  return std::nullopt;
}

}  // namespace pw
