#pragma once
// Registers a delegate or data source as an outlet ("delegate", "dataSource")
// through the class's public setter and getter, so that the storyboard can
// connect it by name. The value must conform to the protocol P.

#include <string>
#include <type_traits>

#include "platform/Foundation/NSObject.h"

namespace pw {

// The setter and getter may be the class's own or a base's (a list's come
// from the list-view shell).
template <class Cls, class P, class Owner>
requires std::is_base_of_v<Owner, Cls>
void delegateOutlet(ClassBuilder<Cls>& c, const std::string& name, void (Owner::*set)(const Ref<P>&),
                    Ref<P> (Owner::*get)() const) {
  OutletInfo o;
  o.name = name;
  o.strong = false;
  o.required = false;  // a list or text view may go without one
  o.set = [set](NSObject& owner, const Ref<NSObject>& value) {
    auto* self = dynamic_cast<Cls*>(&owner);
    if (!self) return false;
    Ref<P> typed = std::dynamic_pointer_cast<P>(value);
    if (value && !typed) return false;
    (self->*set)(typed);
    return true;
  };
  o.get = [get](NSObject& owner) -> Ref<NSObject> {
    auto* self = dynamic_cast<Cls*>(&owner);
    if (!self) return nullptr;
    return std::dynamic_pointer_cast<NSObject>((self->*get)());
  };
  c.info().outlets[name] = std::move(o);
}

}  // namespace pw
