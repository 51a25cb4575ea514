// The settings store (the application's Store, counted) and the Lifetime of its values.

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {
namespace {

using Bstrlib::BString;
using Services::Lifetime;
using Services::Store;

// The key's change event; its handle keeps the store's handle, and so the store, alive. nil when the store
// gives no event (a lifetime other than the two).
tarnwell::detail::ILuaEvent* ValueChangedEvent(Store& store, Lifetime lifetime, BString key) {
    return store.GetValueChangedEvent(lifetime, key);
}

const swig_lua_method Store_methods[] = {{"SetStringValue", Method<&Store::SetStringValue>},
                                         {"GetStringValue", Method<&Store::GetStringValue>},
                                         {"SetIntValue", Method<&Store::SetIntValue>},
                                         {"GetIntValue", Method<&Store::GetIntValue>},
                                         {"GetValueChangedEvent", Function<&ValueChangedEvent, Dependent>},
                                         {nullptr, nullptr}};

}  // namespace

// Store handles are counted (the application's GetStore): they release their reference, never the store.
swig_lua_class Store_class = {"Store",
                              &TypeSlot<Store>,
                              nullptr,
                              nullptr,
                              Store_methods,
                              kNoAttributes,
                              kNoBases,
                              kNoBaseNames,
                              nullptr};

swig_lua_class Lifetime_class = MemberlessClass("Lifetime", &TypeSlot<Lifetime>);

}  // namespace Parvel::script
