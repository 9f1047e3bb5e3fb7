// The device's commands that act on the app's screens.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/ColorSlider/ColorSlider.h"
#include "platform/Device/Device.h"
#include "platform/Device/DeviceScreen.h"
#include "platform/Dispatch/Clock.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/Console.h"
#include "platform/UIKit/UIAlertController.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UICollectionView.h"
#include "platform/UIKit/UIColorPickerViewController.h"
#include "platform/UIKit/UIDocumentPickerViewController.h"
#include "platform/UIKit/UIImageView.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UINavigationController.h"
#include "platform/UIKit/UISlider.h"
#include "platform/UIKit/UITableView.h"
#include "platform/UIKit/UITableViewCell.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UITextView.h"
#include "platform/UIKit/UIViewController.h"
#include "platform/UIKit/UIWindow.h"
#include "platform/UIKit/UserInput.h"

namespace pw {

namespace {

using screen::Snapshot;

// Each command takes its own snapshot of the current windows, and the choice of view and its
// visibility are judged against that one picture. Once a command has acted and settled, the
// snapshot may no longer match the screen, so take a new one and don't reuse it.
Snapshot look() { return screen::snapshot(screen::windowRoots()); }

DeviceResult fail(const std::string& verb, const std::string& why) { return DeviceResult::failure(verb + ": " + why); }

// The one view a target picks, or the reason there is none.
Ref<UIView> choose(const Snapshot& s, const Target& target, const std::string& verb, DeviceResult* failure) {
  // `failure` is written only on the paths that return null, so callers must test the returned
  // view before they read it.
  std::vector<Ref<UIView>> views = screen::resolve(s, target);
  if (views.empty()) {
    *failure = fail(verb, target.byTitle ? "nothing visible shows " + target.description()
                                         : "no view named " + target.description() + " on screen");
    return nullptr;
  }
  // Target indexes count from 1. With two matching views, index 2 reads `views[1]`, while index 3
  // is turned down with "2 views match ..., not 3".
  if (static_cast<std::size_t>(target.index) > views.size()) {
    // The copy with index 1 is there for the message only: it describes the target apart from the
    // index that was asked for, which is appended at the end.
    Target first = target;
    first.index = 1;
    *failure = fail(verb, std::to_string(views.size()) + (views.size() == 1 ? " view matches " : " views match ") +
                              first.description() + ", not " + std::to_string(target.index));
    return nullptr;
  }
  return views[static_cast<std::size_t>(target.index) - 1];
}

// The view a target picks when it is shown, or the reason there is none.
Ref<UIView> chooseShown(const Snapshot& s, const Target& target, const std::string& verb, DeviceResult* failure) {
  Ref<UIView> view = choose(s, target, verb, failure);
  if (!view) return nullptr;
  // Only an entry marked not visible counts as hidden. A view that has no entry in the snapshot
  // passes this check.
  const screen::Entry* e = screen::entryFor(s, view.get());
  if (e && !e->visible) {
    *failure = fail(verb, target.description() + " is hidden");
    return nullptr;
  }
  return view;
}

// What a command's act comes to: done, refused by a view (the failure names
// `who`, then the view's reason), or a failure of its own.
struct Act {
  // An empty `refused` means the input was accepted. `refusal(who, result)` can therefore wrap any
  // UserInput call directly: with an empty result the act counts as done and `who` goes unused.
  InputResult refused;
  std::string who;
  // Set for a failure whose text is already complete. It is tested before `refused`, and it is
  // printed without `who`.
  std::optional<std::string> failure;

  static Act done() { return {}; }
  static Act refusal(std::string who, InputResult refused) { return {std::move(refused), std::move(who), {}}; }
  static Act failed(std::string why) { return {std::nullopt, {}, std::move(why)}; }
  // A refusal that tells the whole reason itself.
  static Act told(const InputResult& refused) { return refused ? failed(refused->message) : done(); }
};

// The end of a command: a failure or a refusal fails it under the verb;
// otherwise the main queue settles and the command succeeds.
DeviceResult settled(Device& device, const std::string& verb, const Act& act) {
  // The act has already been carried out when this runs, because it arrives as an argument. Both
  // failing paths return before the settle, so work queued by a failed act stays on the main queue
  // until something else runs it.
  if (act.failure) return fail(verb, *act.failure);
  if (act.refused) return fail(verb, act.who + " " + screen::refusal(*act.refused));
  device.settle();
  return DeviceResult::success();
}

// `any` leaves hidden views to the act itself, as tap and focus do through touch(). `shown` turns
// them away before the act runs, for acts that make no such check of their own.
enum class Pick { any, shown };

// The steps of a command on the one view a target names: look at the screen,
// choose the view (one that shows, for Pick::shown; of kind V, else "<target>
// is not a <kind>"), act on it (`act(snapshot, view)` gives an Act), settle.
template <class V = UIView, class F>
DeviceResult onView(Device& device, const std::string& verb, const Target& target, Pick pick, const char* kind,
                    F&& act) {
  // The snapshot lives for the whole call, and the act gets the same one the view was chosen from,
  // so its visibility checks agree with the choice.
  Snapshot s = look();
  DeviceResult failure;
  Ref<UIView> view = pick == Pick::shown ? chooseShown(s, target, verb, &failure) : choose(s, target, verb, &failure);
  if (!view) return failure;
  // With the default V of UIView this cast can't fail for a view that was found. For another V it
  // is the only check of kind, and `kind` is just the word used in the message.
  Ref<V> typed = std::dynamic_pointer_cast<V>(view);
  if (!typed) return fail(verb, target.description() + " is not a " + kind);
  return settled(device, verb, act(s, typed));
}

// A label or image that has user interaction switched on is not passive: it gets the tap itself,
// as when a gesture recogniser is attached to it.
bool isPassive(const UIView& v) {
  return (dynamic_cast<const UILabel*>(&v) || dynamic_cast<const UIImageView*>(&v)) && !v.isUserInteractionEnabled();
}

// A touch on the view as a finger would give it. Labels and images take no
// touches themselves: the touch goes to what is under them.
InputResult touch(const Snapshot& s, const Ref<UIView>& view) {
  const screen::Entry* e = screen::entryFor(s, view.get());
  // Reported as an InputError and not as a failure text, so that the caller's Act::refusal puts
  // the target's description in front of it.
  if (e && !e->visible) return InputError{InputError::Kind::hidden, "hidden"};
  if (isPassive(*view)) {
    if (Ref<UIView> under = view->superview()) {
      // The label's centre is converted to the superview's coordinates before the tap is placed
      // there. For a label whose centre is (50, 10) in its own space and whose origin is (20, 100)
      // in a plain, unscrolled superview, the tap lands at (70, 110).
      CGPoint c = UserInput::centerOf(*view);
      return UserInput::tapAt(under, view->convertPointToView(c, under.get()));
    }
  }
  return UserInput::tap(view);
}

// Goes down one controller per turn until none of the three steps finds a deeper one. A presented
// screen is tried first because it covers whatever its presenter contains; testing the navigation
// stack first would give a screen that lies underneath. Null comes back only for a null argument.
Ref<UIViewController> topOf(Ref<UIViewController> vc) {
  while (vc) {
    if (auto presented = vc->presentedViewController()) {
      vc = presented;
      continue;
    }
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(vc)) {
      auto top = nav->topViewController();
      // A navigation controller with an empty stack is itself the answer, so the result stays
      // non-null.
      if (!top) return vc;
      vc = top;
      continue;
    }
    // Another container: its front-most child whose view shows.
    Ref<UIViewController> front;
    // Later children overwrite earlier ones, so the last showing child wins. `isViewLoaded()` has
    // to come first: in UIKit, asking a controller for its view loads it, and a mere search must
    // not do that.
    for (const auto& child : vc->childViewControllers())
      if (child->isViewLoaded() && child->view()->window() && !child->view()->isHidden()) front = child;
    if (!front) return vc;
    vc = front;
  }
  return vc;
}

// The text view the user works in: the focused one, else the first visible
// one on the top screen (else anywhere on screen).
Ref<UITextView> documentTextView(const Snapshot& s, const Ref<UIViewController>& top) {
  // The focused text view wins without a look at the snapshot, so it is returned even if it is
  // hidden or lies outside the top screen.
  if (auto tv = std::dynamic_pointer_cast<UITextView>(UIResponder::currentFirstResponder())) return tv;
  Ref<UITextView> anywhere;
  for (const screen::Entry& e : s.entries) {
    auto tv = std::dynamic_pointer_cast<UITextView>(e.view);
    if (!tv || !e.visible) continue;
    if (top && top->isViewLoaded() && tv->isDescendantOfView(top->view().get())) return tv;
    // Remembers the first visible text view outside the top screen, while the loop goes on looking
    // for one inside it. With neither, the function returns null and the callers report it.
    if (!anywhere) anywhere = tv;
  }
  return anywhere;
}

// Gives #RRGGBB, with a fourth pair for alpha unless alpha rounds to 255. Components are clamped,
// then rounded: 0.5 becomes 127.5, then 128, printed as 80. An alpha of 0.999 gives 254.7, rounds
// to 255 and is left out. The longest text takes ten bytes with its terminator, so the buffer has
// room.
std::string colourText(const UIColor& c) {
  auto byte = [](double v) {
    long n = std::lround(std::clamp(v, 0.0, 1.0) * 255.0);
    return static_cast<unsigned>(n);
  };
  char buf[16];
  if (byte(c.alpha()) == 255)
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.red()), byte(c.green()), byte(c.blue()));
  else
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.red()), byte(c.green()), byte(c.blue()),
                  byte(c.alpha()));
  return buf;
}

}  // namespace

DeviceResult Device::launch(const std::string& delegateClassName) {
  // A runtime class name comes qualified by the app's module
  // ("Penwick.AppDelegate"); the registry knows the class by its own name.
  std::string name = delegateClassName;
  const std::string module = std::string(kAppModuleName) + ".";
  // The prefix is dropped only if the registry doesn't know the full name, so a class registered
  // under its qualified name is still found as given. `rfind(module, 0) == 0` tests for a prefix,
  // not for a match further on.
  if (name.rfind(module, 0) == 0 && !ClassRegistry::shared().find(name)) name.erase(0, module.size());
  Application::LaunchResult r = Application::launch(name);
  if (!r.ok) return DeviceResult::failure("launch: " + r.error);
  // The launch state changes only after Application::launch succeeded; a failed launch returns
  // above with these fields untouched. The services are watched before the first settle, so the
  // watch is in place when the work queued by the launch runs.
  launched_ = true;
  reportedURLs_ = 0;
  watchServices();
  settle();
  // Only the virtual clock can be moved forward at will. On the real clock the command returns
  // with the splash still up, and it ends in its own time.
  if (!stopOnSplash_ && clockMode() == ClockMode::Virtual) settleThroughSplash();
  return DeviceResult::success();
}

namespace {

// Searches the controller and its children depth first, comparing exact class names. Presented
// controllers are not followed, so a splash stays "shown" while something is presented over it;
// settleThroughSplash() relies on this and tests for that case itself.
bool holdsScreenOfClass(const Ref<UIViewController>& controller, const std::string& className) {
  if (!controller) return false;
  if (controller->className() == className) return true;
  for (const auto& child : controller->childViewControllers()) {
    if (holdsScreenOfClass(child, className)) return true;
  }
  return false;
}

}  // namespace

bool Device::splashShown() const {
  // With no splash class configured there is nothing to wait for, and settleThroughSplash() ends
  // before its first step.
  if (splashScreenClass_.empty()) return false;
  Ref<UIWindow> window = UIWindow::keyWindow();
  return window && holdsScreenOfClass(window->rootViewController(), splashScreenClass_);
}

void Device::settleThroughSplash() {
  // The splash waits for the network and an advertisement on the clock; a
  // minute is far more than it takes.
  constexpr double kLongest = 60.0;
  // The limit is measured from here and not from each step, so a timer that keeps setting itself
  // again can't hold the loop beyond sixty seconds of clock time.
  const double start = clockNow();
  while (splashShown()) {
    Ref<UIWindow> window = UIWindow::keyWindow();
    // Something presented over it (an advertisement) waits for the user.
    if (window && window->rootViewController() && window->rootViewController()->presentedViewController()) return;
    // Without a pending deadline, moving the clock would change nothing, so the splash is left as
    // it is. Launch still succeeds in that case, as it does when the next deadline lies past the
    // limit.
    std::optional<double> next = runloop::nextDeadline();
    if (!next || *next > start + kLongest) return;
    // Jumps straight to the next deadline: with the clock at 10.0 and a task due at 12.5 it
    // advances by 2.5. A deadline already passed gives 0, never a step back. The settle that
    // follows runs what came due, which may remove the splash or set a new deadline.
    runloop::advanceBy(std::max(0.0, *next - clockNow()));
    settle();
  }
}

Ref<UIViewController> Device::topViewController() const {
  Ref<UIWindow> window = UIWindow::keyWindow();
  return window ? topOf(window->rootViewController()) : nullptr;
}

std::vector<Ref<UIView>> Device::resolve(const Target& target) const { return screen::resolve(look(), target); }

Ref<NSObject> Device::outlet(const std::string& name, int index) const {
  return screen::outletObject(look(), name, index);
}

DeviceResult Device::screen() {
  Snapshot s = look();
  // An empty snapshot is a failure and not an empty answer, so a script notices that no window has
  // content.
  if (s.entries.empty()) return fail("screen", "nothing is on screen");
  return DeviceResult::success(screen::describe(s));
}

DeviceResult Device::tap(const Target& target) {
  return onView(*this, "tap", target, Pick::any, "view", [&](const Snapshot& s, const Ref<UIView>& view) {
    return Act::refusal(target.description(), touch(s, view));
  });
}

DeviceResult Device::focus(const Target& target) {
  // Carries the chosen view out of the act for the check after onView(). It is set on each path
  // that can succeed, so it is non-null whenever `r` is a success.
  Ref<UIView> focused;
  DeviceResult r = onView(*this, "focus", target, Pick::any, "view", [&](const Snapshot& s, const Ref<UIView>& view) {
    if (!dynamic_cast<UITextField*>(view.get()) && !dynamic_cast<UITextView*>(view.get()))
      return Act::failed(target.description() + " is not a text field or text view");
    focused = view;
    return Act::refusal(target.description(), touch(s, view));
  });
  // Tested after the settle inside onView(), because an accepted touch does not prove that editing
  // began: the field may decline focus, or queued work may take it away again.
  if (r && !focused->isFirstResponder()) return fail("focus", target.description() + " did not start editing");
  return r;
}

namespace {

// A command on what is being edited: in a text view (false: the view is not
// editable) or in a text field (its refusal).
DeviceResult edit(Device& device, const std::string& verb, const std::function<bool(UITextView&)>& inTextView,
                  const std::function<InputResult(const Ref<UITextField>&)>& inField) {
  // Works on the first responder and needs no target. The act starts out as the failure and is
  // replaced only when a text view or text field has focus; casting a null responder gives null,
  // so "no focus" and "focus on something else" end in the same message.
  Ref<UIResponder> fr = UIResponder::currentFirstResponder();
  Act act = Act::failed("nothing is being edited (focus a text field or text view first)");
  if (auto tv = std::dynamic_pointer_cast<UITextView>(fr))
    act = inTextView(*tv) ? Act::done() : Act::failed("the text view is not editable");
  else if (auto field = std::dynamic_pointer_cast<UITextField>(fr))
    act = Act::refusal("the text field", inField(field));
  return settled(device, verb, act);
}

}  // namespace

DeviceResult Device::type(const std::string& text) {
  return edit(
      *this, "type", [&](UITextView& tv) { return tv.userType(fromUTF8(text)); },
      [&](const Ref<UITextField>& field) { return UserInput::typeText(field, fromUTF8(text)); });
}

DeviceResult Device::deleteBackward(int count) {
  // Checked before the focus is looked at, so a bad count is reported even when nothing is being
  // edited.
  if (count < 1) return fail("delete", "N must be a whole number from 1");
  return edit(
      *this, "delete", [&](UITextView& tv) { return tv.userDeleteBackward(count); },
      [&](const Ref<UITextField>& field) { return UserInput::deleteBackward(field, count); });
}

DeviceResult Device::select(long long location, long long length) {
  Snapshot s = look();
  Ref<UITextView> tv = documentTextView(s, topViewController());
  if (!tv) return fail("select", "no text view on screen");
  const NSInteger textLength = static_cast<NSInteger>(tv->text().size());
  // The last test subtracts instead of adding, so a huge length can't overflow; `location` is
  // already known to lie within the text. With ten characters, {4, 6} passes, {4, 7} fails since 7
  // > 6, and {10, 0} is a valid caret at the end.
  if (location < 0 || length < 0 || location > textLength || length > textLength - location)
    return fail("select", "{" + std::to_string(location) + ", " + std::to_string(length) +
                              "} is outside the text (length " + std::to_string(textLength) + ")");
  const bool selected = tv->userSelect(NSRange{static_cast<NSInteger>(location), static_cast<NSInteger>(length)});
  return settled(*this, "select", selected ? Act::done() : Act::failed("the text view is not selectable"));
}

DeviceResult Device::swipe(const Target& target, SwipeDirection direction) {
  UISwipeGestureRecognizerDirection d = UISwipeGestureRecognizerDirectionRight;
  switch (direction) {
    case SwipeDirection::up: d = UISwipeGestureRecognizerDirectionUp; break;
    case SwipeDirection::down: d = UISwipeGestureRecognizerDirectionDown; break;
    case SwipeDirection::left: d = UISwipeGestureRecognizerDirectionLeft; break;
    case SwipeDirection::right: d = UISwipeGestureRecognizerDirectionRight; break;
  }
  // Pick::shown is needed because a swipe doesn't pass through touch(), which is where tap and
  // focus find out that a view is hidden.
  return onView(*this, "swipe", target, Pick::shown, "view", [&](const Snapshot&, const Ref<UIView>& view) {
    return Act::refusal(target.description(), UserInput::swipe(view, d));
  });
}

DeviceResult Device::slide(const Target& target, double value) {
  return onView<UISlider>(
      *this, "slide", target, Pick::shown, "slider", [&](const Snapshot&, const Ref<UISlider>& slider) {
        return Act::refusal(target.description(), UserInput::slide(slider, static_cast<float>(value)));
      });
}

DeviceResult Device::keyboardHide() {
  if (!Keyboard::isVisible()) return fail("keyboard", "the keyboard is not up");
  // The responder is asked first. Only if it declines to resign is the key window told to end
  // editing by force. With no first responder the command still settles and succeeds.
  if (Ref<UIResponder> fr = UIResponder::currentFirstResponder()) {
    if (!fr->resignFirstResponder())
      if (Ref<UIWindow> window = UIWindow::keyWindow()) window->endEditing(true);
  }
  settle();
  return DeviceResult::success();
}

DeviceResult Device::background() {
  if (!Application::isLaunched()) return fail("background", "the app is not running");
  Application::enterBackground();
  settle();
  return DeviceResult::success();
}

DeviceResult Device::activate() {
  if (!Application::isLaunched()) return fail("activate", "the app is not running");
  Ref<UIApplication> app = UIApplication::sharedApplication();
  // Only an app in the background goes through the foreground step. In another state, such as
  // inactive, it is just made active.
  if (app && app->applicationState() == UIApplicationState::background)
    Application::enterForeground();
  else
    Application::becomeActive();
  settle();
  return DeviceResult::success();
}

DeviceResult Device::text() {
  Snapshot s = look();
  Ref<UITextView> tv = documentTextView(s, topViewController());
  if (!tv) return fail("text", "no text view on screen");
  NSAttributedString text = tv->attributedText();
  // The answer starts with the whole text in quotes, followed by one line for each attribute run,
  // such as "{0, 5} font ...". Absent attributes are written as "none", so the fields keep their
  // places; a link is the exception and is appended only where there is one.
  std::vector<std::string> lines{screen::quoted(text.string())};
  text.enumerateAttributesInRange(NSRange{0, text.length()}, [&](const NSAttributes& a, NSRange r, bool*) {
    std::string line = "{" + std::to_string(r.location) + ", " + std::to_string(r.length) + "}";
    line += " font " + (a.font ? toUTF8(a.font->fontName()) + " " + describeDouble(a.font->pointSize()) : "none");
    line += " colour " + (a.foregroundColor ? colourText(*a.foregroundColor) : std::string("none"));
    line += " background " + (a.backgroundColor ? colourText(*a.backgroundColor) : std::string("none"));
    line += " underline " + (a.underlineStyle ? std::to_string(*a.underlineStyle) : std::string("none"));
    line += " strike " + (a.strikethroughStyle ? std::to_string(*a.strikethroughStyle) : std::string("none"));
    if (a.link) line += " link " + a.link->absoluteString();
    lines.push_back(std::move(line));
  });
  return DeviceResult::success(std::move(lines));
}

// ---- lists ---------------------------------------------------------------------------

namespace {

// Row N counted from 0 across the sections.
std::optional<NSIndexPath> flatIndex(NSInteger sections, const std::function<NSInteger(NSInteger)>& count, long long n,
                                     NSInteger* total) {
  *total = 0;
  // The loop goes on after the row is found, so that `total` covers all the sections for the
  // caller's message. With sections of 2, 0 and 3 rows, n = 3 fails 3 < 2 twice, then passes 3 < 5
  // and gives row 3 - 2 = 1 of section 2. Empty sections can't match.
  std::optional<NSIndexPath> found;
  for (NSInteger s = 0; s < sections; ++s) {
    NSInteger c = count(s);
    if (!found && n < *total + c) found = NSIndexPath::indexPathForRow(static_cast<NSInteger>(n) - *total, s);
    *total += c;
  }
  return found;
}

// Scrolls row N (from 0, across the sections) of the table into view and
// gives its path; nullopt, with the failure, when the table has fewer rows.
std::optional<NSIndexPath> showRow(UITableView& table, const Target& target, long long n, Act* failure) {
  NSInteger total = 0;
  auto ip = flatIndex(
      table.numberOfSections(), [&](NSInteger sec) { return table.numberOfRowsInSection(sec); }, n, &total);
  if (!ip) {
    *failure =
        Act::failed(target.description() + " has " + std::to_string(total) + " rows, not row " + std::to_string(n));
    return std::nullopt;
  }
  // Scrolling without animation followed by an immediate layout puts the row in place before the
  // caller goes on. button() depends on it, since it asks the table for the row's cell right
  // afterwards.
  table.scrollToRowAtIndexPath(*ip, false);
  table.layoutIfNeeded();
  return ip;
}

}  // namespace

DeviceResult Device::row(const Target& target, long long n) {
  return onView<UITableView>(
      *this, "row", target, Pick::any, "table view", [&](const Snapshot&, const Ref<UITableView>& table) {
        Act failure;
        auto ip = showRow(*table, target, n, &failure);
        if (!ip) return failure;
        return Act::refusal("row " + std::to_string(n) + " of " + target.description(), UserInput::tapRow(table, *ip));
      });
}

DeviceResult Device::button(const Target& target, long long n) {
  return onView<UITableView>(
      *this, "button", target, Pick::any, "table view", [&](const Snapshot&, const Ref<UITableView>& table) {
        Act failure;
        auto ip = showRow(*table, target, n, &failure);
        if (!ip) return failure;
        Ref<UITableViewCell> cell = table->cellForRowAtIndexPath(*ip);
        // A table gives cells only for rows it currently displays, so a row can exist and still
        // have no cell here.
        if (!cell) return Act::failed("row " + std::to_string(n) + " of " + target.description() + " is not on screen");
        // The row's own button: the first one that shows, in the cell's order.
        Snapshot inCell = screen::snapshot({cell});
        for (const screen::Entry& e : inCell.entries) {
          auto b = std::dynamic_pointer_cast<UIButton>(e.view);
          if (!b || !e.visible) continue;
          return Act::refusal("the button of row " + std::to_string(n), UserInput::tap(b));
        }
        return Act::failed("row " + std::to_string(n) + " of " + target.description() + " has no button");
      });
}

DeviceResult Device::item(const Target& target, long long n) {
  return onView<UICollectionView>(
      *this, "item", target, Pick::any, "collection view",
      [&](const Snapshot&, const Ref<UICollectionView>& collection) {
        NSInteger total = 0;
        auto ip = flatIndex(
            collection->numberOfSections(), [&](NSInteger sec) { return collection->numberOfItemsInSection(sec); }, n,
            &total);
        if (!ip)
          return Act::failed(target.description() + " has " + std::to_string(total) + " items, not item " +
                             std::to_string(n));
        // Laid out before the frame is read, so that the frame reflects the current items and
        // size.
        collection->layoutIfNeeded();
        // An item off screen is scrolled to first, just far enough to show it.
        const CGRect frame = collection->frameForItemAtIndexPath(*ip);
        const CGRect shown{collection->contentOffset(), collection->bounds().size};
        // Works on one axis at a time. With offset 0 and 600 points visible, an item from 580 to
        // 680 gives 680 - 600 = 80, its end flush with the edge. With offset 200, an item starting
        // at 120 gives 120. An item already in view keeps the offset, and no scroll is made.
        const auto into = [](CGFloat offset, CGFloat begin, CGFloat length, CGFloat visible) {
          if (begin < offset) return begin;
          if (begin + length > offset + visible) return begin + length - visible;
          return offset;
        };
        const CGPoint offset{into(shown.origin.x, frame.origin.x, frame.size.width, shown.size.width),
                             into(shown.origin.y, frame.origin.y, frame.size.height, shown.size.height)};
        if (offset.x != shown.origin.x || offset.y != shown.origin.y) {
          collection->setContentOffset(offset);
          // The moved collection is laid out again before the tap, so the item is in its new place
          // when it is touched.
          collection->layoutIfNeeded();
        }
        return Act::refusal("item " + std::to_string(n) + " of " + target.description(),
                            UserInput::tapItem(collection, *ip));
      });
}

// ---- system screens ---------------------------------------------------------------------

namespace {

// The front-most presented screen of a kind, if any.
template <class T>
Ref<T> presented() {
  // Follows the chain of presented controllers from the root, root included, and keeps the last
  // match, which lies furthest to the front. It doesn't look into child controllers, unlike
  // topOf().
  Ref<UIWindow> window = UIWindow::keyWindow();
  Ref<T> found;
  for (Ref<UIViewController> vc = window ? window->rootViewController() : nullptr; vc;
       vc = vc->presentedViewController())
    if (auto t = std::dynamic_pointer_cast<T>(vc)) found = t;
  return found;
}

std::optional<UIColor> colourFromHex(const std::string& hex, double alpha) {
  // Exactly "#" and six digits, in either case; a short form such as "#FFF" gives nullopt. Alpha
  // comes separately and is passed on unchanged.
  if (hex.size() != 7 || hex[0] != '#') return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    char c = hex[i];
    // 16 marks a character that is no hex digit, since real digits give at most 15.
    unsigned d = c >= '0' && c <= '9'   ? c - '0'
                 : c >= 'A' && c <= 'F' ? c - 'A' + 10
                 : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                        : 16;
    if (d > 15) return std::nullopt;
    // Each digit shifts the earlier ones up by four bits. "#0078E5" ends as 0x0078E5, which splits
    // into red 0, green 120 and blue 229, each then divided by 255.
    value = value * 16 + d;
  }
  return UIColor::colorWithRed(((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0,
                               alpha);
}

}  // namespace

DeviceResult Device::alert(const std::string& button) {
  auto alert = presented<UIAlertController>();
  if (!alert) return fail("alert", "no alert on screen");
  InputResult refused = UserInput::tapAlertAction(alert, fromUTF8(button));
  // These two kinds are reported as a missing button, naming the title that was asked for. Any
  // other refusal keeps its own reason and goes through settled().
  if (refused && (refused->kind == InputError::Kind::refused || refused->kind == InputError::Kind::notInWindow))
    return fail("alert", "the alert has no button " + screen::quoted(fromUTF8(button)));
  return settled(*this, "alert", Act::refusal("the button " + screen::quoted(fromUTF8(button)), refused));
}

DeviceResult Device::pick(const std::vector<std::string>& paths) {
  auto picker = presented<UIDocumentPickerViewController>();
  if (!picker) return fail("pick", "no document picker on screen");
  std::vector<std::string> absolute;
  for (const std::string& p : paths) {
    std::error_code ec;
    std::filesystem::path a = std::filesystem::absolute(p, ec);
    // Relative paths are taken from the process's working directory and tidied as text only: from
    // /work, "a/../b.txt" becomes "/work/b.txt". If no absolute path can be formed, the path goes
    // on as typed, and the picker decides about it.
    absolute.push_back(ec ? p : a.lexically_normal().string());
  }
  // Act::told passes the picker's message on as it stands, with no subject put before it.
  return settled(*this, "pick", Act::told(UserInput::pickDocuments(picker, absolute)));
}

DeviceResult Device::pickCancel() {
  auto picker = presented<UIDocumentPickerViewController>();
  if (!picker) return fail("pick", "no document picker on screen");
  return settled(*this, "pick", Act::told(UserInput::cancelDocumentPicker(picker)));
}

DeviceResult Device::colour(const std::string& hex, double alpha) {
  std::optional<UIColor> chosen = colourFromHex(hex, alpha);
  // The text is checked before the screen is searched, so a malformed colour is reported as such
  // even when no picker is up.
  if (!chosen) return fail("colour", "'" + hex + "' is not a colour such as #0078E5");
  if (auto picker = presented<UIColorPickerViewController>())
    return settled(*this, "colour", Act::refusal("the colour picker", UserInput::chooseColour(picker, *chosen)));
  // Without the system picker, a colour slider on screen takes the choice.
  Snapshot s = look();
  // The first visible slider in snapshot order takes the colour and ends the command, whether it
  // accepts it or not; further sliders are not tried.
  for (const screen::Entry& e : s.entries) {
    auto slider = std::dynamic_pointer_cast<ColorSlider>(e.view);
    if (!slider || !e.visible) continue;
    return settled(*this, "colour", Act::refusal("the colour slider", UserInput::pickColour(slider, *chosen)));
  }
  return fail("colour", "no colour picker on screen");
}

}  // namespace pw
