/*
 * Finds classes, outlets, actions and properties by string name at run time and applies them to
 * live objects. Registrations fill one shared table; a name-based call finds the object's class
 * there, walks the superclass names upward to the nearest entry that matches, and runs the
 * function stored in it. Key paths repeat that lookup for each dotted component. Lookups return
 * pointers into the table's maps, which stay valid while further classes are added because
 * std::map does not move its nodes.
 */
#include "platform/Foundation/NSObject.h"

#include <cxxabi.h>
#include <cstdio>
#include <cstdlib>

namespace pw {

// ---- KeyValue ------------------------------------------------------------------

std::optional<double> KeyValue::number() const {
  if (auto d = get<double>()) return *d;
  if (auto i = get<NSInteger>()) return static_cast<double>(*i);
  if (auto b = get<bool>()) return *b ? 1.0 : 0.0;
  return std::nullopt;
}

std::optional<NSInteger> KeyValue::integer() const {
  if (auto i = get<NSInteger>()) return *i;
  if (auto b = get<bool>()) return *b ? 1 : 0;
  if (auto d = get<double>()) {
    if (*d == static_cast<double>(static_cast<NSInteger>(*d))) return static_cast<NSInteger>(*d);
  }
  return std::nullopt;
}

std::optional<bool> KeyValue::boolean() const {
  if (auto b = get<bool>()) return *b;
  // Here 0.5 reads as true and 0.0 as false; a string or an object is not a number and gives
  // nullopt.
  if (auto n = number()) return *n != 0;
  return std::nullopt;
}

Ref<NSObject> KeyValue::object() const {
  if (auto o = get<Ref<NSObject>>()) return *o;
  return nullptr;
}

namespace detail {
Ref<NSObject> objectFromKeyValue(const KeyValue& v) { return v.object(); }
}  // namespace detail

// ---- registry ----------------------------------------------------------------

ClassRegistry& ClassRegistry::shared() {
  // Built on first use, so registrations run by static initialisers work whichever source file
  // starts first, and never deleted, so static destructors can still reach it. NSObject is entered
  // by hand with an empty superName, which is what ends every complete superclass chain.
  static ClassRegistry* registry = [] {
    auto* r = new ClassRegistry;
    ClassInfo& root = r->entry("NSObject");
    root.type = typeid(NSObject);
    root.hasType = true;
    root.factory = [] { return std::make_shared<NSObject>(); };
    root.isInstance = [](const NSObject&) { return true; };
    r->byType_[typeid(NSObject)] = "NSObject";
    return r;
  }();
  return *registry;
}

// An extension may run before the class itself is registered. It then gets an entry holding only
// the name, and registerClass later fills in the rest of that same entry without losing the names
// already added.
ClassInfo& ClassRegistry::entry(const std::string& name) {
  auto it = classes_.find(name);
  if (it == classes_.end()) {
    it = classes_.emplace(name, ClassInfo{}).first;
    it->second.name = name;
  }
  return it->second;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

Ref<NSObject> ClassRegistry::create(std::string_view name) const {
  const ClassInfo* c = find(name);
  // The factory is also empty for an entry that only an extension has created so far.
  if (!c || !c->factory) return nullptr;
  return c->factory();
}

bool ClassRegistry::isSubclass(std::string_view name, std::string_view base) const {
  // The chain is short; a bound guards against a cycle from a bad registration.
  std::string current(name);
  for (int i = 0; i < 64 && !current.empty(); ++i) {
    // Compared before the lookup, so a name counts as a subclass of itself even when it is not
    // registered.
    if (current == base) return true;
    const ClassInfo* c = find(current);
    if (!c) return false;
    current = c->superName;
  }
  return false;
}

// Counts the steps up to the root: NSObject has depth 0 and a class registered directly on it has
// depth 1. The limit of 64 matches the other chain walks.
static int depthOf(const ClassRegistry& r, const std::string& name) {
  int depth = 0;
  std::string current = name;
  while (depth < 64) {
    const ClassInfo* c = r.find(current);
    if (!c || c->superName.empty()) break;
    current = c->superName;
    ++depth;
  }
  return depth;
}

const ClassInfo* ClassRegistry::classOf(const NSObject& object) const {
  // typeid on a reference to a polymorphic object gives its dynamic type, so a registered class is
  // found here without the scan below.
  auto t = byType_.find(typeid(object));
  if (t != byType_.end()) return find(t->second);
  // An unregistered subclass: the deepest registered class it is an instance of.
  const ClassInfo* best = nullptr;
  int bestDepth = -1;
  for (const auto& [name, info] : classes_) {
    // An entry made only by an extension has no instance test yet and cannot be matched.
    if (!info.isInstance || !info.isInstance(object)) continue;
    int d = depthOf(*this, name);
    // With NSObject, Base and Derived registered in one chain, an instance of an unregistered
    // child of Derived matches at depths 0, 1 and 2, so Derived wins. On equal depth the first in
    // name order stays.
    if (d > bestDepth) {
      best = &info;
      bestDepth = d;
    }
  }
  return best;
}

// Shared walk behind the four find methods. The nearest class wins, so a subclass entry hides one
// of the same name higher up, and an unregistered name in the chain ends the search with null.
template <class T, class F>
static const T* findAlongChain(const ClassRegistry& r, std::string_view className, F&& pick) {
  std::string current(className);
  for (int i = 0; i < 64 && !current.empty(); ++i) {
    const ClassInfo* c = r.find(current);
    if (!c) return nullptr;
    if (const T* found = pick(*c)) return found;
    current = c->superName;
  }
  return nullptr;
}

const OutletInfo* ClassRegistry::findOutlet(std::string_view className, std::string_view outlet) const {
  return findAlongChain<OutletInfo>(*this, className, [&](const ClassInfo& c) -> const OutletInfo* {
    // Unlike classes_, the maps inside ClassInfo have no transparent comparator, so the key must
    // be a std::string.
    auto it = c.outlets.find(std::string(outlet));
    return it == c.outlets.end() ? nullptr : &it->second;
  });
}

const ActionInfo* ClassRegistry::findAction(std::string_view className, std::string_view selector) const {
  return findAlongChain<ActionInfo>(*this, className, [&](const ClassInfo& c) -> const ActionInfo* {
    auto it = c.actions.find(std::string(selector));
    return it == c.actions.end() ? nullptr : &it->second;
  });
}

const KeyInfo* ClassRegistry::findKey(std::string_view className, std::string_view key) const {
  return findAlongChain<KeyInfo>(*this, className, [&](const ClassInfo& c) -> const KeyInfo* {
    auto it = c.keys.find(std::string(key));
    return it == c.keys.end() ? nullptr : &it->second;
  });
}

const std::any* ClassRegistry::findMethod(std::string_view className, std::string_view selector) const {
  return findAlongChain<std::any>(*this, className, [&](const ClassInfo& c) -> const std::any* {
    auto it = c.methods.find(std::string(selector));
    return it == c.methods.end() ? nullptr : &it->second;
  });
}

// Lists the class's own outlets first, in name order, then those of each superclass. An outlet
// declared again in a subclass appears twice, with the subclass's entry first.
std::vector<const OutletInfo*> ClassRegistry::allOutlets(std::string_view className) const {
  std::vector<const OutletInfo*> out;
  std::string current(className);
  for (int i = 0; i < 64 && !current.empty(); ++i) {
    const ClassInfo* c = find(current);
    if (!c) break;
    for (const auto& [name, o] : c->outlets) out.push_back(&o);
    current = c->superName;
  }
  return out;
}

std::string methodNameForSelector(std::string_view selector) {
  std::string out(selector);
  for (char& ch : out)
    if (ch == ':') ch = '_';
  return out;
}

// ---- name-based access ----------------------------------------------------------

static const std::string& classNameOf(const NSObject& o) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string root = "NSObject";
  const ClassInfo* c = ClassRegistry::shared().classOf(o);
  return c ? c->name : root;
}

bool setOutlet(NSObject& owner, std::string_view name, const Ref<NSObject>& value) {
  const OutletInfo* o = ClassRegistry::shared().findOutlet(classNameOf(owner), name);
  return o && o->set && o->set(owner, value);
}

Ref<NSObject> getOutlet(NSObject& owner, std::string_view name) {
  const OutletInfo* o = ClassRegistry::shared().findOutlet(classNameOf(owner), name);
  return o && o->get ? o->get(owner) : nullptr;
}

bool respondsToSelector(const NSObject& target, std::string_view selector) {
  const auto& reg = ClassRegistry::shared();
  const std::string& cls = classNameOf(target);
  // Also true for selectors registered only through ClassBuilder::method; sendAction does not look
  // at those and returns false for them.
  return reg.findAction(cls, selector) || reg.findMethod(cls, selector);
}

bool sendAction(const Ref<NSObject>& target, std::string_view selector, const Ref<NSObject>& sender) {
  if (!target) return false;
  const ActionInfo* a = ClassRegistry::shared().findAction(classNameOf(*target), selector);
  if (!a || !a->invoke) return false;
  // The arguments are references and may name a member that the action itself resets, so local
  // copies hold both objects until the call returns.
  Ref<NSObject> keepTarget = target;
  Ref<NSObject> keepSender = sender;
  a->invoke(*keepTarget, keepSender);
  return true;
}

bool setValueForKey(NSObject& owner, std::string_view key, const KeyValue& value) {
  const KeyInfo* k = ClassRegistry::shared().findKey(classNameOf(owner), key);
  return k && k->set && k->set(owner, value);
}

std::optional<KeyValue> valueForKey(NSObject& owner, std::string_view key) {
  const KeyInfo* k = ClassRegistry::shared().findKey(classNameOf(owner), key);
  // nullopt means there is no readable key of that name; a key that exists but holds nil returns a
  // nil KeyValue instead.
  if (!k || !k->get) return std::nullopt;
  return k->get(owner);
}

// Walks all components but the last; returns the object that holds the last.
static Ref<NSObject> holderOf(NSObject& owner, std::string_view keyPath, std::string_view* last) {
  // The owner must already be held by a shared_ptr, or shared_from_this throws. Holding each step
  // strongly keeps an intermediate object alive even if its getter returned the only reference.
  Ref<NSObject> current = owner.ref();
  std::string_view rest = keyPath;
  for (;;) {
    auto dot = rest.find('.');
    if (dot == std::string_view::npos) {
      *last = rest;
      return current;
    }
    // For "layer.cornerRadius" the first pass reads "layer" and moves to that object; the second
    // finds no dot and returns it with "cornerRadius" as the last part.
    auto v = valueForKey(*current, rest.substr(0, dot));
    if (!v) return nullptr;
    current = v->object();
    if (!current) return nullptr;
    rest = rest.substr(dot + 1);
  }
}

bool setValueForKeyPath(NSObject& owner, std::string_view keyPath, const KeyValue& value) {
  std::string_view last;
  Ref<NSObject> holder = holderOf(owner, keyPath, &last);
  // The holder is tested first because the last part is filled in only when the walk succeeds.
  return holder && setValueForKey(*holder, last, value);
}

std::optional<KeyValue> valueForKeyPath(NSObject& owner, std::string_view keyPath) {
  std::string_view last;
  Ref<NSObject> holder = holderOf(owner, keyPath, &last);
  if (!holder) return std::nullopt;
  return valueForKey(*holder, last);
}

void unconnectedOutlet(const char* typeName) {
  int status = 0;
  // The demangler allocates the returned text with malloc, hence the free below. If it fails, the
  // raw type name is printed.
  char* demangled = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
  std::fprintf(stderr, "Fatal error: Unexpectedly found nil while implicitly unwrapping an outlet of type %s\n",
               status == 0 && demangled ? demangled : typeName);
  std::free(demangled);
  std::abort();
}

}  // namespace pw

// ---- NSObject -------------------------------------------------------------------

std::string NSObject::className() const { return pw::classNameOf(*this); }

// Relies on the dynamic_cast test stored at registration, not on the chain of names, so it also
// holds for instances of unregistered subclasses. A name without such a test gives false.
bool NSObject::isKindOfClass(std::string_view name) const {
  const pw::ClassInfo* c = pw::ClassRegistry::shared().find(name);
  return c && c->isInstance && c->isInstance(*this);
}

// An object of an unregistered subclass reports its deepest registered ancestor as its class, so
// it counts as a member of that one.
bool NSObject::isMemberOfClass(std::string_view name) const { return className() == name; }

std::string NSObject::description() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", static_cast<const void*>(this));
  return "<" + className() + ": " + buf + ">";
}
