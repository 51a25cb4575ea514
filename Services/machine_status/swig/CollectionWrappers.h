#pragma once
// Wrappers shared by the ring-tone and settings-item classes: counted collections handed to scripts, their
// items as handles tied to the collection, and the generator classes over a record type.

#include "tarnwell/ScriptObject.h"
#include "tarnwell/lua/Convert.h"
#include "tarnwell/swig/Wrap.h"

#include "ondrel/Movie.h"
#include "ondrel/lists/ICollection.h"
#include "ondrel/lists/ItemGeneratorBase.h"
#include "ondrel/lists/LibraryGenerator.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace Parvel::Services::script {

// The item at the index (the integer part of argument 2, compared as an unsigned 32-bit value, so negative
// indexes are past the end) as a handle that keeps the collection's handle alive; past the end the
// collection throws, which becomes a script error.
template <class T>
T* CollectionItem(ondrel::ICollection<T>& collection, std::int64_t index) {
    return collection.GetItem(static_cast<std::uint32_t>(index));
}
template <class T>
constexpr lua_CFunction kCollectionItem = tarnwell::swig::Function<&CollectionItem<T>, tarnwell::swig::Dependent>;

// A counted collection made by a member of Owner, as a handle holding one reference; nil for none.
template <class Owner, class Collection, boost::intrusive_ptr<Collection> (Owner::*Make)()>
int CountedCollectionBody(lua_State* L) {
    Owner& owner = tarnwell::swig::detail::ConvertSelf<Owner>(L);
    const boost::intrusive_ptr<Collection> collection = (owner.*Make)();
    tarnwell::PushCountedObject(L, collection.get(), tarnwell::swig::TypeSlot<Collection>);
    return 1;
}
template <class Owner, class Collection, boost::intrusive_ptr<Collection> (Owner::*Make)()>
constexpr lua_CFunction kCountedCollection = tarnwell::lua::Guarded<&CountedCollectionBody<Owner, Collection, Make>>;

// The class destructor of a counted collection: one reference dropped.
template <class T>
void ReleaseCollection(void* collection) {
    intrusive_ptr_release(static_cast<ondrel::ICollection<T>*>(collection));
}

// The generator classes over records of type T.
template <class T>
struct GeneratorWrappers {
    using Base = ondrel::ItemGeneratorBase<T>;
    using Library = ondrel::LibraryGenerator<T>;

    static int PushData(lua_State* L, T* data) {
        if (data == nullptr) {
            lua_pushnil(L);
        } else {
            SWIG_Lua_NewDepPointerObj(L, data, tarnwell::swig::TypeSlot<T>);
        }
        return 1;
    }
    static int GetDataBody(lua_State* L) {
        Base& generator = tarnwell::swig::detail::ConvertSelf<Base>(L);
        return PushData(L, generator.GetData(static_cast<std::uint32_t>(tarnwell::lua::ToInteger<std::int64_t>(L, 2))));
    }
    static int GetDataForItemBody(lua_State* L) {
        Base& generator = tarnwell::swig::detail::ConvertSelf<Base>(L);
        ondrel::Asset* asset = tarnwell::swig::detail::ConvertObject<ondrel::Asset>(L, 2, 0);
        return PushData(L, generator.GetDataForItem(dynamic_cast<ondrel::Node*>(asset)));
    }
    static int GetCollectionBody(lua_State* L) {
        Base& generator = tarnwell::swig::detail::ConvertSelf<Base>(L);
        const ondrel::CollectionPtr<T> collection = generator.GetCollection();
        tarnwell::PushCountedObject(L, collection.get(), tarnwell::swig::TypeSlot<ondrel::ICollection<T>>);
        return 1;
    }
    static void SetCollection(Base& generator, ondrel::ICollection<T>* collection) {
        generator.SetCollection(collection);
    }

    // The engine's IItemGenerator finds ItemCreated only on its own generator bases: these classes carry it
    // themselves, so handlers receive the item's record (a borrowed handle) and the list item.
    static tarnwell::detail::ILuaEvent* ItemCreatedOf(Base& generator) { return &generator.GetItemCreated(); }
    static constexpr lua_CFunction kItemCreated = tarnwell::swig::Function<&ItemCreatedOf, tarnwell::swig::Dependent>;

    static constexpr lua_CFunction kGetCollection = tarnwell::lua::Guarded<&GetCollectionBody>;
    static constexpr lua_CFunction kSetCollection = tarnwell::swig::Function<&SetCollection>;
    static inline const swig_lua_method baseMethods[] = {
        {"GetData", tarnwell::lua::Guarded<&GetDataBody>},
        {"GetDataForItem", tarnwell::lua::Guarded<&GetDataForItemBody>},
        {"GetCollectionSwig", kGetCollection},
        {"SetCollectionSwig", kSetCollection},
        {"GetItemCreated", kItemCreated},
        {nullptr, nullptr}};
    static inline const swig_lua_attribute baseAttributes[] = {{"Collection", kGetCollection, kSetCollection},
                                                               {"ItemCreated", kItemCreated, nullptr},
                                                               {nullptr, nullptr, nullptr}};
    static inline swig_lua_class* baseBases[] = {nullptr, nullptr};
    static inline const char* baseBaseNames[] = {"ondrel::IItemGenerator *", nullptr};

    static constexpr lua_CFunction kNewLibrary =
        tarnwell::swig::Constructor<Library, ondrel::ICollection<T>*, ondrel::Movie*, const Bstrlib::BString&, int>;
    static inline const swig_lua_method libraryMethods[] = {{nullptr, nullptr}};
    static inline const swig_lua_attribute libraryAttributes[] = {{nullptr, nullptr, nullptr}};
    static inline swig_lua_class* libraryBases[] = {nullptr, nullptr, nullptr};
};

}  // namespace Parvel::Services::script
