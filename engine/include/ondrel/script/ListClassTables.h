#pragma once
// The wrappers of the list classes that every script module instantiates for its own data types: a
// collection's item access and reference counting, an item generator's data and collection members, and a
// library generator's constructor. The engine's module makes them for integers, texts and script values; the
// shell's and the services' modules for their records.
//
// Collections are counted: a collection handle holds one reference. An item handle from GetItem keeps its
// collection's handle alive and holds the item's own cell (ICollection::GetItemHandle), so it stays valid
// however the collection changes. Data handles of a generator are kept with the generator's handle and live no
// longer than the generator.

#include "Bstrlib/BString.h"
#include "ondrel/Movie.h"
#include "ondrel/Node.h"
#include "ondrel/lists/ICollection.h"
#include "ondrel/lists/ItemGeneratorBase.h"
#include "ondrel/lists/LibraryGenerator.h"
#include "tarnwell/CountedObject.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/lua/Convert.h"
#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/ScriptValue.h"
#include "tarnwell/swig/Wrap.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

namespace ondrel::script {

// A position argument of a collection or a generator: a negative or too large number is out of range for
// every list (never wrapped to 0).
struct CollectionIndex {
    std::uint32_t value;
};

}  // namespace ondrel::script

namespace tarnwell::swig {

template <>
struct ScriptValue<ondrel::script::CollectionIndex> {
    static ondrel::script::CollectionIndex Get(lua_State* L, int index) {
        const long long number = lua::ToInteger<long long>(L, index);
        const bool fits = number >= 0 && number < std::numeric_limits<std::uint32_t>::max();
        return {fits ? static_cast<std::uint32_t>(number) : std::numeric_limits<std::uint32_t>::max()};
    }
};

}  // namespace tarnwell::swig

namespace ondrel::script {

// ---- collections --------------------------------------------------------------------------------------

// The reference operations of a counted collection of class C, as release functions of its handles.
template <class C>
void AddCollectionReference(void* collection) {
    intrusive_ptr_add_ref(static_cast<const tarnwell::CountedObject*>(static_cast<C*>(collection)));
}
template <class C>
void ReleaseCollection(void* collection) {
    intrusive_ptr_release(static_cast<const tarnwell::CountedObject*>(static_cast<C*>(collection)));
}

// The result policy of a handle that holds one reference of a collection of class C.
template <class C>
using CountedCollection = tarnwell::swig::Counted<&AddCollectionReference<C>, &ReleaseCollection<C>>;

// A member function of a service object that makes a new counted collection (a boost::intrusive_ptr to it),
// as a method whose handle holds one reference of that collection; nil when the member makes none.
template <auto Make>
int NewCollectionBody(lua_State* L) {
    using Member = tarnwell::swig::detail::Signature<decltype(Make)>;
    using Collection = typename Member::Result::element_type;
    auto& owner = tarnwell::swig::detail::ConvertSelf<typename Member::Class>(L);
    const auto collection = (owner.*Make)();
    tarnwell::PushCountedObject(L, collection.get(), tarnwell::swig::TypeSlot<Collection>);
    return 1;
}
template <auto Make>
constexpr lua_CFunction kNewCollection = tarnwell::lua::Guarded<&NewCollectionBody<Make>>;

// Pushes a handle of the item in `cell` that keeps the handle at stack index 1 (its collection or generator)
// alive and holds the cell, so the item lives as long as the handle.
template <class T>
void PushItemCell(lua_State* L, std::shared_ptr<T> cell) {
    struct Cell {
        static void Delete(void* held) { delete static_cast<std::shared_ptr<T>*>(held); }
    };
    auto holder = std::make_unique<std::shared_ptr<T>>(std::move(cell));
    swig_lua_userdata* proxy = SWIG_Lua_NewDepPointerObj(L, holder->get(), tarnwell::swig::TypeSlot<T>);
    proxy->own = 1;
    proxy->release = &Cell::Delete;
    proxy->releaseArg = holder.release();
    // The cell keeps the item alive on its own: the handle does not die with an owner that has a life token (a
    // generator), and its release runs whenever it is collected.
    SWIG_Lua_SetLife(proxy, nullptr);
}

// Records that their collections hold through std::shared_ptr and that know it (enable_shared_from_this): a
// handle shares the record instead of pointing into the collection, which may drop it.
template <class T>
constexpr bool kSharedRecord = std::is_base_of_v<std::enable_shared_from_this<T>, T>;

// Pushes a generator's data as a handle kept with the generator's handle (stack index 1): a shared record's
// handle shares the record, any other points into the collection. nil for null. Returns 1.
template <class T>
int PushRecordData(lua_State* L, T* data) {
    if (data == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    if constexpr (kSharedRecord<T>) {
        if (std::shared_ptr<T> shared = data->weak_from_this().lock()) {
            PushItemCell(L, std::move(shared));
            return 1;
        }
    }
    SWIG_Lua_NewDepPointerObj(L, data, tarnwell::swig::TypeSlot<T>);
    return 1;
}

template <class T>
struct CollectionMembers {
    // GetItem(index): a handle of the item's own cell that keeps the collection's handle alive; nil out of
    // range.
    static int GetItemBody(lua_State* L) {
        void* object = nullptr;
        if (SWIG_Lua_ConvertSelfPtr(L, 1, &object, tarnwell::swig::TypeSlot<ICollection<T>>) != 0 ||
            object == nullptr) {
            tarnwell::swig::RaiseArgumentError(L, 1);
        }
        const CollectionIndex index = tarnwell::swig::ScriptValue<CollectionIndex>::Get(L, 2);
        std::shared_ptr<T> item = static_cast<ICollection<T>*>(object)->GetItemHandle(index.value);
        if (item == nullptr) {
            lua_pushnil(L);
            return 1;
        }
        PushItemCell(L, std::move(item));
        return 1;
    }
    static constexpr lua_CFunction kGetItem = tarnwell::lua::Guarded<&GetItemBody>;

    static inline const swig_lua_method methods[] = {{"GetItem", kGetItem}, {nullptr, nullptr}};
};

// ---- generators over a collection -----------------------------------------------------------------------

template <class T>
ICollection<T>* RawCollection(ICollection<T>* collection) {
    return collection;
}
template <class T>
ICollection<T>* RawCollection(const CollectionPtr<T>& collection) {
    return collection.get();
}

// The Collection members of a generator of class G over items T: the getter pushes the collection as a handle
// holding one reference (nil without one); the setter follows another collection (nil: none).
template <class G, class T>
struct CollectionAccess {
    static int GetBody(lua_State* L) {
        G& generator = tarnwell::swig::detail::ConvertSelf<G>(L);
        tarnwell::PushCountedObject(L, RawCollection<T>(generator.GetCollection()),
                                    tarnwell::swig::TypeSlot<ICollection<T>>);
        return 1;
    }
    static void Set(G& generator, ICollection<T>* collection) { generator.SetCollection(collection); }

    static constexpr lua_CFunction kGet = tarnwell::lua::Guarded<&GetBody>;
    static constexpr lua_CFunction kSet = tarnwell::swig::Function<&Set>;
};

// The members of ItemGeneratorBase<T>: GetData and GetDataForItem give a plain pointer handle into the
// collection kept with the generator's handle (a shared record's handle shares the record; nil when the index
// or the item has no entry), and Collection.
template <class T>
struct ItemGeneratorMembers {
    using Generator = ItemGeneratorBase<T>;
    using Collection = CollectionAccess<Generator, T>;

    static int GetDataBody(lua_State* L) {
        Generator& generator = tarnwell::swig::detail::ConvertSelf<Generator>(L);
        return PushRecordData(L, generator.GetData(tarnwell::swig::ScriptValue<CollectionIndex>::Get(L, 2).value));
    }
    static int GetDataForItemBody(lua_State* L) {
        Generator& generator = tarnwell::swig::detail::ConvertSelf<Generator>(L);
        return PushRecordData(L, generator.GetDataForItem(tarnwell::swig::detail::ConvertObject<Node>(L, 2, 0)));
    }

    static inline const swig_lua_method methods[] = {
        {"GetData", tarnwell::lua::Guarded<&GetDataBody>},
        {"GetDataForItem", tarnwell::lua::Guarded<&GetDataForItemBody>},
        {"GetCollectionSwig", Collection::kGet},
        {"SetCollectionSwig", Collection::kSet},
        {nullptr, nullptr}};
    static inline const swig_lua_attribute attributes[] = {{"Collection", Collection::kGet, Collection::kSet},
                                                           {nullptr, nullptr, nullptr}};
};

// LibraryGenerator<T>(collection, movie, library name, character id), owned by its handle; not overloaded:
// missing arguments read as null, empty text or 0.
template <class T>
constexpr lua_CFunction kLibraryGeneratorConstructor =
    tarnwell::swig::Constructor<LibraryGenerator<T>, ICollection<T>*, Movie*, const Bstrlib::BString&, int>;

}  // namespace ondrel::script
