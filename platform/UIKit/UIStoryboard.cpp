/*
 * Turns storyboard XML into live objects in two stages. parseDocument reads the text into a
 * Document, a tree of Nodes whose connections are still plain ids. UIStoryboard then creates a
 * scene's object, hands it a ViewTemplate for its view and adds the related scenes as children.
 * Each instantiate call of a ViewTemplate uses a fresh Builder, which creates the views, then the
 * constraints, then the outlets and actions. Checker compares the same Document with the
 * ClassRegistry without creating anything. Mistakes within a well-formed storyboard are reported
 * as problems, and the work goes on with whatever remains usable.
 */
#include "platform/UIKit/UIStoryboard.h"
#include "platform/Foundation/NSBundle.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/Foundation/Console.h"
#include "platform/UIKit/NSParagraphStyle.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UIControl.h"
#include "platform/UIKit/UIFont.h"
#include "platform/UIKit/UIImage.h"
#include "platform/UIKit/UIStackView.h"
#include "platform/UIKit/UITextField.h"

// The storyboard creates classes by name; these references make sure the
// platform's own view classes are linked into every program that loads one.
namespace pw::linkage {
extern const bool UIViewLinked, UIControlLinked, UIGestureRecognizerLinked, UILabelLinked, UIButtonLinked,
    UISliderLinked, UIStackViewLinked, UITextFieldLinked, UIImageLinked;
}  // namespace pw::linkage

namespace {
// Taking the addresses is what makes the references real to the linker: each one pulls in the
// object file that defines the flag, and the class registration in that file comes with it. A new
// platform view class that storyboards may name needs its flag declared above and listed here.
[[maybe_unused]] const bool* const kLinked[] = {
    &pw::linkage::UIViewLinked,      &pw::linkage::UIControlLinked,   &pw::linkage::UIGestureRecognizerLinked,
    &pw::linkage::UILabelLinked,     &pw::linkage::UIButtonLinked,    &pw::linkage::UISliderLinked,
    &pw::linkage::UIStackViewLinked, &pw::linkage::UITextFieldLinked, &pw::linkage::UIImageLinked,
};
}  // namespace

namespace pw::storyboard {

// A property to set through its key path.
struct Property {
  // A single key for ordinary properties. A runtime attribute may hold a dotted path, which the
  // Builder follows with setValueForKeyPath instead of setValueForKey.
  std::string key;
  KeyValue value;
  // While this is set, `value` is ignored: the Builder looks the image up by name and uses the
  // result as the value. Parsing therefore needs no image files.
  std::optional<NSString> imageName;  // an image, looked up when built
  bool runtime = false;               // a user-defined runtime attribute
  int line = 0;
};

// What a button shows in one control state. The optional fields separate "not given" from "given
// but empty": the Builder leaves a missing title, image or colour alone, while an empty title is
// set.
struct ButtonState {
  UIControlState state = UIControlStateNormal;
  std::optional<NSString> title;
  std::optional<NSString> imageName;
  std::optional<UIColor> titleColor;
  int line = 0;
};

// Both ends are still names here. The property is looked up in the class registry, and the
// destination among the ids of the tree being built, only when the Builder connects it.
struct Outlet {
  std::string property;
  std::string destination;
  int line = 0;
};

struct Action {
  std::string selector;
  // A mask of control events. The parser reports 0 as an unknown event name.
  UIControlEvents events = 0;
  std::string destination;  // empty: the owner
  int line = 0;
};

struct Constraint {
  std::string id;
  NSString identifier;
  std::string firstItem;  // empty: the view that holds the constraint
  NSLayoutAttribute firstAttribute = NSLayoutAttribute::notAnAttribute;
  // Empty when the constraint has no second view, as for a fixed width; secondAttribute then stays
  // notAnAttribute.
  std::string secondItem;
  NSLayoutAttribute secondAttribute = NSLayoutAttribute::notAnAttribute;
  NSLayoutRelation relation = NSLayoutRelation::equal;
  CGFloat multiplier = 1;
  CGFloat constant = 0;
  float priority = 1000;
  int line = 0;
};

// A link from one scene to another that is created along with it. The kind is passed unchanged to
// the parent's addStoryboardChild, which decides what the child is for.
struct Relationship {
  std::string kind;
  std::string destination;
  int line = 0;
};

// One element of the file. Scenes, views and cell prototypes share the type, so a field that
// belongs to another kind just stays at its default. Nodes are filled in by the Parser and reached
// through const pointers afterwards, which lets many templates and builds share one tree.
struct Node {
  enum class Kind { scene, view, prototype } kind = Kind::view;
  std::string id;
  std::string className;
  int line = 0;
  // Views and prototypes.
  std::optional<CGRect> frame;
  std::optional<UIViewAutoresizing> autoresizing;
  std::vector<Property> properties;  // in file order; runtime attributes last
  std::vector<ButtonState> states;
  // Not owned: these point into Document::nodes and are valid only as long as the Document lives.
  // That is why a ViewTemplate holds a shared pointer to the Document beside its Node.
  std::vector<const Node*> children;  // subviews and prototypes, in order
  std::vector<Constraint> constraints;
  std::vector<Outlet> outlets;
  std::vector<Action> actions;
  NSString reuseIdentifier;
  // Scenes.
  NSString storyboardIdentifier;
  // Null for a scene without a view; the scene object then gets a null template.
  const Node* view = nullptr;
  std::vector<Relationship> relationships;
};

struct Document {
  std::string name;
  // Appending to the end of a deque leaves references to earlier elements valid. The parser
  // depends on this, because it holds a Node& while it parses the children and adds their nodes. A
  // vector would move its elements as it grows and leave those references, and the child pointers,
  // dangling.
  std::deque<Node> nodes;  // stable addresses
  std::vector<const Node*> scenes;
  std::string initialScene;

  const Node* scene(std::string_view id) const {
    // A linear search in file order, so the first of two scenes with the same id is the one found.
    for (auto* s : scenes)
      if (s->id == id) return s;
    return nullptr;
  }
};

}  // namespace pw::storyboard

namespace pw {

namespace {

using storyboard::Document;
using storyboard::Node;

// A function-local static is created on first use, so a problem can be reported even while other
// static objects are still being set up. It starts empty, which sends problems to the console.
StoryboardProblemHandler& problemHandler() {
  static StoryboardProblemHandler h;
  return h;
}

// A line of 0 means the position is not known and adds nothing to the message.
std::string at(int line) { return line > 0 ? " (line " + std::to_string(line) + ")" : std::string(); }

// ---- parsing ---------------------------------------------------------------------------

std::string attr(xmlNode* n, const char* name) {
  // xmlGetProp returns a new copy that must be released with xmlFree, hence the copy into a
  // std::string first. A missing attribute and an empty one both come back as an empty string;
  // callers that must tell them apart ask hasAttr.
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
  if (!v) return {};
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

bool hasAttr(xmlNode* n, const char* name) { return xmlHasProp(n, reinterpret_cast<const xmlChar*>(name)) != nullptr; }

std::string nameOf(xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

// Accepts a string only when strtod used all of it: "12.5" gives 12.5, while "12pt" stops at the
// "p" and gives nullopt. The empty string is refused first, because strtod would consume nothing
// and the end check would pass.
std::optional<double> parseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  return d;
}

std::optional<bool> parseBool(const std::string& s) {
  if (s == "YES" || s == "true") return true;
  if (s == "NO" || s == "false") return false;
  return std::nullopt;
}

// Splits on white space and requires exactly `count` numbers, so "0 0 320 44" passes for 4 and "0
// 0 320" does not. Callers that join several attributes with spaces rely on this: a missing
// attribute adds no word, and the count comes out short.
std::optional<std::vector<double>> parseNumbers(const std::string& s, std::size_t count) {
  std::istringstream in(s);
  std::vector<double> out;
  std::string word;
  while (in >> word) {
    auto d = parseNumber(word);
    if (!d) return std::nullopt;
    out.push_back(*d);
  }
  if (out.size() != count) return std::nullopt;
  return out;
}

// Maps a property key to its value names and their numbers. The numbers must equal those of the
// enums the keys are set with: `axis` and `distribution`, for example, follow
// UILayoutConstraintAxis and UIStackViewDistribution. A value added to such an enum can be used in
// storyboards only after it is added here.
const std::map<std::string, std::map<std::string, NSInteger>>& enumNames() {
  static const std::map<std::string, std::map<std::string, NSInteger>> names = [] {
    std::map<std::string, std::map<std::string, NSInteger>> m;
    m["textAlignment"] = {{"left", 0}, {"center", 1}, {"right", 2}, {"justified", 3}, {"natural", 4}};
    m["contentMode"] = {{"scaleToFill", 0}, {"scaleAspectFit", 1}, {"scaleAspectFill", 2},
                        {"redraw", 3},      {"center", 4},         {"top", 5},
                        {"bottom", 6},      {"left", 7},           {"right", 8},
                        {"topLeft", 9},     {"topRight", 10},      {"bottomLeft", 11},
                        {"bottomRight", 12}};
    m["axis"] = {{"horizontal", 0}, {"vertical", 1}};
    m["distribution"] = {{"fill", 0}, {"fillEqually", 1}};
    m["borderStyle"] = {{"none", 0}, {"line", 1}, {"bezel", 2}, {"roundedRect", 3}};
    return m;
  }();
  return names;
}

std::optional<NSLayoutAttribute> layoutAttribute(const std::string& s) {
  static const std::pair<const char*, NSLayoutAttribute> names[] = {
      {"left", NSLayoutAttribute::left},       {"right", NSLayoutAttribute::right},
      {"top", NSLayoutAttribute::top},         {"bottom", NSLayoutAttribute::bottom},
      {"leading", NSLayoutAttribute::leading}, {"trailing", NSLayoutAttribute::trailing},
      {"width", NSLayoutAttribute::width},     {"height", NSLayoutAttribute::height},
      {"centerX", NSLayoutAttribute::centerX}, {"centerY", NSLayoutAttribute::centerY},
  };
  for (auto& [n, a] : names)
    if (s == n) return a;
  return std::nullopt;
}

// Combines the named flags with OR, so "flexibleWidth flexibleHeight" sets both bits. One unknown
// word rejects the whole mask, and an empty string is a valid mask of 0.
std::optional<UIViewAutoresizing> autoresizingMask(const std::string& s) {
  static const std::pair<const char*, UIViewAutoresizing> names[] = {
      {"flexibleLeftMargin", UIViewAutoresizingFlexibleLeftMargin},
      {"flexibleWidth", UIViewAutoresizingFlexibleWidth},
      {"flexibleRightMargin", UIViewAutoresizingFlexibleRightMargin},
      {"flexibleTopMargin", UIViewAutoresizingFlexibleTopMargin},
      {"flexibleHeight", UIViewAutoresizingFlexibleHeight},
      {"flexibleBottomMargin", UIViewAutoresizingFlexibleBottomMargin},
  };
  UIViewAutoresizing mask = 0;
  std::istringstream in(s);
  std::string word;
  while (in >> word) {
    bool found = false;
    for (auto& [n, m] : names)
      if (word == n) {
        mask |= m;
        found = true;
      }
    if (!found) return std::nullopt;
  }
  return mask;
}

// Takes exactly one state name; a combination such as "selected highlighted" is not recognised.
std::optional<UIControlState> controlState(const std::string& s) {
  if (s == "normal") return UIControlStateNormal;
  if (s == "highlighted") return UIControlStateHighlighted;
  if (s == "selected") return UIControlStateSelected;
  if (s == "disabled") return UIControlStateDisabled;
  return std::nullopt;
}

std::optional<UIColor> namedColor(const std::string& s) {
  // The table holds functions rather than colours, so only the colour that was asked for is
  // created.
  static const std::pair<const char*, UIColor (*)()> names[] = {
      {"black", &UIColor::blackColor},   {"darkGray", &UIColor::darkGrayColor},
      {"gray", &UIColor::grayColor},     {"lightGray", &UIColor::lightGrayColor},
      {"white", &UIColor::whiteColor},   {"clear", &UIColor::clearColor},
      {"red", &UIColor::redColor},       {"green", &UIColor::greenColor},
      {"blue", &UIColor::blueColor},     {"cyan", &UIColor::cyanColor},
      {"yellow", &UIColor::yellowColor}, {"magenta", &UIColor::magentaColor},
      {"orange", &UIColor::orangeColor}, {"purple", &UIColor::purpleColor},
      {"brown", &UIColor::brownColor},
  };
  for (auto& [n, f] : names)
    if (s == n) return f();
  return std::nullopt;
}

// Fills a Document from the XML tree. Only a wrong root element makes parse fail. Anything else is
// noted in problems_ and replaced by a default or left out, so that one pass can report all the
// mistakes of a file at once.
class Parser {
 public:
  explicit Parser(Document& doc) : doc_(doc) {}

  bool parse(xmlDoc* xml, std::string* error) {
    xmlNode* root = xmlDocGetRootElement(xml);
    if (!root || nameOf(root) != "storyboard") return fail(error, "the root element is not <storyboard>");
    doc_.initialScene = attr(root, "initialScene");
    for (xmlNode* c = root->children; c; c = c->next) {
      // libxml2 also keeps the white space and comments between elements as nodes; this check
      // skips them, here and in the other child loops.
      if (c->type != XML_ELEMENT_NODE) continue;
      if (nameOf(c) != "scene") {
        problem("unexpected <" + nameOf(c) + ">", line(c));
        continue;
      }
      doc_.scenes.push_back(scene(c));
    }
    // The ids are checked once all scenes are read, since the initial scene named on the root
    // element may come anywhere below it. insert().second is false when the value was already in
    // the set, which is how the second of two equal ids is noticed.
    std::set<std::string> ids, identifiers;
    for (auto* s : doc_.scenes) {
      if (s->id.empty())
        problem("a scene has no id", s->line);
      else if (!ids.insert(s->id).second)
        problem("two scenes have the id \"" + s->id + "\"", s->line);
      if (!s->storyboardIdentifier.empty() && !identifiers.insert(toUTF8(s->storyboardIdentifier)).second)
        problem("two scenes have the identifier \"" + toUTF8(s->storyboardIdentifier) + "\"", s->line);
    }
    if (!doc_.initialScene.empty() && !doc_.scene(doc_.initialScene))
      problem("the initial scene \"" + doc_.initialScene + "\" does not exist", line(root));
    // Reported together at the end, each with the document's name in front. They are not kept in
    // the Document, so validate() does not list them again.
    for (auto& p : problems_) reportStoryboardProblem(doc_.name + ": " + p);
    return true;
  }

 private:
  static int line(xmlNode* n) { return static_cast<int>(xmlGetLineNo(n)); }
  void problem(const std::string& text, int ln) { problems_.push_back(text + at(ln)); }
  static bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
  }

  // Adds the node to the Document at once and returns a reference that stays good while nested
  // elements add theirs. Parents therefore come before their children in `nodes`.
  Node& newNode(Node::Kind kind, xmlNode* x) {
    doc_.nodes.emplace_back();
    Node& n = doc_.nodes.back();
    n.kind = kind;
    n.line = line(x);
    n.id = attr(x, "id");
    return n;
  }

  const Node* scene(xmlNode* x) {
    Node& s = newNode(Node::Kind::scene, x);
    s.className = attr(x, "class");
    if (s.className.empty()) problem("scene \"" + s.id + "\" has no class", s.line);
    s.storyboardIdentifier = fromUTF8(attr(x, "storyboardIdentifier"));
    for (xmlNode* c = x->children; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      std::string n = nameOf(c);
      if (n == "view") {
        // The first view wins. A second one is reported but not parsed, so mistakes inside it do
        // not show up.
        if (s.view)
          problem("scene \"" + s.id + "\" has two views", line(c));
        else
          s.view = view(c, Node::Kind::view);
      } else if (n == "outlet") {
        s.outlets.push_back(outlet(c));
      } else if (n == "relationship") {
        s.relationships.push_back({attr(c, "kind"), attr(c, "destination"), line(c)});
        if (s.relationships.back().kind.empty() || s.relationships.back().destination.empty())
          problem("a relationship needs a kind and a destination", line(c));
      } else {
        problem("unexpected <" + n + "> in a scene", line(c));
      }
    }
    return &s;
  }

  storyboard::Outlet outlet(xmlNode* c) {
    storyboard::Outlet o{attr(c, "property"), attr(c, "destination"), line(c)};
    if (o.property.empty() || o.destination.empty()) problem("an outlet needs a property and a destination", o.line);
    return o;
  }

  // Reads a typed value element (<bool>, <number>, <string>, <color>, ...)
  // into a property; false when the element is not one of them.
  bool value(xmlNode* c, storyboard::Property& p, const std::string& type) {
    // The caller must set p.key before this call, because enum values are looked up by it. A bad
    // value still returns true: it is reported, and a default such as NO, 0 or an empty rectangle
    // goes into the property. Only an unknown type returns false, which lets the caller word that
    // message.
    const int ln = line(c);
    if (type == "bool" || type == "boolean") {
      auto b = parseBool(attr(c, "value"));
      if (!b) problem("\"" + attr(c, "value") + "\" is not YES or NO", ln);
      p.value = b.value_or(false);
    } else if (type == "number" || type == "real" || type == "integer") {
      auto d = parseNumber(attr(c, "value"));
      if (!d) problem("\"" + attr(c, "value") + "\" is not a number", ln);
      double v = d.value_or(0);
      // Whole numbers written without a point are stored as integers, all others as doubles: "3"
      // becomes the integer 3, "3.0" and "0.5" stay doubles.
      if (v == static_cast<double>(static_cast<NSInteger>(v)) && attr(c, "value").find('.') == std::string::npos)
        p.value = static_cast<NSInteger>(v);
      else
        p.value = v;
    } else if (type == "string") {
      // A string may stand in a value attribute or be the element's text. The attribute wins when
      // present, even if it is empty.
      p.value = fromUTF8(hasAttr(c, "value") ? attr(c, "value") : text(c));
    } else if (type == "nil") {
      p.value = KeyValue();
    } else if (type == "enum") {
      auto& names = enumNames();
      auto k = names.find(p.key);
      std::string v = attr(c, "value");
      // Fails both for a key that has no named values and for a name the key does not know. After
      // the report the property gets 0.
      if (k == names.end() || !k->second.count(v)) {
        problem("\"" + v + "\" is not a value of " + p.key, ln);
        p.value = NSInteger{0};
      } else {
        p.value = k->second.at(v);
      }
    } else if (type == "color") {
      auto col = color(c);
      if (col) p.value = KeyValue::of(*col);
    } else if (type == "font") {
      p.value = KeyValue::of(font(c));
    } else if (type == "rect") {
      auto v = parseNumbers(attr(c, "x") + " " + attr(c, "y") + " " + attr(c, "width") + " " + attr(c, "height"), 4);
      if (!v) problem("a rect needs x, y, width and height", ln);
      auto n = v.value_or(std::vector<double>(4, 0));
      p.value = KeyValue::of(CGRect{{n[0], n[1]}, {n[2], n[3]}});
    } else if (type == "size") {
      auto v = parseNumbers(attr(c, "width") + " " + attr(c, "height"), 2);
      if (!v) problem("a size needs width and height", ln);
      auto n = v.value_or(std::vector<double>(2, 0));
      p.value = KeyValue::of(CGSize{n[0], n[1]});
    } else if (type == "point") {
      auto v = parseNumbers(attr(c, "x") + " " + attr(c, "y"), 2);
      if (!v) problem("a point needs x and y", ln);
      auto n = v.value_or(std::vector<double>(2, 0));
      p.value = KeyValue::of(CGPoint{n[0], n[1]});
    } else if (type == "image") {
      // Keeps the name only, and `value` stays empty until the Builder loads the image.
      p.imageName = fromUTF8(attr(c, "name"));
    } else {
      return false;
    }
    return true;
  }

  static std::string text(xmlNode* c) {
    xmlChar* t = xmlNodeGetContent(c);
    if (!t) return {};
    std::string s(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return s;
  }

  std::optional<UIColor> color(xmlNode* c) {
    const int ln = line(c);
    // The forms are tried in the order system, name, white, then red, green and blue, and the
    // first one present decides. With system="..." and red="1" together, red is ignored. If the
    // deciding form holds a bad name, the result is empty and the later forms are not tried.
    if (hasAttr(c, "system")) {
      auto col = UIColor::colorWithSystemName(attr(c, "system"));
      if (!col) problem("\"" + attr(c, "system") + "\" is not a system colour", ln);
      return col;
    }
    if (hasAttr(c, "name")) {
      auto col = namedColor(attr(c, "name"));
      if (!col) problem("\"" + attr(c, "name") + "\" is not a colour name", ln);
      return col;
    }
    // Alpha counts only for the white and the red, green, blue forms. When it is missing or not a
    // number it becomes 1, without a report.
    double alpha = parseNumber(attr(c, "alpha")).value_or(1);
    if (hasAttr(c, "white")) {
      auto w = parseNumber(attr(c, "white"));
      if (!w) problem("a grey colour needs a white component", ln);
      return UIColor::colorWithWhite(w.value_or(0), alpha);
    }
    // Leaving out blue joins to two words instead of three, so parseNumbers gives nullopt and the
    // colour is reported.
    auto rgb = parseNumbers(attr(c, "red") + " " + attr(c, "green") + " " + attr(c, "blue"), 3);
    if (!rgb) {
      problem("a colour needs red, green and blue, white, a name or a system name", ln);
      return std::nullopt;
    }
    return UIColor::colorWithRed((*rgb)[0], (*rgb)[1], (*rgb)[2], alpha);
  }

  UIFont font(xmlNode* c) {
    const int ln = line(c);
    auto size = parseNumber(attr(c, "size"));
    if (!size) problem("a font needs a size", ln);
    // The result is always a usable font: a bad size becomes 17 points, and an unknown name or
    // style becomes the regular system font in the requested size.
    CGFloat pt = size.value_or(17);
    if (hasAttr(c, "name")) {
      if (auto f = UIFont::fontWithName(fromUTF8(attr(c, "name")), pt)) return *f;
      problem("there is no font \"" + attr(c, "name") + "\"", ln);
      return UIFont::systemFontOfSize(pt);
    }
    std::string style = attr(c, "system");
    if (style == "bold") return UIFont::boldSystemFontOfSize(pt);
    if (style == "italic") return UIFont::italicSystemFontOfSize(pt);
    if (!style.empty() && style != "regular") problem("\"" + style + "\" is not a system font style", ln);
    return UIFont::systemFontOfSize(pt);
  }

  // Shorthand attributes of a view element and the types of their values.
  bool shorthand(const std::string& name, xmlNode* x, Node& n) {
    // An attribute is accepted on a view element only if it is listed here, and the type chosen
    // decides which branch of value() reads it. An "enum" entry also needs its names in enumNames.
    // Whether the view's class really has the key is not checked until the Builder sets it or the
    // Checker looks.
    static const std::map<std::string, std::string> types = {
        {"tag", "number"},
        {"alpha", "number"},
        {"hidden", "bool"},
        {"userInteractionEnabled", "bool"},
        {"clipsToBounds", "bool"},
        {"enabled", "bool"},
        {"selected", "bool"},
        {"text", "string"},
        {"placeholder", "string"},
        {"title", "string"},
        {"numberOfLines", "number"},
        {"image", "image"},
        {"textAlignment", "enum"},
        {"contentMode", "enum"},
        {"axis", "enum"},
        {"spacing", "number"},
        {"distribution", "enum"},
        {"minimumValue", "number"},
        {"maximumValue", "number"},
        {"value", "number"},
    };
    auto t = types.find(name);
    if (t == types.end()) return false;
    storyboard::Property p;
    p.key = name;
    p.line = n.line;
    std::string raw = attr(x, name.c_str());
    // Reuse the element reader: a temporary element holding value= / name=.
    xmlNode* tmp = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("v"));
    // value() reads an image from `name` and the other types used here from `value`, so the text
    // has to be stored under the matching attribute. tag="3", for instance, is read as if it were
    // an element with value="3".
    xmlSetProp(tmp, reinterpret_cast<const xmlChar*>(t->second == "image" ? "name" : "value"),
               reinterpret_cast<const xmlChar*>(raw.c_str()));
    value(tmp, p, t->second);
    // The temporary element belongs to no document, so freeing the document later would not free
    // it.
    xmlFreeNode(tmp);
    n.properties.push_back(std::move(p));
    return true;
  }

  const Node* view(xmlNode* x, Node::Kind kind) {
    // The reference must survive the recursive calls below, which add further nodes to the same
    // deque.
    Node& n = newNode(kind, x);
    n.className = attr(x, "class");
    // The class may be left out: a plain view becomes a UIView and a prototype a UITableViewCell.
    if (n.className.empty()) n.className = kind == Node::Kind::prototype ? "UITableViewCell" : "UIView";
    // Attributes are read in the order they are written, and the Builder sets the properties in
    // that same order. This matters for keys that affect each other, such as a slider's
    // maximumValue and value, since the value is clamped to the limits in force when it is set.
    for (xmlAttr* a = x->properties; a; a = a->next) {
      std::string an = reinterpret_cast<const char*>(a->name);
      if (an == "id" || an == "class") continue;
      if (an == "frame") {
        auto v = parseNumbers(attr(x, "frame"), 4);
        if (!v)
          problem("a frame is \"x y width height\"", n.line);
        else
          n.frame = CGRect{{(*v)[0], (*v)[1]}, {(*v)[2], (*v)[3]}};
      } else if (an == "autoresizing") {
        n.autoresizing = autoresizingMask(attr(x, "autoresizing"));
        if (!n.autoresizing) problem("\"" + attr(x, "autoresizing") + "\" is not an autoresizing mask", n.line);
      } else if (an == "reuseIdentifier" && kind == Node::Kind::prototype) {
        n.reuseIdentifier = fromUTF8(attr(x, "reuseIdentifier"));
      } else if (!shorthand(an, x, n)) {
        problem("unknown attribute \"" + an + "\" on <" + nameOf(x) + ">", n.line);
      }
    }
    if (kind == Node::Kind::prototype && n.reuseIdentifier.empty())
      problem("a prototype needs a reuseIdentifier", n.line);
    // Runtime attributes are held back and appended after everything else. If one has the same key
    // as a normal property, it is set later and so decides the final value.
    std::vector<storyboard::Property> runtime;
    for (xmlNode* c = x->children; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      std::string cn = nameOf(c);
      const int ln = line(c);
      if (cn == "view") {
        n.children.push_back(view(c, Node::Kind::view));
      } else if (cn == "prototype") {
        n.children.push_back(view(c, Node::Kind::prototype));
      } else if (cn == "outlet") {
        n.outlets.push_back(outlet(c));
      } else if (cn == "action") {
        // controlEventNamed takes the event's name, and a result of 0 is treated as unknown. The
        // action is stored even then.
        storyboard::Action a{attr(c, "selector"), controlEventNamed(attr(c, "event")), attr(c, "destination"), ln};
        if (a.selector.empty()) problem("an action needs a selector", ln);
        if (a.events == 0) problem("\"" + attr(c, "event") + "\" is not a control event", ln);
        n.actions.push_back(std::move(a));
      } else if (cn == "constraint") {
        n.constraints.push_back(constraint(c));
      } else if (cn == "state") {
        storyboard::ButtonState s;
        s.line = ln;
        auto st = controlState(attr(c, "key"));
        if (!st) problem("\"" + attr(c, "key") + "\" is not a control state", ln);
        // An unknown state is reported and then treated as normal, so its title, image and colour
        // would apply to the normal state.
        s.state = st.value_or(UIControlStateNormal);
        if (hasAttr(c, "title")) s.title = fromUTF8(attr(c, "title"));
        if (hasAttr(c, "image")) s.imageName = fromUTF8(attr(c, "image"));
        // Only a <color key="titleColor"> counts inside a state; other child elements are passed
        // over without a report.
        for (xmlNode* cc = c->children; cc; cc = cc->next)
          if (cc->type == XML_ELEMENT_NODE && nameOf(cc) == "color" && attr(cc, "key") == "titleColor")
            s.titleColor = color(cc);
        n.states.push_back(std::move(s));
      } else if (cn == "attribute") {
        storyboard::Property p;
        p.key = attr(c, "keyPath");
        p.runtime = true;
        p.line = ln;
        if (p.key.empty()) problem("an attribute needs a keyPath", ln);
        if (!value(c, p, attr(c, "type"))) problem("\"" + attr(c, "type") + "\" is not an attribute type", ln);
        runtime.push_back(std::move(p));
      } else {
        storyboard::Property p;
        p.key = attr(c, "key");
        p.line = ln;
        // An element not handled above must be a typed value such as <string key="text">, with its
        // own name as the type. Anything else is reported and dropped.
        if (!value(c, p, cn)) {
          problem("unexpected <" + cn + "> in a view", ln);
          continue;
        }
        if (p.key.empty()) problem("<" + cn + "> needs a key", ln);
        n.properties.push_back(std::move(p));
      }
    }
    for (auto& p : runtime) n.properties.push_back(std::move(p));
    return &n;
  }

  storyboard::Constraint constraint(xmlNode* c) {
    storyboard::Constraint k;
    k.line = line(c);
    k.id = attr(c, "id");
    k.identifier = fromUTF8(attr(c, "identifier"));
    k.firstItem = attr(c, "firstItem");
    k.secondItem = attr(c, "secondItem");
    auto fa = layoutAttribute(attr(c, "firstAttribute"));
    if (!fa) problem("\"" + attr(c, "firstAttribute") + "\" is not a layout attribute", k.line);
    k.firstAttribute = fa.value_or(NSLayoutAttribute::notAnAttribute);
    // A second attribute matters only with a second item. For firstItem="a" firstAttribute="top"
    // secondItem="b" and no secondAttribute, the first is reused and top is tied to top. Without
    // secondItem a secondAttribute is ignored.
    if (!k.secondItem.empty()) {
      auto sa = hasAttr(c, "secondAttribute") ? layoutAttribute(attr(c, "secondAttribute")) : fa;
      if (!sa) problem("\"" + attr(c, "secondAttribute") + "\" is not a layout attribute", k.line);
      k.secondAttribute = sa.value_or(NSLayoutAttribute::notAnAttribute);
    }
    std::string rel = attr(c, "relation");
    // No relation at all means equal, the default of the struct, and an unknown one is reported
    // and also leaves equal.
    if (rel == "lessThanOrEqual")
      k.relation = NSLayoutRelation::lessThanOrEqual;
    else if (rel == "greaterThanOrEqual")
      k.relation = NSLayoutRelation::greaterThanOrEqual;
    else if (!rel.empty() && rel != "equal")
      problem("\"" + rel + "\" is not a relation", k.line);
    // A missing attribute quietly takes the fallback, a malformed one takes it with a report.
    // Nothing but a second item and attributes is needed for a plain alignment: multiplier 1,
    // constant 0, priority 1000.
    auto num = [&](const char* name, double fallback) {
      if (!hasAttr(c, name)) return fallback;
      auto d = parseNumber(attr(c, name));
      if (!d) problem(std::string(name) + " is not a number", k.line);
      return d.value_or(fallback);
    };
    k.multiplier = num("multiplier", 1);
    k.constant = num("constant", 0);
    k.priority = static_cast<float>(num("priority", 1000));
    return k;
  }

  Document& doc_;
  std::vector<std::string> problems_;
};

std::shared_ptr<const Document> parseDocument(const std::string& xmlText, const std::string& name, std::string* error) {
  // Storyboards are small; a bound keeps a broken file from eating memory.
  constexpr std::size_t kMaxSize = 16 * 1024 * 1024;
  // Checked before the size is cast to int for libxml2. The limit is 16,777,216 bytes, well within
  // an int.
  if (xmlText.size() > kMaxSize) {
    if (error) *error = "the file is too large";
    return nullptr;
  }
  // No network, no entity expansion, no DTD loading.
  xmlDoc* xml = xmlReadMemory(xmlText.data(), static_cast<int>(xmlText.size()), name.c_str(), nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!xml) {
    // libxml2 ends its messages with a line break, which is removed below so that the text fits
    // into a one-line report.
    const xmlError* e = xmlGetLastError();
    if (error) *error = e && e->message ? "malformed XML: " + std::string(e->message) : "malformed XML";
    if (error && !error->empty() && error->back() == '\n') error->pop_back();
    return nullptr;
  }
  auto doc = std::make_shared<Document>();
  doc->name = name;
  Parser parser(*doc);
  bool ok = parser.parse(xml, error);
  // The Document holds its own copies of every string, so the XML tree can go as soon as parsing
  // ends, whether it succeeded or not.
  xmlFreeDoc(xml);
  if (!ok) return nullptr;
  return doc;
}

// Returns nullopt only when the file cannot be opened. An empty file gives an empty string, which
// then fails as malformed XML.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string resourceDirectory() { return NSBundle::mainBundle().resourcePath(); }

// ---- building ----------------------------------------------------------------------

// Builds one template: objects by id, then constraints, then connections.
class Builder {
 public:
  Builder(const Document& doc, const std::string& ownerId, const Ref<NSObject>& owner)
      : doc_(doc), ownerId_(ownerId), owner_(owner) {
    // The owner goes in first under its scene id, so outlets and actions inside the tree can point
    // at the screen like at any view. Without an owner the id stays unknown, and connect() passes
    // over connections to it.
    if (owner_ && !ownerId_.empty()) ids_[ownerId_] = owner_;
  }

  // The order of the passes matters. Constraints may name views that come later in the file, so
  // all views must exist first. Constraints can have ids of their own and be the target of an
  // outlet, so they come before the connections. The outlet check then sees everything that was
  // connected.
  Ref<UIView> build(const Node* root, const Node* sceneNode) {
    Ref<UIView> view = buildView(root, true);
    // Without a root there is nothing to attach to, so the problems found so far are reported and
    // the caller gets null.
    if (!view) {
      for (auto& p : problems_) reportStoryboardProblem(doc_.name + ": " + p);
      return nullptr;
    }
    // built_ lists each view before its subviews, in file order, and the passes below go through
    // it in that order.
    for (auto& [node, v] : built_) addConstraints(node, v);
    if (sceneNode && owner_) connect(sceneNode->outlets, {}, owner_, sceneNode->line);
    for (auto& [node, v] : built_) {
      connect(node->outlets, node->actions, v, node->line);
    }
    // Every declared outlet of the owner and of each built object must be connected.
    if (sceneNode && owner_) checkOutlets(*owner_, sceneNode->outlets, "scene \"" + sceneNode->id + "\"");
    for (auto& [node, v] : built_) {
      if (node == root && root->kind == Node::Kind::prototype) {
        checkOutlets(*v, node->outlets, "prototype \"" + toUTF8(node->reuseIdentifier) + "\"");
      } else if (node->kind == Node::Kind::view) {
        checkOutlets(*v, node->outlets, "view" + (node->id.empty() ? std::string() : " \"" + node->id + "\""));
      }
    }
    for (auto& p : problems_) reportStoryboardProblem(doc_.name + ": " + p);
    // Called last, when outlets, actions and constraints are in place, so an override can use its
    // outlets. A parent is called before its subviews.
    for (auto& [node, v] : built_) v->awakeFromNib();
    return view;
  }

  std::vector<std::string> problems_;

 private:
  void problem(const std::string& text, int line) { problems_.push_back(text + at(line)); }

  // Creates one view and, by recursion, those below it. On failure the whole branch is missing:
  // the caller skips the null result and goes on with the next child, so one unknown class does
  // not stop the rest.
  Ref<UIView> buildView(const Node* node, bool isRoot) {
    Ref<NSObject> obj = ClassRegistry::shared().create(node->className);
    if (!obj) {
      problem("unknown class \"" + node->className + "\"", node->line);
      return nullptr;
    }
    auto view = std::dynamic_pointer_cast<UIView>(obj);
    if (!view) {
      problem("\"" + node->className + "\" is not a view", node->line);
      return nullptr;
    }
    if (node->kind == Node::Kind::prototype && !isRoot) {
      problem("a prototype is built by its list", node->line);
      return nullptr;
    }
    // Entered before the children are built. Nothing looks ids up until the later passes, so order
    // within the tree is no concern; if an id occurs twice, the later view replaces the earlier
    // one.
    if (!node->id.empty()) ids_[node->id] = view;
    built_.emplace_back(node, view);
    if (node->frame) view->setFrame(*node->frame);
    if (node->autoresizing) view->setAutoresizingMask(*node->autoresizing);
    for (const auto& p : node->properties) {
      KeyValue v = p.value;
      // Looked up at each build. When there is no such image the problem is reported and the key
      // is still set, to a null image.
      if (p.imageName) {
        auto image = UIImage::imageNamed(*p.imageName);
        if (!image) problem("there is no image \"" + toUTF8(*p.imageName) + "\"", p.line);
        v = KeyValue(image);
      }
      // Fails when the class lacks the key or the value does not suit it. The other properties are
      // still set.
      bool ok = p.runtime ? setValueForKeyPath(*view, p.key, v) : setValueForKey(*view, p.key, v);
      if (!ok) problem(node->className + " has no key \"" + p.key + "\" for this value", p.line);
    }
    if (!node->states.empty()) {
      auto button = std::dynamic_pointer_cast<UIButton>(view);
      // Reported once for the node; the loop below then stops at its first step because `button`
      // is null.
      if (!button) problem("states belong to buttons", node->line);
      for (const auto& s : node->states) {
        if (!button) break;
        if (s.title) button->setTitle(*s.title, s.state);
        if (s.titleColor) button->setTitleColor(*s.titleColor, s.state);
        if (s.imageName) {
          auto image = UIImage::imageNamed(*s.imageName);
          if (!image) problem("there is no image \"" + toUTF8(*s.imageName) + "\"", s.line);
          button->setImage(image, s.state);
        }
      }
    }
    for (const Node* child : node->children) {
      // A prototype is not built here. The view that holds it receives the recipe under the reuse
      // identifier and can make cells from it later, each with a Builder and an id table of its
      // own.
      if (child->kind == Node::Kind::prototype) {
        auto host = std::dynamic_pointer_cast<StoryboardPrototypeHost>(view);
        if (!host) {
          problem("\"" + node->className + "\" takes no cell prototypes", child->line);
          continue;
        }
        // The template shares ownership of the Document, because cells may be made long after this
        // Builder is gone. It carries the scene's id on, so that connections inside a cell can
        // reach the screen.
        auto tmpl = std::make_shared<ViewTemplate>(sharedDoc_, child, ownerId_);
        host->registerStoryboardPrototype(child->reuseIdentifier,
                                          std::make_shared<CellPrototype>(child->reuseIdentifier, tmpl, owner_));
        continue;
      }
      if (auto sub = buildView(child, false)) {
        // The children of a stack view are its arranged subviews.
        if (auto stack = std::dynamic_pointer_cast<UIStackView>(view))
          stack->addArrangedSubview(sub);
        else
          view->addSubview(sub);
      }
    }
    return view;
  }

  Ref<NSObject> lookup(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }

  void addConstraints(const Node* node, const Ref<UIView>& holder) {
    for (const auto& k : node->constraints) {
      // An empty first item means the view that holds the constraint. A named item has to be a
      // view: an id that belongs to the owner, or to anything else that is not a UIView, gives
      // null and is reported below.
      Ref<UIView> first = k.firstItem.empty() ? holder : std::dynamic_pointer_cast<UIView>(lookup(k.firstItem));
      Ref<UIView> second = k.secondItem.empty() ? nullptr : std::dynamic_pointer_cast<UIView>(lookup(k.secondItem));
      // A null second view is correct when none was named, and a problem only when one was.
      if (!first || (!k.secondItem.empty() && !second)) {
        problem("a constraint names a view that is not in this tree", k.line);
        continue;
      }
      auto c = NSLayoutConstraint::constraintWithItem(first, k.firstAttribute, k.relation, second, k.secondAttribute,
                                                      k.multiplier, k.constant);
      c->setIdentifier(k.identifier);
      c->setPriority(k.priority);
      holder->addConstraint(c);
      // Makes the constraint a possible outlet target under its own id.
      if (!k.id.empty()) ids_[k.id] = c;
    }
  }

  void connect(const std::vector<storyboard::Outlet>& outlets, const std::vector<storyboard::Action>& actions,
               const Ref<NSObject>& source, int) {
    for (const auto& o : outlets) {
      Ref<NSObject> dest = lookup(o.destination);
      // Either the id is the owner's and there is no owner, which is allowed, or it names nothing
      // in this tree.
      if (!dest) {
        if (o.destination == ownerId_) continue;  // a prototype built without its screen
        problem("outlet \"" + o.property + "\" points at \"" + o.destination + "\", which is not in this tree", o.line);
        continue;
      }
      const std::string cls = source->className();
      // Looked up by the class the object reports for itself, with the property name from the
      // file.
      const OutletInfo* info = ClassRegistry::shared().findOutlet(cls, o.property);
      if (!info) {
        problem(cls + " has no outlet \"" + o.property + "\"", o.line);
        continue;
      }
      if (!info->set(*source, dest))
        problem("outlet \"" + o.property + "\" of " + cls + " cannot hold a " + dest->className(), o.line);
      // Recorded even when set() refused the object, so a target of the wrong type is reported
      // once and not a second time as an unconnected outlet.
      connected_.insert({source.get(), o.property});
    }
    // Null for anything that is not a control. That is only a problem when there are actions; a
    // scene's owner is passed in with none.
    auto control = std::dynamic_pointer_cast<UIControl>(source);
    for (const auto& a : actions) {
      if (!control) {
        problem("actions belong to controls", a.line);
        // One report covers all the actions of this object.
        break;
      }
      // An action without a destination goes to the screen that owns the tree.
      std::string destId = a.destination.empty() ? ownerId_ : a.destination;
      Ref<NSObject> target = lookup(destId);
      if (!target) {
        if (destId == ownerId_) continue;  // a prototype built without its screen
        problem("action \"" + a.selector + "\" points at \"" + destId + "\", which is not in this tree", a.line);
        continue;
      }
      if (!target->respondsToSelector(a.selector))
        problem(target->className() + " has no action \"" + a.selector + "\"", a.line);
      control->addTarget(target, a.selector, a.events);
    }
  }

  void checkOutlets(NSObject& object, const std::vector<storyboard::Outlet>&, const std::string& where) {
    const std::string cls = object.className();
    // Goes by the class's declared outlets, not by those in the file, since an outlet the file
    // leaves out is exactly what is looked for. Optional ones are skipped.
    for (const OutletInfo* o : ClassRegistry::shared().allOutlets(cls)) {
      if (!o->required) continue;
      if (connected_.count({&object, o->name})) continue;
      problem(cls + " (" + where + "): outlet \"" + o->name + "\" is not connected", 0);
    }
  }

 public:
  // Must be set before build(): prototypes in the tree pass it on to their templates, and doc_ is
  // only a reference that keeps nothing alive.
  std::shared_ptr<const Document> sharedDoc_;

 private:
  const Document& doc_;
  std::string ownerId_;
  Ref<NSObject> owner_;
  std::map<std::string, Ref<NSObject>> ids_;
  std::vector<std::pair<const Node*, Ref<UIView>>> built_;
  // Pairs of object and outlet name. The object is part of the key because two views of one class
  // each need their own outlets connected.
  std::set<std::pair<const NSObject*, std::string>> connected_;
};

}  // namespace

// Returns the previous handler so that a caller can put it back afterwards. An empty handler
// brings back the console output.
StoryboardProblemHandler setStoryboardProblemHandler(StoryboardProblemHandler handler) {
  StoryboardProblemHandler old = std::move(problemHandler());
  problemHandler() = std::move(handler);
  return old;
}

void reportStoryboardProblem(const std::string& problem) {
  if (problemHandler())
    problemHandler()(problem);
  else
    consoleWrite("Storyboard: " + problem);
}

ViewTemplate::ViewTemplate(std::shared_ptr<const storyboard::Document> document, const storyboard::Node* root,
                           std::string ownerId)
    : document_(std::move(document)), root_(root), ownerId_(std::move(ownerId)) {}

const std::string& ViewTemplate::rootClassName() const { return root_->className; }

Ref<UIView> ViewTemplate::instantiate(const Ref<NSObject>& owner) const {
  // The scene is passed on only when this template is the scene's own root view. Building that
  // view is the moment to connect the screen's outlets; for a prototype the pointer stays null, so
  // making a cell does not touch or check them.
  const Node* sceneNode = nullptr;
  if (root_->kind == Node::Kind::view) sceneNode = document_->scene(ownerId_);
  Builder b(*document_, ownerId_, owner);
  b.sharedDoc_ = document_;
  return b.build(root_, sceneNode && sceneNode->view == root_ ? sceneNode : nullptr);
}

}  // namespace pw

// ---- UIStoryboard -----------------------------------------------------------------------

namespace {
// Parsed documents by path, kept until the process ends. A file that changes on disk after its
// first successful load is not read again.
std::map<std::string, std::shared_ptr<const pw::storyboard::Document>>& documentCache() {
  static std::map<std::string, std::shared_ptr<const pw::storyboard::Document>> cache;
  return cache;
}
}  // namespace

UIStoryboard::UIStoryboard(std::shared_ptr<const pw::storyboard::Document> document) : document_(std::move(document)) {}

Ref<UIStoryboard> UIStoryboard::storyboardWithPath(const std::string& path) {
  auto& cache = documentCache();
  // Each call gets a new UIStoryboard, but all of them for one path share the same parsed
  // Document.
  if (auto it = cache.find(path); it != cache.end()) return std::make_shared<UIStoryboard>(it->second);
  auto text = pw::readFile(path);
  if (!text) {
    pw::reportStoryboardProblem("cannot read " + path);
    return nullptr;
  }
  // Cuts "res/Main.storyboard" to "Main.storyboard" for the messages. Without a slash find_last_of
  // gives npos, npos + 1 wraps to 0, and the whole path is kept.
  std::string name = path.substr(path.find_last_of('/') + 1);
  std::string error;
  auto doc = pw::parseDocument(*text, name, &error);
  if (!doc) {
    pw::reportStoryboardProblem(name + ": " + error);
    return nullptr;
  }
  // Only successful loads are kept; after a failure the next call reads the file again.
  cache[path] = doc;
  return std::make_shared<UIStoryboard>(doc);
}

Ref<UIStoryboard> UIStoryboard::storyboardWithName(const NSString& name) {
  std::string n = pw::toUTF8(name);
  // The name becomes part of a path, so separators and the special names "." and ".." are refused.
  // "Main" leads to Main.storyboard directly in the resource directory.
  if (n.empty() || n.find('/') != std::string::npos || n.find('\\') != std::string::npos || n == "." || n == "..") {
    pw::reportStoryboardProblem("\"" + n + "\" is not a storyboard name");
    return nullptr;
  }
  return storyboardWithPath(pw::resourceDirectory() + "/" + n + ".storyboard");
}

// Does not use the cache. A fatal error goes to `error` and not to the problem handler, while
// smaller problems found in the text are still reported under the name "storyboard".
Ref<UIStoryboard> UIStoryboard::storyboardWithXML(const std::string& xml, std::string* error) {
  std::string e;
  auto doc = pw::parseDocument(xml, "storyboard", &e);
  if (!doc) {
    if (error) *error = e;
    return nullptr;
  }
  return std::make_shared<UIStoryboard>(doc);
}

Ref<NSObject> UIStoryboard::instantiateScene(const std::string& sceneId, int depth) {
  using pw::storyboard::Node;
  const Node* scene = document_->scene(sceneId);
  if (!scene) {
    pw::reportStoryboardProblem(document_->name + ": there is no scene \"" + sceneId + "\"");
    return nullptr;
  }
  // The scene asked for has depth 0 and each relationship adds 1. A scene that names itself is
  // thus created 17 times, at depths 0 to 16, before the next step is refused. A chain without a
  // circle is held to the same limit.
  if (depth > 16) {
    pw::reportStoryboardProblem(document_->name + ": relationships of \"" + sceneId + "\" go round in a circle");
    return nullptr;
  }
  Ref<NSObject> obj = pw::ClassRegistry::shared().create(scene->className);
  if (!obj) {
    pw::reportStoryboardProblem(document_->name + ": unknown class \"" + scene->className + "\"" + pw::at(scene->line));
    return nullptr;
  }
  auto asScene = std::dynamic_pointer_cast<pw::StoryboardScene>(obj);
  if (!asScene) {
    pw::reportStoryboardProblem(document_->name + ": \"" + scene->className + "\" is not a screen" +
                                pw::at(scene->line));
    return nullptr;
  }
  std::shared_ptr<const pw::ViewTemplate> tmpl;
  // Only the recipe is made here; no view is created until the template is instantiated. It shares
  // the Document, so it can outlive this storyboard object.
  if (scene->view) tmpl = std::make_shared<pw::ViewTemplate>(document_, scene->view, scene->id);
  // The scene learns its storyboard, identifier and template before any child is added, so
  // addStoryboardChild can rely on them.
  asScene->storyboardDidInstantiate(ref<UIStoryboard>(), scene->storyboardIdentifier, tmpl);
  for (const auto& r : scene->relationships) {
    // A child that cannot be created has already been reported, and the scene simply goes without
    // it.
    if (auto child = instantiateScene(r.destination, depth + 1)) asScene->addStoryboardChild(r.kind, child);
  }
  // Comes after the children were added, and each child has had its own call by then: inner scenes
  // wake before outer ones.
  obj->awakeFromNib();
  return obj;
}

Ref<NSObject> UIStoryboard::instantiateViewControllerWithIdentifier(const NSString& identifier) {
  // Scenes without an identifier store an empty one, so an empty argument would otherwise match
  // the first of them. An unknown identifier gives null without a report.
  if (identifier.empty()) return nullptr;
  for (auto* s : document_->scenes)
    if (s->storyboardIdentifier == identifier) return instantiateScene(s->id, 0);
  return nullptr;
}

Ref<NSObject> UIStoryboard::instantiateInitialViewController() {
  // No initial scene is a valid state and gives a silent null; one that is named but missing is
  // reported by instantiateScene.
  if (document_->initialScene.empty()) return nullptr;
  return instantiateScene(document_->initialScene, 0);
}

std::vector<NSString> UIStoryboard::identifiers() const {
  std::vector<NSString> out;
  for (auto* s : document_->scenes)
    if (!s->storyboardIdentifier.empty()) out.push_back(s->storyboardIdentifier);
  return out;
}

namespace {

// The static checks: like building, without creating anything.
class Checker {
 public:
  explicit Checker(const pw::storyboard::Document& doc) : doc_(doc) {}

  std::vector<std::string> run() {
    for (auto* s : doc_.scenes) scene(*s);
    // Moves the list out, so a Checker is meant for a single run.
    return std::move(problems_);
  }

 private:
  using Node = pw::storyboard::Node;
  void problem(const std::string& text, int line) { problems_.push_back(text + pw::at(line)); }

  void scene(const Node& s) {
    const auto& reg = pw::ClassRegistry::shared();
    if (!reg.find(s.className)) problem("unknown class \"" + s.className + "\"", s.line);
    // Only the existence of the destination is checked; the relationships are not followed, so a
    // circle does not trouble this pass.
    for (const auto& r : s.relationships)
      if (!doc_.scene(r.destination)) problem("there is no scene \"" + r.destination + "\"", r.line);
    if (!s.view) {
      // A scene's outlets are connected while its view is built. Without a view that never
      // happens.
      if (!s.outlets.empty()) problem("scene \"" + s.id + "\" has outlets but no view", s.line);
      return;
    }
    // Stands in for the Builder's id table, with class names in place of objects. It is complete
    // before tree() starts, so a connection may point at a view further down the file.
    std::map<std::string, std::string> classes;  // id -> class
    classes[s.id] = s.className;
    collect(*s.view, classes);
    tree(*s.view, classes, s.id);
    checkConnections(s.className, s.outlets, {}, classes, s.id, "scene \"" + s.id + "\"", s.line);
  }

  void collect(const Node& n, std::map<std::string, std::string>& classes) {
    if (!n.id.empty()) classes[n.id] = n.className;
    for (const auto& k : n.constraints)
      if (!k.id.empty()) classes[k.id] = "NSLayoutConstraint";
    for (const Node* c : n.children)
      if (c->kind == Node::Kind::view) collect(*c, classes);
  }

  void tree(const Node& n, const std::map<std::string, std::string>& classes, const std::string& ownerId) {
    const auto& reg = pw::ClassRegistry::shared();
    if (!reg.find(n.className))
      problem("unknown class \"" + n.className + "\"", n.line);
    else if (!reg.isSubclass(n.className, "UIView"))
      problem("\"" + n.className + "\" is not a view", n.line);
    for (const auto& p : n.properties) {
      // Only the first part of a path can be checked against the class: "layer.cornerRadius" is
      // looked up as "layer". A key without a dot is used whole, as find gives npos.
      std::string first = p.key.substr(0, p.key.find('.'));
      if (!reg.findKey(n.className, first)) problem(n.className + " has no key \"" + first + "\"", p.line);
    }
    for (const auto& k : n.constraints) {
      if ((!k.firstItem.empty() && !classes.count(k.firstItem)) ||
          (!k.secondItem.empty() && !classes.count(k.secondItem)))
        problem("a constraint names a view that is not in this tree", k.line);
    }
    std::string where = n.kind == Node::Kind::prototype ? "prototype \"" + pw::toUTF8(n.reuseIdentifier) + "\""
                                                        : "view" + (n.id.empty() ? std::string() : " \"" + n.id + "\"");
    checkConnections(n.className, n.outlets, n.actions, classes, ownerId, where, n.line);
    for (const Node* c : n.children) {
      if (c->kind == Node::Kind::view) {
        tree(*c, classes, ownerId);
      } else {
        // A prototype has its own ids, plus the screen.
        std::map<std::string, std::string> own;
        // The owner's id is in every map passed down: scene() enters it and this line copies it,
        // so at() finds it for nested prototypes as well.
        own[ownerId] = classes.at(ownerId);
        collect(*c, own);
        own[c->id] = c->className;
        tree(*c, own, ownerId);
      }
    }
  }

  void checkConnections(const std::string& cls, const std::vector<pw::storyboard::Outlet>& outlets,
                        const std::vector<pw::storyboard::Action>& actions,
                        const std::map<std::string, std::string>& classes, const std::string& ownerId,
                        const std::string& where, int line) {
    const auto& reg = pw::ClassRegistry::shared();
    // The caller has already reported the unknown class; going on would only add a complaint for
    // each of its outlets.
    if (!reg.find(cls)) return;
    std::set<std::string> connected;
    for (const auto& o : outlets) {
      // Noted before the checks, so an outlet with a bad destination is reported for that alone
      // and not as unconnected too.
      connected.insert(o.property);
      if (!reg.findOutlet(cls, o.property)) problem(cls + " has no outlet \"" + o.property + "\"", o.line);
      if (!classes.count(o.destination))
        problem("outlet \"" + o.property + "\" points at \"" + o.destination + "\", which is not in this tree", o.line);
    }
    for (const auto& a : actions) {
      auto it = classes.find(a.destination.empty() ? ownerId : a.destination);
      if (it == classes.end()) {
        problem("action \"" + a.selector + "\" has no target in this tree", a.line);
        continue;
      }
      // A target may offer the selector either as a registered action or as a registered method;
      // one of the two is enough.
      if (!reg.findAction(it->second, a.selector) && !reg.findMethod(it->second, a.selector))
        problem(it->second + " has no action \"" + a.selector + "\"", a.line);
    }
    for (const pw::OutletInfo* o : reg.allOutlets(cls))
      if (o->required && !connected.count(o->name))
        problem(cls + " (" + where + "): outlet \"" + o->name + "\" is not connected", line);
  }

  const pw::storyboard::Document& doc_;
  std::vector<std::string> problems_;
};

}  // namespace

// Covers what can be told from the document and the registered classes. Whether images exist or
// values suit their keys shows only when a tree is built.
std::vector<std::string> UIStoryboard::validate() const { return Checker(*document_).run(); }

PW_REGISTER_CLASS(UIStoryboard, NSObject, c) {}
