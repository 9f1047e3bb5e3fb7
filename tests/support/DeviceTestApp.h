#pragma once
// A small app for the device's own tests: one screen built in code with a
// label, buttons (one hidden, one disabled, one covered), a text field, a
// text view, a slider, a table whose rows have a button, a collection of
// four items, a swipe area, a
// button that starts a delayed task, and buttons for the system screens and
// services: "Ask" (an alert), "Import" (document picker), "Colours" (colour
// picker), "Share", "Review", "Rate" (opens a store link), "Busy" (the
// progress overlay for 2 s), "Print",
// and a colour-slider control. Every
// user action writes a console line ("saved Hello", "row 1", "more 2",
// "swiped left", "later", "ok"...). The app delegate writes "launched",
// "active", "background", "foreground"; the scene delegate (OS 13 and
// later) "scene active", "scene background", "scene foreground".
//
// Call useDeviceTestApp() before launching "DeviceTestAppDelegate": it links
// the app's classes in and points the app manifest at them.

namespace pw::test {

inline constexpr const char* kDeviceTestDelegate = "DeviceTestAppDelegate";
void useDeviceTestApp();

}  // namespace pw::test
