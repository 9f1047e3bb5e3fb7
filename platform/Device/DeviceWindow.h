#pragma once
// The device's screen in a desktop window (`penwick --window`): the screen
// drawn live by the renderer, the mouse as the finger and the desktop's
// keyboard as the device's keyboard, while the commands still come from the
// terminal. Internal to the device program.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Device/Device.h"
#include "platform/Device/LineInput.h"

namespace pw {

struct WindowHooks {
  // A command line that arrived on the input; false ends the run.
  std::function<bool(const InputLine& line)> line;
  // The input has ended (the window stays until it is closed).
  std::function<void()> inputEnded;
  // The app moved on without a command: by the window's input or by the
  // main queue's tasks.
  std::function<void()> moved;
};

class DeviceWindow {
 public:
  DeviceWindow();
  ~DeviceWindow();
  DeviceWindow(const DeviceWindow&) = delete;
  DeviceWindow& operator=(const DeviceWindow&) = delete;

  // Opens a window of the device's screen size (the device is configured)
  // at windowZoom; the reason when none can be opened (no desktop).
  std::optional<std::string> open();

  // Until the window is closed or hooks.line says to stop: draws the screen
  // whenever what it shows changes, gives the mouse and the keys to the
  // device, runs the main queue's tasks when they are due and the input's
  // lines as they arrive.
  void run(Device& device, LineInput& input, const WindowHooks& hooks);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The window's zoom for a screen of `points` on a desktop with `usable`
// pixels: the picture's scale (2) when the window fits, else the largest
// that fits in nine tenths of it.
double windowZoom(CGSize points, CGSize usable);

// What a key of the desktop's keyboard (SDL's key code and modifier state)
// does to the focused text; none for keys that type characters (those come
// as text) or do nothing here.
std::optional<KeyPress> keyPressFor(std::int32_t keycode, std::uint16_t modifiers);

}  // namespace pw
