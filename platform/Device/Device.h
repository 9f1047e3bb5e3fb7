#pragma once
// The simulated device: it sets up the device the app runs on, launches the
// app and carries out the user's commands. The `penwick` program reads the
// commands from a script or the terminal; tests call the same operations
// (through pw::DeviceHarness).
//
// Every operation runs to completion: afterwards the main queue has run every
// task that is due, with the layout pass, so the command's effects are in
// place. Tasks delayed into the future wait for `wait`.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Device/DeviceCommand.h"
#include "platform/Device/DeviceOptions.h"
#include "platform/Foundation/NSObject.h"
#include "platform/Foundation/NSRange.h"

class UISlider;
class UITextView;
class UIView;
class UIViewController;

namespace pw {

// The answer to one command: success with the lines the device prints, or a
// failure with a one-line reason.
struct DeviceResult {
  bool ok = true;
  std::vector<std::string> lines;
  std::string reason;
  bool quit = false;  // `quit` was given

  explicit operator bool() const { return ok; }
  static DeviceResult success(std::vector<std::string> lines = {});
  static DeviceResult failure(std::string reason);
  // The lines joined with '\n' (the reason for a failure).
  std::string text() const;
};

// A key of the desktop's keyboard for the focused text (typed characters
// come as text, through `type`).
enum class Key { backspace, enter, tab, left, right, up, down, copy, cut, paste };
struct KeyPress {
  Key key = Key::backspace;
  bool shift = false;  // shift-arrows select
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Where copy and paste keep their text: the desktop's clipboard in the
// window; without one, the device's own.
struct Clipboard {
  std::function<std::optional<std::string>()> read;
  std::function<void(const std::string&)> write;
};

class Device {
 public:
  Device() = default;
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Sets the device profile and system version, locale, time zone, container,
  // service settings and clock. A value it cannot use (an unknown time zone,
  // a settings file with an error, a container that cannot be made) is an
  // error, and then nothing is changed.
  std::optional<std::string> configure(const DeviceConfig& config);

  // Starts the app with the application delegate of that class name and
  // lets it settle.
  DeviceResult launch(const std::string& delegateClassName);
  bool launched() const { return launched_; }

  // What the system reports to the person at the device, as it happens (a
  // print job written, something shared, a store review asked for...): one
  // line each, unprefixed. Empty: dropped.
  using EventSink = std::function<void(const std::string& line)>;
  void setEventSink(EventSink sink) { eventSink_ = std::move(sink); }

  // Runs every task that is due, with the layout pass after each turn (at
  // least one turn), then reports the links the app opened meanwhile.
  void settle();

  // One command line (blank and comment lines succeed with no output).
  DeviceResult runLine(std::string_view line);
  DeviceResult run(const DeviceCommand& command);

  // ---- one operation per command ----------------------------------------
  DeviceResult screen();
  DeviceResult tap(const Target& target);
  DeviceResult focus(const Target& target);
  DeviceResult type(const std::string& text);
  DeviceResult deleteBackward(int count = 1);
  DeviceResult select(long long location, long long length);
  DeviceResult row(const Target& table, long long row);
  DeviceResult item(const Target& collection, long long item);
  DeviceResult button(const Target& table, long long row);
  DeviceResult swipe(const Target& target, SwipeDirection direction);
  DeviceResult slide(const Target& target, double value);
  DeviceResult alert(const std::string& button);
  DeviceResult pick(const std::vector<std::string>& paths);
  DeviceResult pickCancel();
  DeviceResult colour(const std::string& hex, double alpha = 1.0);
  DeviceResult keyboardHide();
  DeviceResult wait(double seconds);
  DeviceResult background();
  DeviceResult activate();
  DeviceResult text();
  DeviceResult ls();
  // Writes a PNG of the screen (points x 2) to the file; changes nothing.
  DeviceResult shot(const std::string& path);

  // ---- a pointer and a keyboard, as the window gives them -----------------
  // Points are the screen's, in points. A touch goes to the view the hit
  // test finds at the point, under the rules of `tap`: nothing hidden,
  // transparent, disabled or taking no touches takes it (it goes to what is
  // under them: a cell's label passes it to its row), and the progress
  // overlay and the keyboard's area take it and do nothing. A touch in a
  // text view that is (or becomes) the first responder puts the caret at
  // the character under the point.
  DeviceResult touchAt(CGPoint point);
  // A finger down, moving and up. Down on a slider drags its thumb along
  // with the finger. Elsewhere, lifted near where it went down it is a touch
  // there; moved further, a swipe in its main direction from where it
  // started.
  DeviceResult pointerDown(CGPoint point);
  DeviceResult pointerMoved(CGPoint point);
  DeviceResult pointerUp(CGPoint point);
  // Down at `from`, moved to `to`, up there.
  DeviceResult drag(CGPoint from, CGPoint to);
  // The mouse wheel over a point: the table, collection or text view under
  // it scrolls by `delta` (points of its content; clamped to the content).
  DeviceResult scrollAt(CGPoint point, CGSize delta);
  // A key for the focused text field or text view: backspace, tab and enter
  // as `delete` and `type` ("\t", "\n"; enter in a field is its return
  // key); arrows move the text view's caret, with shift they extend its
  // selection; copy and cut put the text view's selection on the clipboard,
  // paste types the clipboard's text.
  DeviceResult press(KeyPress key);
  void setClipboard(Clipboard clipboard) { clipboard_ = std::move(clipboard); }

  // ---- what tests look at ---------------------------------------------------
  // The screen the user sees on top: the front-most presented screen, else
  // the top of the navigation stack under the window's root, else the root.
  Ref<UIViewController> topViewController() const;
  // Every visible view a target names, in the order `screen` lists them
  // (front-most screen first).
  std::vector<Ref<UIView>> resolve(const Target& target) const;
  // The object an outlet of the top screen holds (or of a visible cell),
  // null when none.
  Ref<NSObject> outlet(const std::string& name, int index = 1) const;

 private:
  void report(const std::string& line) const;
  void watchServices();
  // On the virtual clock: lets the clock run while the splash screen is
  // shown, until it has handed over (see DeviceConfig::splashScreenClass).
  void settleThroughSplash();
  bool splashShown() const;

  DeviceResult moveSelection(const Ref<UITextView>& textView, KeyPress key);

  // The finger that is down, if any.
  struct Press {
    CGPoint start{};
    Ref<UISlider> slider;  // being dragged
  };
  std::optional<Press> press_;
  // The fixed end and the moving end of a selection that shift-arrows made,
  // while the text view still has that selection.
  struct Extent {
    Weak<UITextView> view;
    NSInteger anchor = 0, head = 0;
  };
  std::optional<Extent> extent_;
  Clipboard clipboard_;
  std::string ownClipboard_;  // when no clipboard is given

  std::string splashScreenClass_ = DeviceConfig{}.splashScreenClass;
  bool stopOnSplash_ = false;
  bool launched_ = false;
  bool watching_ = false;
  std::size_t reportedURLs_ = 0;
  EventSink eventSink_;
};

}  // namespace pw
