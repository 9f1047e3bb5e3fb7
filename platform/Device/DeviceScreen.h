#pragma once
// What the device sees on screen: the views in the window, front-most last,
// with their depth, whether they are visible, and the outlet names the
// screens (and cells) give them. Internal to the device.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Device/DeviceCommand.h"
#include "platform/Foundation/NSObject.h"
#include "platform/UIKit/UserInput.h"

class UIView;
class UIViewController;

namespace pw::screen {

struct Entry {
  Ref<UIView> view;
  int depth = 0;
  bool visible = true;               // neither it nor an ancestor is hidden or transparent
  Ref<UIViewController> controller;  // set when the view is a screen's root view
  bool overlay = false;              // the progress overlay (listed as one line)
};

struct Snapshot {
  std::vector<Entry> entries;                  // depth first, back to front
  std::vector<Ref<NSObject>> owners;           // screens, then views with outlets
  std::map<const UIView*, std::string> names;  // an outlet name of each named view
};

// What the key window shows, back to front: the root screen's view, then the
// views over it (presented screens, the progress overlay).
std::vector<Ref<UIView>> windowRoots();

// Walks the views under the roots (a control's own subviews are left out).
Snapshot snapshot(const std::vector<Ref<UIView>>& roots);

// "button", "label", "field", "textview", "table", "cell", ...
std::string kindOf(const UIView& view);
// What the view shows as its text or title, if anything.
std::optional<NSString> textOf(const UIView& view);
// One line per visible view: name (outlet or class), kind, text, states.
std::vector<std::string> describe(const Snapshot& snapshot);

// The views a target names, in the snapshot's order. Titles match visible
// views only; outlets also hidden ones.
std::vector<Ref<UIView>> resolve(const Snapshot& snapshot, const Target& target);
// What an outlet holds: the screens' outlets first, then the cells'.
Ref<NSObject> outletObject(const Snapshot& snapshot, const std::string& name, int index);
const Entry* entryFor(const Snapshot& snapshot, const UIView* view);
// The outlet name, else the text, else the class.
std::string nameOf(const Snapshot& snapshot, const UIView& view);

// Text in double quotes with \n, \t, \" and \\ escaped; cut after `limit`
// UTF-16 units (0: no limit) with "..." after the closing quote.
std::string quoted(const NSString& text, std::size_t limit = 0);
// Up to three decimals, no trailing zeros ("17", "0.5").
std::string numberText(double value);
// Why a touch was refused, as words after the target's name.
std::string refusal(const InputError& error);

}  // namespace pw::screen
