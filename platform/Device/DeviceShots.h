#pragma once
// Pictures of the screen for a person watching a run (`--shots DIR`): after
// the launch and after each command that changed what the screen shows, a
// PNG numbered from 0001 in the folder (0001.png, 0002.png, ...). A file of
// the same name is replaced. Internal to the device program.

#include <optional>
#include <string>

#include "platform/UIKit/Render/RenderScene.h"

namespace pw {

class ShotRecorder {
 public:
  // Makes the folder when it does not exist yet; the reason when it cannot
  // be used.
  static std::optional<std::string> prepare(const std::string& dir);

  explicit ShotRecorder(std::string dir) : dir_(std::move(dir)) {}

  // Writes the next picture when the screen differs from the last one
  // written. The reason when the file could not be written.
  std::optional<std::string> record();
  int written() const { return count_; }

 private:
  std::string dir_;
  int count_ = 0;
  std::optional<render::Scene> last_;
};

}  // namespace pw
