// The device's view of the screen: listing what is visible and finding what
// a target names.
#include "platform/Device/DeviceScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "platform/ColorSlider/ColorSlider.h"
#include "platform/Foundation/Console.h"
#include "platform/ProgressHUD/ProgressOverlay.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UICollectionView.h"
#include "platform/UIKit/UIImageView.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UISlider.h"
#include "platform/UIKit/UITableView.h"
#include "platform/UIKit/UITableViewCell.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UITextView.h"
#include "platform/UIKit/UIViewController.h"
#include "platform/UIKit/UIWindow.h"
#include "platform/UIKit/UserInput.h"

namespace pw::screen {

namespace {

// Views whose own subviews are parts of them (a button's label and image,
// a colour slider's thumb).
bool isLeaf(const UIView& v) {
  // walk does not descend into these, so a button's inner label never becomes an entry and its
  // title can't match twice, once for the button and once for the label.
  return dynamic_cast<const UIControl*>(&v) || dynamic_cast<const ColorSlider*>(&v) ||
         dynamic_cast<const UITextView*>(&v) || dynamic_cast<const UILabel*>(&v) ||
         dynamic_cast<const UIImageView*>(&v);
}

// Looks at the view alone; walk combines the result with that of the ancestors. UIKit uses the
// same alpha limit of 0.01 when it decides whether a view can be touched.
bool shows(const UIView& v) { return !v.isHidden() && v.alpha() >= 0.01; }

Ref<UIViewController> controllerOwning(const UIView& v) {
  // The cast gives null when the owning responder is absent or is not a view controller. A filled
  // result marks the view as a screen's root.
  return std::dynamic_pointer_cast<UIViewController>(v.owningResponder());
}

// Appends the view before its subviews, so a parent precedes its descendants and siblings keep
// their order from back to front. Hidden views are recorded too, because an outlet may name one of
// them.
void walk(const Ref<UIView>& view, int depth, bool visible, std::vector<Entry>& out) {
  Entry e;
  e.overlay = view == progressOverlayView();
  e.view = view;
  e.depth = depth;
  // Visibility is handed down: below a hidden view each entry is invisible, whatever its own
  // state.
  e.visible = visible && shows(*view);
  e.controller = controllerOwning(*view);
  out.push_back(e);
  if (isLeaf(*view) || e.overlay) return;
  for (const Ref<UIView>& sub : view->subviews()) walk(sub, depth + 1, e.visible, out);
}

void nameOutlets(NSObject& owner, std::map<const UIView*, std::string>& names) {
  const ClassInfo* cls = ClassRegistry::shared().classOf(owner);
  if (!cls) return;
  for (const OutletInfo* o : ClassRegistry::shared().allOutlets(cls->name)) {
    // An outlet without a getter can't be read and is passed over. An outlet that holds something
    // other than a view fails the cast and gets no name.
    if (!o->get) continue;
    auto v = std::dynamic_pointer_cast<UIView>(o->get(owner));
    // emplace keeps the name that is already there, so a view with several outlets is known by the
    // first one found. The key is a bare address used for comparison; the map does not keep the
    // view alive.
    if (v) names.emplace(v.get(), o->name);
  }
}

}  // namespace

std::string quoted(const NSString& text, std::size_t limit) {
  NSString shown = text;
  bool cut = false;
  if (limit && shown.size() > limit) {
    std::size_t n = limit;
    // If the 60th unit of a text cut at 60 is the first half of a surrogate pair, 59 units are
    // kept, as half a pair has no valid UTF-8 form.
    if (n > 0 && shown[n - 1] >= 0xD800 && shown[n - 1] <= 0xDBFF) --n;  // keep a pair whole
    shown.resize(n);
    cut = true;
  }
  // Escaping comes after the cut, so the limit counts units of the original text and an escape
  // such as \n is never split.
  std::string out = quotedWord(toUTF8(shown));
  if (cut) out += "...";
  return out;
}

std::vector<Ref<UIView>> windowRoots() {
  // Without a key window, or with a hidden one, there is nothing on screen and the list is empty.
  // The window itself is left out, so the screens' root views sit at depth 0.
  Ref<UIWindow> window = UIWindow::keyWindow();
  if (!window || window->isHidden()) return {};
  return window->subviews();
}

// Works in passes that depend on each other: the entries first, then the owners taken from them,
// and the names last, once the order of the owners is settled.
Snapshot snapshot(const std::vector<Ref<UIView>>& roots) {
  Snapshot s;
  for (const Ref<UIView>& root : roots)
    if (root) walk(root, 0, true, s.entries);
  // The objects whose outlets name views: first the screens (in the order
  // they appear), then views that carry outlets of their own (cells).
  for (const Entry& e : s.entries)
    if (e.controller) s.owners.push_back(e.controller);
  for (const Entry& e : s.entries) {
    const ClassInfo* cls = ClassRegistry::shared().classOf(*e.view);
    // A class that is not registered, or has no outlets, adds no owner. Hidden entries are not
    // excluded.
    if (cls && !ClassRegistry::shared().allOutlets(cls->name).empty()) s.owners.push_back(e.view);
  }
  // The order of the owners decides the names: screens come before cells, so a view named by both
  // keeps the screen's name.
  for (const Ref<NSObject>& owner : s.owners) nameOutlets(*owner, s.names);
  return s;
}

// The order of the tests matters. Buttons, fields and sliders are controls in UIKit, and tables
// and collections are scroll views, so the special kinds are tested before "scroll" and "control".
std::string kindOf(const UIView& v) {
  if (v.isWindow()) return "window";
  if (dynamic_cast<const UIButton*>(&v)) return "button";
  if (dynamic_cast<const UILabel*>(&v)) return "label";
  if (dynamic_cast<const UITextField*>(&v)) return "field";
  if (dynamic_cast<const UITextView*>(&v)) return "textview";
  if (dynamic_cast<const UISlider*>(&v)) return "slider";
  if (dynamic_cast<const UIImageView*>(&v)) return "image";
  if (dynamic_cast<const ColorSlider*>(&v)) return "colourslider";
  if (dynamic_cast<const UITableViewCell*>(&v) || dynamic_cast<const UICollectionViewCell*>(&v)) return "cell";
  if (dynamic_cast<const UITableView*>(&v)) return "table";
  if (dynamic_cast<const UICollectionView*>(&v)) return "collection";
  if (v.isKindOfClass("UIStackView")) return "stack";
  if (v.isKindOfClass("UIScrollView")) return "scroll";
  if (dynamic_cast<const UIControl*>(&v)) return "control";
  return "view";
}

std::optional<NSString> textOf(const UIView& v) {
  if (auto b = dynamic_cast<const UIButton*>(&v)) return b->currentTitle();
  if (auto l = dynamic_cast<const UILabel*>(&v)) return l->text();
  if (auto f = dynamic_cast<const UITextField*>(&v)) {
    // An empty field counts as having no text, which lets describeLine show its placeholder
    // instead.
    if (f->text() && !f->text()->empty()) return f->text();
    return std::nullopt;
  }
  if (auto t = dynamic_cast<const UITextView*>(&v)) return t->text();
  return std::nullopt;
}

std::string numberText(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The three decimals guarantee a dot, where the removal of zeros stops: 100 becomes "100.000",
  // "100." and then "100". A value of -0.0001 arrives at "-0", which the next line turns into "0".
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string describeLine(const Snapshot& s, const Entry& e) {
  const UIView& v = *e.view;
  // Two blanks per level, so an entry at depth 3 starts after six.
  std::string line(static_cast<std::size_t>(e.depth) * 2, ' ');
  if (e.overlay) {
    ProgressOverlayState o = progressOverlayState();
    line += "progress overlay";
    if (o.status) line += " " + quoted(*o.status, 60);
    if (o.blocksTouches) line += " blocking";
    return line;
  }
  // A screen's root view is listed as its controller, with class and title. This return skips the
  // view's own outlet name, kind and states.
  if (e.controller) {
    const ClassInfo* cls = ClassRegistry::shared().classOf(*e.controller);
    line += (cls ? cls->name : std::string("UIViewController")) + " screen";
    const NSString& title = e.controller->title();
    if (!title.empty()) line += " " + quoted(title);
    return line;
  }
  auto named = s.names.find(&v);
  if (named != s.names.end()) {
    line += named->second;
  } else {
    const ClassInfo* cls = ClassRegistry::shared().classOf(v);
    line += cls ? cls->name : std::string("UIView");
  }
  line += " " + kindOf(v);
  if (auto t = textOf(v)) {
    line += " " + quoted(*t, 60);
  } else if (auto f = dynamic_cast<const UITextField*>(&v); f && f->placeholder()) {
    line += " placeholder " + quoted(*f->placeholder(), 60);
  }
  if (auto sl = dynamic_cast<const UISlider*>(&v)) line += " " + numberText(sl->value());
  // Each of these casts is null when the view is of another type, so the tests below check the
  // pointer before they ask for a state.
  auto c = dynamic_cast<const UIControl*>(&v);
  auto tableCell = dynamic_cast<const UITableViewCell*>(&v);
  auto itemCell = dynamic_cast<const UICollectionViewCell*>(&v);
  if ((c && c->isSelected()) || (tableCell && tableCell->isSelected()) || (itemCell && itemCell->isSelected()))
    line += " selected";
  if (c && !c->isEnabled()) line += " disabled";
  if (v.isFirstResponder()) line += " editing";
  return line;
}

// A visible entry has only visible ancestors, so leaving the hidden ones out never leaves a line
// indented under a parent that is not listed.
std::vector<std::string> describe(const Snapshot& s) {
  std::vector<std::string> lines;
  for (const Entry& e : s.entries)
    if (e.visible) lines.push_back(describeLine(s, e));
  return lines;
}

std::vector<Ref<UIView>> resolve(const Snapshot& s, const Target& target) {
  std::vector<Ref<UIView>> found;
  std::set<const UIView*> seen;
  // Drops nulls, which the cast below gives for an outlet that holds no view, and repeats, as when
  // two owners hold the same view. The first occurrence keeps its place, so the numbering of
  // matches follows the snapshot.
  auto add = [&](const Ref<UIView>& v) {
    if (v && seen.insert(v.get()).second) found.push_back(v);
  };
  if (target.byTitle) {
    const NSString want = fromUTF8(target.name);
    for (const Entry& e : s.entries) {
      if (!e.visible) continue;
      // What stands in a text view or field is content and not a title, so text typed there can't
      // turn into a match.
      if (dynamic_cast<const UITextView*>(e.view.get()) || dynamic_cast<const UITextField*>(e.view.get())) continue;
      auto t = textOf(*e.view);
      // The whole text has to be equal, including case; a part of a title does not match.
      if (t && *t == want) add(e.view);
    }
    return found;
  }
  // Outlets may name views that are hidden: the command then says so.
  for (const Ref<NSObject>& owner : s.owners) add(std::dynamic_pointer_cast<UIView>(getOutlet(*owner, target.name)));
  return found;
}

// The index counts from 1, and only owners that hold something are counted: if three owners give
// null, A and B, index 2 returns B. An index of 0 finds nothing. Unlike resolve, it also returns
// objects that are not views and counts an object again for each owner.
Ref<NSObject> outletObject(const Snapshot& s, const std::string& name, int index) {
  int seen = 0;
  for (const Ref<NSObject>& owner : s.owners) {
    Ref<NSObject> o = getOutlet(*owner, name);
    if (o && ++seen == index) return o;
  }
  return nullptr;
}

// The result points into the snapshot's own vector, so it is valid only as long as that snapshot
// exists and its entries are unchanged. A view that was not walked gives null.
const Entry* entryFor(const Snapshot& s, const UIView* view) {
  for (const Entry& e : s.entries)
    if (e.view.get() == view) return &e;
  return nullptr;
}

std::string nameOf(const Snapshot& s, const UIView& view) {
  auto it = s.names.find(&view);
  if (it != s.names.end()) return it->second;
  // An empty text would make a useless name, so it is passed over in favour of the class.
  if (auto t = textOf(view); t && !t->empty()) return quoted(*t, 30);
  const ClassInfo* cls = ClassRegistry::shared().classOf(view);
  return cls ? cls->name : std::string("a view");
}

std::string refusal(const InputError& error) {
  switch (error.kind) {
    case InputError::Kind::notInWindow: return "is not on screen";
    case InputError::Kind::hidden: return "is hidden";
    case InputError::Kind::notInteractive: return "does not take touches";
    case InputError::Kind::disabled: return "is disabled";
    case InputError::Kind::covered: return "is covered";
    case InputError::Kind::outside: return "is off screen";
    case InputError::Kind::notEditing: return "is not being edited";
    case InputError::Kind::refused: return "refused the input";
  }
  // Reached only for a kind that has no case above. With no default branch, a compiler can warn
  // when a new kind is added and not handled.
  return "refused the touch";
}

}  // namespace pw::screen
