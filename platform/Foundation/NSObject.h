#pragma once
// The object model: reference objects, the class registry and the names the
// runtime offers (outlets by name, actions by selector, properties by key
// path).
//
// Objects live in shared_ptrs (`Ref<T>`); back references, delegates, targets
// and outlets are `Weak<T>`. An NSObject is always created through
// std::make_shared (or the registry), so that `ref()` works from inside it.
//
// C++ naming rule for runtime names:
//   - an outlet keeps its exact name as a member:      `IBOutlet<UIButton> SaveBt;`
//   - a selector becomes a method named by the selector with every ':'
//     replaced by '_':  "SaveBt:" -> `SaveBt_(sender)`,
//     "tableView:didSelectRowAtIndexPath:" -> `tableView_didSelectRowAtIndexPath_(...)`.
//   pw::methodNameForSelector() applies the rule.
//
// A class that the storyboard creates, or that offers outlets, actions or key
// paths, registers itself in its .cpp:
//
//   PW_REGISTER_CLASS(MyViewController, UIViewController, c) {
//     c.outlet("SaveBt", &MyViewController::SaveBt);
//     c.action("SaveBt:", &MyViewController::SaveBt_);
//     c.keyPath<double>("speed", &MyViewController::setSpeed);
//   }
//
// and any code can add key paths (or outlets, actions) to an existing class:
//
//   PW_EXTEND_CLASS(UIView, c) { c.keyPath<CGFloat>("cornerRadius", ...); }

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSString.h"

template <class T>
using Ref = std::shared_ptr<T>;
template <class T>
using Weak = std::weak_ptr<T>;

class NSObject;

namespace pw {

// A value handed to or read from a key path: nil, bool, a number (double or
// NSInteger), NSString, CGPoint, CGSize, CGRect, an object (Ref<NSObject>) or
// any other copyable value (UIColor, UIFont, ...). Numbers convert to each
// other and to bool when read through number()/integer()/boolean().
class KeyValue {
 public:
  KeyValue() = default;  // nil
  KeyValue(std::nullptr_t) {}
  KeyValue(bool v) : v_(v) {}
  KeyValue(double v) : v_(v) {}
  KeyValue(float v) : v_(static_cast<double>(v)) {}
  KeyValue(int v) : v_(static_cast<NSInteger>(v)) {}
  KeyValue(NSInteger v) : v_(v) {}
  KeyValue(NSString v) : v_(std::move(v)) {}
  KeyValue(const char16_t* v) : v_(NSString(v)) {}
  template <class T>
  requires std::is_base_of_v<NSObject, T> KeyValue(Ref<T> object) {
    if (object) v_ = Ref<NSObject>(std::move(object));
  }
  // Any other value type (CGPoint, CGSize, CGRect, UIColor, UIFont, ...).
  template <class T>
  requires(!std::is_arithmetic_v<std::decay_t<T>> && !std::is_same_v<std::decay_t<T>, KeyValue> &&
           !std::is_same_v<std::decay_t<T>, NSString> && !std::is_pointer_v<std::decay_t<T>> &&
           !std::is_same_v<std::decay_t<T>, std::nullptr_t>) static KeyValue of(T&& value) {
    KeyValue k;
    k.v_ = std::forward<T>(value);
    return k;
  }

  bool isNil() const { return !v_.has_value(); }
  // The stored value when it is exactly a T.
  template <class T>
  const T* get() const {
    return std::any_cast<T>(&v_);
  }
  std::optional<double> number() const;      // double, integer or bool
  std::optional<NSInteger> integer() const;  // integer, integral double or bool
  std::optional<bool> boolean() const;       // bool or number (non-zero)
  const NSString* string() const { return get<NSString>(); }
  Ref<NSObject> object() const;
  // The stored value's type (typeid(void) for nil).
  const std::type_info& type() const { return v_.type(); }

 private:
  std::any v_;
};

// One outlet of a class: set by name with an object, which must be of the
// outlet's kind.
struct OutletInfo {
  std::string name;
  bool strong = false;
  // A required outlet must be connected by every storyboard scene of the
  // class (outlet members are; platform slots such as `delegate` are not).
  bool required = true;
  // False when the value is not of the outlet's kind (nil is always accepted).
  std::function<bool(NSObject& owner, const Ref<NSObject>& value)> set;
  std::function<Ref<NSObject>(NSObject& owner)> get;
};

// One action (selector taking at most a sender): "SaveBt:", "handleTap:",
// "refresh".
struct ActionInfo {
  std::string selector;
  std::function<void(NSObject& target, const Ref<NSObject>& sender)> invoke;
};

// One key path component of a class.
struct KeyInfo {
  std::string key;
  // False when the value has the wrong type.
  std::function<bool(NSObject& owner, const KeyValue& value)> set;  // may be empty (read-only)
  std::function<KeyValue(NSObject& owner)> get;                     // may be empty (write-only)
};

struct ClassInfo {
  std::string name;
  std::string superName;  // empty for NSObject
  std::type_index type = typeid(void);
  bool hasType = false;
  std::function<Ref<NSObject>()> factory;           // empty for abstract classes
  std::function<bool(const NSObject&)> isInstance;  // dynamic_cast test
  std::map<std::string, OutletInfo> outlets;
  std::map<std::string, ActionInfo> actions;
  std::map<std::string, KeyInfo> keys;
  // Any method by selector, type-erased: std::function<R(NSObject&, Args...)>.
  std::map<std::string, std::any> methods;
};

// The process-wide table of classes by name.
class ClassRegistry {
 public:
  static ClassRegistry& shared();

  // Creates or fetches the entry for a name (an extension may come first).
  ClassInfo& entry(const std::string& name);
  const ClassInfo* find(std::string_view name) const;

  // A new instance of the named class, or null when the class is unknown or
  // abstract.
  Ref<NSObject> create(std::string_view name) const;
  // True when `name` is `base` or inherits from it (by the registered chain).
  bool isSubclass(std::string_view name, std::string_view base) const;
  // The most derived registered class of an object (NSObject when none).
  const ClassInfo* classOf(const NSObject& object) const;

  // Lookups along the superclass chain of the named class.
  const OutletInfo* findOutlet(std::string_view className, std::string_view outlet) const;
  const ActionInfo* findAction(std::string_view className, std::string_view selector) const;
  const KeyInfo* findKey(std::string_view className, std::string_view key) const;
  const std::any* findMethod(std::string_view className, std::string_view selector) const;
  // Every outlet the class and its superclasses declare.
  std::vector<const OutletInfo*> allOutlets(std::string_view className) const;

  // Records the C++ type of a registered class (registerClass does it).
  void registerType(std::type_index type, const std::string& name) { byType_[type] = name; }

 private:
  ClassRegistry() = default;
  std::map<std::string, ClassInfo, std::less<>> classes_;
  std::map<std::type_index, std::string> byType_;
};

// "a:b:" -> "a_b_" (the naming rule above).
std::string methodNameForSelector(std::string_view selector);

// ---- name-based access on an object ---------------------------------------
// Each returns false (and changes nothing) when the object's class has no
// such name or the value is of the wrong kind.
bool setOutlet(NSObject& owner, std::string_view name, const Ref<NSObject>& value);
Ref<NSObject> getOutlet(NSObject& owner, std::string_view name);
bool respondsToSelector(const NSObject& target, std::string_view selector);
// Calls an action (0 or 1 argument). Keeps target and sender alive for the call.
bool sendAction(const Ref<NSObject>& target, std::string_view selector, const Ref<NSObject>& sender);
// setValue:forKey: / setValue:forKeyPath: ("layer.cornerRadius": each
// component but the last must read as an object).
bool setValueForKey(NSObject& owner, std::string_view key, const KeyValue& value);
bool setValueForKeyPath(NSObject& owner, std::string_view keyPath, const KeyValue& value);
std::optional<KeyValue> valueForKey(NSObject& owner, std::string_view key);
std::optional<KeyValue> valueForKeyPath(NSObject& owner, std::string_view keyPath);

// Calls any method registered with ClassBuilder::method, with exactly the
// registered argument types. nullopt when the target does not respond or the
// types differ. The types are deduced from the arguments (by value); spell
// them out for reference parameters:
//   perform<CGFloat, UITableView*, const NSIndexPath&>(obj, "tableView:heightForRowAtIndexPath:", t, ip)
template <class R, class... Args>
std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> perform(NSObject& target, std::string_view selector,
                                                                      Args... args);

// ---- registration ------------------------------------------------------------

template <class T, class M>
struct MemberTraits;

template <class Cls>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // Outlet members: IBOutlet<T> (weak) or IBStrongOutlet<T> (strong) or any
  // Weak<T>/Ref<T> member.
  template <class Member>
  ClassBuilder& outlet(std::string name, Member Cls::*member);
  // An optional outlet through accessors (a platform `delegate` or
  // `dataSource` slot): T may be a protocol class.
  template <class T>
  ClassBuilder& outlet(std::string name, std::function<void(Cls&, const Ref<T>&)> set,
                       std::function<Ref<T>(Cls&)> get = {}, bool strong = false);

  // Actions: void f(), void f(Ref<T> sender), void f(const Ref<T>&), void f(T* sender)
  template <class M>
  ClassBuilder& action(std::string selector, M Cls::*method);

  // Key paths: a setter (void setX(T) / void setX(const T&)) and an optional
  // getter, or free functions on the object.
  template <class V>
  ClassBuilder& keyPath(std::string key, std::function<void(Cls&, const V&)> set, std::function<V(Cls&)> get = {});
  // Like keyPath, for an optional value: nil clears.
  template <class V>
  ClassBuilder& optionalKeyPath(std::string key, std::function<void(Cls&, const std::optional<V>&)> set,
                                std::function<std::optional<V>(Cls&)> get = {});

  // Any method by selector, called through pw::perform.
  template <class R, class... Args>
  ClassBuilder& method(std::string selector, R (Cls::*fn)(Args...));

  ClassInfo& info() { return info_; }

 private:
  ClassInfo& info_;
};

// Registers Cls under `name` with superclass `Base`; `describe` fills in its
// names. Returns true (for static initialisation).
template <class Cls, class Base>
bool registerClass(const char* name, const char* baseName, void (*describe)(ClassBuilder<Cls>&));
template <class Cls>
bool extendClass(const char* name, void (*describe)(ClassBuilder<Cls>&));

}  // namespace pw

// ---- NSObject -----------------------------------------------------------------

class NSObject : public std::enable_shared_from_this<NSObject> {
 public:
  NSObject() = default;
  virtual ~NSObject() = default;
  NSObject(const NSObject&) = delete;
  NSObject& operator=(const NSObject&) = delete;

  // A strong reference to this object (it must be owned by a shared_ptr).
  template <class T = NSObject>
  Ref<T> ref() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  template <class T = NSObject>
  Ref<const T> ref() const {
    return std::static_pointer_cast<const T>(shared_from_this());
  }
  template <class T = NSObject>
  Weak<T> weakRef() {
    return ref<T>();
  }

  // The registered name of the object's class ("UIButton", "MyViewController").
  std::string className() const;
  // isKindOfClass by name: true for the class and every superclass.
  bool isKindOfClass(std::string_view name) const;
  // isMemberOfClass by name.
  bool isMemberOfClass(std::string_view name) const;
  bool respondsToSelector(std::string_view selector) const { return pw::respondsToSelector(*this, selector); }

  // Printed form "<ClassName: 0x…>".
  virtual std::string description() const;

  // Called on each object a storyboard built, once its outlets and actions
  // are connected (views when a tree is built, a screen when it is
  // instantiated). Overrides call the base first.
  virtual void awakeFromNib() {}
};

// ---- outlets --------------------------------------------------------------------

// A weak outlet: `->` reaches the object (a missing object stops the program
// with a message, as using an unconnected outlet does on the platform);
// `if (SaveBt)` and `get()` are the null-safe forms.
template <class T>
class IBOutlet {
 public:
  IBOutlet() = default;
  IBOutlet(const Ref<T>& v) : p_(v) {}
  IBOutlet& operator=(const Ref<T>& v) {
    p_ = v;
    return *this;
  }
  IBOutlet& operator=(std::nullptr_t) {
    p_.reset();
    return *this;
  }
  Ref<T> get() const { return p_.lock(); }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  explicit operator bool() const { return !p_.expired(); }
  operator Ref<T>() const { return get(); }
  static constexpr bool strong = false;
  using element_type = T;

 private:
  T* checked() const;
  Weak<T> p_;
};

// A strong outlet: owns its object.
template <class T>
class IBStrongOutlet {
 public:
  IBStrongOutlet() = default;
  IBStrongOutlet(Ref<T> v) : p_(std::move(v)) {}
  IBStrongOutlet& operator=(Ref<T> v) {
    p_ = std::move(v);
    return *this;
  }
  IBStrongOutlet& operator=(std::nullptr_t) {
    p_.reset();
    return *this;
  }
  const Ref<T>& get() const { return p_; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  explicit operator bool() const { return p_ != nullptr; }
  operator Ref<T>() const { return p_; }
  static constexpr bool strong = true;
  using element_type = T;

 private:
  T* checked() const;
  Ref<T> p_;
};

namespace pw {
[[noreturn]] void unconnectedOutlet(const char* typeName);
}

template <class T>
T* IBOutlet<T>::checked() const {
  // The object stays alive: something else owns it (a weak outlet never does).
  T* raw = p_.lock().get();
  if (!raw) pw::unconnectedOutlet(typeid(T).name());
  return raw;
}

template <class T>
T* IBStrongOutlet<T>::checked() const {
  if (!p_) pw::unconnectedOutlet(typeid(T).name());
  return p_.get();
}

// ---- macros ---------------------------------------------------------------------

#define PW_CONCAT_INNER(a, b) a##b
#define PW_CONCAT(a, b) PW_CONCAT_INNER(a, b)

// PW_REGISTER_CLASS(Cls, Base, builder) { builder.outlet(...); ... }
// At namespace scope in one .cpp file. Cls and Base are plain class names.
#define PW_REGISTER_CLASS(Cls, Base, builder)                                     \
  static void PW_CONCAT(pw_describe_, Cls)(::pw::ClassBuilder<Cls> & builder);    \
  [[maybe_unused]] static const bool PW_CONCAT(pw_registered_, Cls) =             \
      ::pw::registerClass<Cls, Base>(#Cls, #Base, &PW_CONCAT(pw_describe_, Cls)); \
  static void PW_CONCAT(pw_describe_, Cls)([[maybe_unused]] ::pw::ClassBuilder<Cls> & builder)

// PW_EXTEND_CLASS(Cls, builder) { builder.keyPath(...); }  (once per file and class)
#define PW_EXTEND_CLASS(Cls, builder)                                        \
  static void PW_CONCAT(pw_extend_, Cls)(::pw::ClassBuilder<Cls> & builder); \
  [[maybe_unused]] static const bool PW_CONCAT(pw_extended_, Cls) =          \
      ::pw::extendClass<Cls>(#Cls, &PW_CONCAT(pw_extend_, Cls));             \
  static void PW_CONCAT(pw_extend_, Cls)([[maybe_unused]] ::pw::ClassBuilder<Cls> & builder)

// ---- template implementation ------------------------------------------------------

namespace pw {

namespace detail {
template <class T>
struct OutletMember;
template <class T>
struct OutletMember<IBOutlet<T>> {
  using type = T;
  static constexpr bool strong = false;
  static void set(IBOutlet<T>& m, const Ref<T>& v) { m = v; }
  static Ref<T> get(const IBOutlet<T>& m) { return m.get(); }
};
template <class T>
struct OutletMember<IBStrongOutlet<T>> {
  using type = T;
  static constexpr bool strong = true;
  static void set(IBStrongOutlet<T>& m, const Ref<T>& v) { m = v; }
  static Ref<T> get(const IBStrongOutlet<T>& m) { return m.get(); }
};
template <class T>
struct OutletMember<Weak<T>> {
  using type = T;
  static constexpr bool strong = false;
  static void set(Weak<T>& m, const Ref<T>& v) { m = v; }
  static Ref<T> get(const Weak<T>& m) { return m.lock(); }
};
template <class T>
struct OutletMember<Ref<T>> {
  using type = T;
  static constexpr bool strong = true;
  static void set(Ref<T>& m, const Ref<T>& v) { m = v; }
  static Ref<T> get(const Ref<T>& m) { return m; }
};

// Casts an object to the outlet's type; T may be an interface (a protocol)
// that is not itself an NSObject.
template <class T>
Ref<T> castObject(const Ref<NSObject>& v) {
  return std::dynamic_pointer_cast<T>(v);
}

template <class T>
Ref<NSObject> asObject(const Ref<T>& v) {
  if constexpr (std::is_base_of_v<NSObject, T>) {
    return v;
  } else {
    return std::dynamic_pointer_cast<NSObject>(v);
  }
}

template <class M>
struct ActionSignature;
template <class C>
struct ActionSignature<void (C::*)()> {
  static constexpr int arity = 0;
  using sender = NSObject;
};
template <class C, class T>
struct ActionSignature<void (C::*)(Ref<T>)> {
  static constexpr int arity = 1;
  using sender = T;
};
template <class C, class T>
struct ActionSignature<void (C::*)(const Ref<T>&)> {
  static constexpr int arity = 1;
  using sender = T;
};
template <class C, class T>
struct ActionSignature<void (C::*)(T*)> {
  static constexpr int arity = 2;
  using sender = T;
};

Ref<NSObject> objectFromKeyValue(const KeyValue& v);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<std::shared_ptr<T>> : std::true_type {};

template <class V>
std::optional<V> fromKeyValue(const KeyValue& v) {
  if constexpr (std::is_same_v<V, bool>) {
    return v.boolean();
  } else if constexpr (std::is_floating_point_v<V>) {
    auto n = v.number();
    if (!n) return std::nullopt;
    return static_cast<V>(*n);
  } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
    auto n = v.integer();
    if (!n) return std::nullopt;
    return static_cast<V>(*n);
  } else if constexpr (IsRef<V>::value) {
    if (v.isNil()) return V{};
    auto o = v.object();
    auto c = castObject<typename V::element_type>(o);
    if (!c) return std::nullopt;
    return c;
  } else {
    if (auto p = v.get<V>()) return *p;
    return std::nullopt;
  }
}

template <class V>
KeyValue toKeyValue(const V& v) {
  if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, NSString>) {
    return KeyValue(v);
  } else if constexpr (std::is_floating_point_v<V>) {
    return KeyValue(static_cast<double>(v));
  } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
    return KeyValue(static_cast<NSInteger>(v));
  } else if constexpr (IsRef<V>::value) {
    return KeyValue(asObject(v));
  } else {
    return KeyValue::of(v);
  }
}
}  // namespace detail

template <class Cls>
template <class Member>
ClassBuilder<Cls>& ClassBuilder<Cls>::outlet(std::string name, Member Cls::*member) {
  using Traits = detail::OutletMember<Member>;
  using T = typename Traits::type;
  OutletInfo o;
  o.name = name;
  o.strong = Traits::strong;
  o.set = [member](NSObject& owner, const Ref<NSObject>& value) {
    auto* self = dynamic_cast<Cls*>(&owner);
    if (!self) return false;
    if (!value) {
      Traits::set(self->*member, nullptr);
      return true;
    }
    Ref<T> typed = detail::castObject<T>(value);
    if (!typed) return false;
    Traits::set(self->*member, typed);
    return true;
  };
  o.get = [member](NSObject& owner) -> Ref<NSObject> {
    auto* self = dynamic_cast<Cls*>(&owner);
    if (!self) return nullptr;
    return detail::asObject<T>(Traits::get(self->*member));
  };
  info_.outlets[name] = std::move(o);
  return *this;
}

template <class Cls>
template <class T>
ClassBuilder<Cls>& ClassBuilder<Cls>::outlet(std::string name, std::function<void(Cls&, const Ref<T>&)> set,
                                             std::function<Ref<T>(Cls&)> get, bool strong) {
  OutletInfo o;
  o.name = name;
  o.strong = strong;
  o.required = false;
  o.set = [set](NSObject& owner, const Ref<NSObject>& value) {
    auto* self = dynamic_cast<Cls*>(&owner);
    if (!self || !set) return false;
    if (!value) {
      set(*self, nullptr);
      return true;
    }
    Ref<T> typed = detail::castObject<T>(value);
    if (!typed) return false;
    set(*self, typed);
    return true;
  };
  o.get = [get](NSObject& owner) -> Ref<NSObject> {
    auto* self = dynamic_cast<Cls*>(&owner);
    if (!self || !get) return nullptr;
    return detail::asObject<T>(get(*self));
  };
  info_.outlets[name] = std::move(o);
  return *this;
}

template <class Cls>
template <class M>
ClassBuilder<Cls>& ClassBuilder<Cls>::action(std::string selector, M Cls::*method) {
  using Sig = detail::ActionSignature<M Cls::*>;
  using S = typename Sig::sender;
  ActionInfo a;
  a.selector = selector;
  a.invoke = [method](NSObject& target, const Ref<NSObject>& sender) {
    auto* self = dynamic_cast<Cls*>(&target);
    if (!self) return;
    if constexpr (Sig::arity == 0) {
      (self->*method)();
    } else if constexpr (Sig::arity == 1) {
      (self->*method)(detail::castObject<S>(sender));
    } else {
      Ref<S> typed = detail::castObject<S>(sender);
      (self->*method)(typed.get());
    }
  };
  info_.actions[selector] = std::move(a);
  return *this;
}

template <class Cls>
template <class V>
ClassBuilder<Cls>& ClassBuilder<Cls>::keyPath(std::string key, std::function<void(Cls&, const V&)> set,
                                              std::function<V(Cls&)> get) {
  KeyInfo k;
  k.key = key;
  if (set) {
    k.set = [set](NSObject& owner, const KeyValue& value) {
      auto* self = dynamic_cast<Cls*>(&owner);
      if (!self) return false;
      auto v = detail::fromKeyValue<V>(value);
      if (!v) return false;
      set(*self, *v);
      return true;
    };
  }
  if (get) {
    k.get = [get](NSObject& owner) -> KeyValue {
      auto* self = dynamic_cast<Cls*>(&owner);
      if (!self) return {};
      return detail::toKeyValue<V>(get(*self));
    };
  }
  info_.keys[key] = std::move(k);
  return *this;
}

template <class Cls>
template <class V>
ClassBuilder<Cls>& ClassBuilder<Cls>::optionalKeyPath(std::string key,
                                                      std::function<void(Cls&, const std::optional<V>&)> set,
                                                      std::function<std::optional<V>(Cls&)> get) {
  KeyInfo k;
  k.key = key;
  if (set) {
    k.set = [set](NSObject& owner, const KeyValue& value) {
      auto* self = dynamic_cast<Cls*>(&owner);
      if (!self) return false;
      if (value.isNil()) {
        set(*self, std::nullopt);
        return true;
      }
      auto v = detail::fromKeyValue<V>(value);
      if (!v) return false;
      set(*self, *v);
      return true;
    };
  }
  if (get) {
    k.get = [get](NSObject& owner) -> KeyValue {
      auto* self = dynamic_cast<Cls*>(&owner);
      if (!self) return {};
      auto v = get(*self);
      if (!v) return {};
      return detail::toKeyValue<V>(*v);
    };
  }
  info_.keys[key] = std::move(k);
  return *this;
}

template <class Cls>
template <class R, class... Args>
ClassBuilder<Cls>& ClassBuilder<Cls>::method(std::string selector, R (Cls::*fn)(Args...)) {
  std::function<R(NSObject&, Args...)> f = [fn](NSObject& target, Args... args) -> R {
    return (dynamic_cast<Cls&>(target).*fn)(std::forward<Args>(args)...);
  };
  info_.methods[selector] = std::move(f);
  return *this;
}

template <class Cls, class Base>
bool registerClass(const char* name, const char* baseName, void (*describe)(ClassBuilder<Cls>&)) {
  static_assert(std::is_base_of_v<NSObject, Cls>, "registered classes derive from NSObject");
  static_assert(std::is_base_of_v<Base, Cls> || std::is_same_v<Base, Cls>, "Base must be a base of Cls");
  auto& reg = ClassRegistry::shared();
  ClassInfo& info = reg.entry(name);
  info.superName = std::is_same_v<Base, Cls> ? std::string() : std::string(baseName);
  info.type = typeid(Cls);
  info.hasType = true;
  if constexpr (std::is_default_constructible_v<Cls> && !std::is_abstract_v<Cls>) {
    info.factory = [] { return Ref<NSObject>(std::make_shared<Cls>()); };
  }
  info.isInstance = [](const NSObject& o) { return dynamic_cast<const Cls*>(&o) != nullptr; };
  reg.registerType(typeid(Cls), name);
  ClassBuilder<Cls> b(info);
  describe(b);
  return true;
}

template <class Cls>
bool extendClass(const char* name, void (*describe)(ClassBuilder<Cls>&)) {
  ClassInfo& info = ClassRegistry::shared().entry(name);
  ClassBuilder<Cls> b(info);
  describe(b);
  return true;
}

template <class R, class... Args>
std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> perform(NSObject& target, std::string_view selector,
                                                                      Args... args) {
  const ClassInfo* cls = ClassRegistry::shared().classOf(target);
  if (!cls) return std::nullopt;
  const std::any* m = ClassRegistry::shared().findMethod(cls->name, selector);
  if (!m) return std::nullopt;
  auto* f = std::any_cast<std::function<R(NSObject&, Args...)>>(m);
  if (!f) return std::nullopt;
  if constexpr (std::is_void_v<R>) {
    (*f)(target, std::forward<Args>(args)...);
    return true;
  } else {
    return (*f)(target, std::forward<Args>(args)...);
  }
}

}  // namespace pw
