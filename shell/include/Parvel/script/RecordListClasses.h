#pragma once
// The script classes through which a module shows the records of one type T in list views, made from the
// engine's list templates: the collection interface ICollection<T>, a query result IQueryResult<T>, a
// collection class of the module's own (SimpleCollection<T>, which scripts may also make), the generator base
// ItemGeneratorBase<T> and the library generator LibraryGenerator<T>. A module registers the classes of one
// record type in a few lines beside its other class records:
//
//   const char* kMusicInfoResultBases[] = {"ICollection< Parvel::database::MusicInfo > *", nullptr};
//   const char* kMusicInfoLibraryBases[] = {"ondrel::ItemGeneratorBase< Parvel::database::MusicInfo > *",
//                                           "ondrel::ILibraryGenerator *", nullptr};
//   swig_lua_class ICollectionMusicInfo_class = CollectionClass<MusicInfo>("ICollectionMusicInfo");
//   swig_lua_class IQueryResultMusicInfo_class =
//       QueryResultClass<MusicInfo>("IQueryResultMusicInfo", kMusicInfoResultBases);
//   swig_lua_class ItemGeneratorBaseMusicInfo_class = ItemGeneratorClass<MusicInfo>("ItemGeneratorBaseMusicInfo");
//   swig_lua_class LibraryGeneratorMusicInfo_class =
//       LibraryGeneratorClass<MusicInfo>("LibraryGeneratorMusicInfo", kMusicInfoLibraryBases);
//
// Base names are the readable names of the module's type table, where the types and their casts are declared
// as for every class (a library generator converts to its generator base, IItemGenerator, IGenerator,
// ICollectionNotify and, as its second base, ILibraryGenerator).
//
// What the classes own:
//  - collection and query-result handles hold one reference of their collection (GetCollectionSwig, a
//    service's new collection, the SimpleCollection constructor) and release it when collected;
//  - a library generator belongs to the handle its constructor made until a list view takes it
//    (SetGenerator); the view then deletes it when it takes another, and the handle raises afterwards. The
//    view hands out the generator's handle of its own class (GetGenerator) through LibraryGenerator<T>::
//    s_pvSwigType, which the class record fills;
//  - records are never the script's: GetItem gives a handle of the record's own cell that keeps the
//    collection's handle alive, GetData and GetDataForItem a handle kept with the generator's.
//
// ItemCreated hands each new item's record to its script handlers through tarnwell::ScriptArgument<T>. A
// record class with a script type of its own (s_pvSwigType) that is ScriptVisible goes as a borrowed handle
// that dies with the generator's copy of the record; any other record type declares, beside the type and
// visible wherever its generators are made,
//
//   namespace tarnwell {
//   template <>
//   struct ScriptArgument<MusicInfo> : Parvel::script::RecordArgument<MusicInfo> {};
//   }

#include "IQueryResult.h"
#include "Parvel/SimpleCollection.h"

#include "ondrel/script/ListClassTables.h"
#include "tarnwell/ScriptArgument.h"
#include "tarnwell/lua/LuaStateContext.h"
#include "tarnwell/swig/Wrap.h"

namespace Parvel::script {

// The result policy of a service function that hands out a new collection of class C: the handle holds one
// reference of it.
using ondrel::script::CountedCollection;

// A record that ItemCreated lends its handlers as the handler's own copy (a handle of T's class that the
// script owns): the generator's record lives only for the firing, and a handler may keep what it gets. nil
// while no module has declared T.
template <class T>
struct RecordArgument {
    static void Push(tarnwell::LuaStateContext& context, const T& record) {
        lua_State* L = context.GetState();
        swig_type_info* type = tarnwell::swig::TypeSlot<T>;
        if (type == nullptr) {
            lua_pushnil(L);
            return;
        }
        T* copy = new T(record);
        SWIG_Lua_NewPointerObj(L, copy, type, 1, tarnwell::swig::Destructor<T>, copy);
    }
};

namespace detail {

// The base class slots of one class record (filled when its module opens), one set per native class.
template <class Native>
inline swig_lua_class* kBaseSlots[3] = {};

inline const char* kCollectionBaseNames[] = {"ondrel::ICollectionNotify *", nullptr};
inline const char* kItemGeneratorBaseNames[] = {"ondrel::IItemGenerator *", nullptr};
inline const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};
inline const swig_lua_method kNoMethods[] = {{nullptr, nullptr}};

template <class T>
struct QueryResultMembers {
    using Result = database::IQueryResult<T>;

    static tarnwell::detail::ILuaEvent* QueryOutDatedOf(Result& result) { return &result.QueryOutDated; }
    // The event is a member of its result: its handle keeps the result's handle alive.
    static constexpr lua_CFunction kGet = tarnwell::swig::Function<&QueryOutDatedOf, tarnwell::swig::Dependent>;
    // Assigning the attribute raises the runtime's "This variable is immutable".
    static int Immutable(lua_State* L) { return SWIG_Lua_set_immutable(L); }

    static inline const swig_lua_method methods[] = {{"GetQueryOutDated", kGet}, {nullptr, nullptr}};
    static inline const swig_lua_attribute attributes[] = {{"QueryOutDated", kGet, &Immutable},
                                                           {nullptr, nullptr, nullptr}};
};

template <class T>
struct SimpleCollectionMembers {
    using Collection = SimpleCollection<T>;

    static Collection* New() { return new Collection(); }
    static void AddItem(Collection& collection, const T& item) { collection.AddItem(item); }

    static constexpr lua_CFunction kConstructor =
        tarnwell::swig::Function<&New, ondrel::script::CountedCollection<Collection>>;
    static inline const swig_lua_method methods[] = {
        {"GetCount", tarnwell::swig::Method<&Collection::GetCount>},
        {"GetItem", ondrel::script::CollectionMembers<T>::kGetItem},
        {"AddItem", tarnwell::swig::Function<&AddItem>},
        {nullptr, nullptr}};
};

}  // namespace detail

// The class of the collection interface ICollection<T>: GetItem, besides ICollectionNotify's members.
template <class T>
constexpr swig_lua_class CollectionClass(const char* name) {
    using Collection = ondrel::ICollection<T>;
    return {name,
            &tarnwell::swig::TypeSlot<Collection>,
            nullptr,
            &ondrel::script::ReleaseCollection<Collection>,
            ondrel::script::CollectionMembers<T>::methods,
            detail::kNoAttributes,
            detail::kBaseSlots<Collection>,
            detail::kCollectionBaseNames,
            nullptr};
}

// A collection class C of the module's own with no members beyond its bases' (`baseNames`: its ICollection).
template <class C>
constexpr swig_lua_class OwnCollectionClass(const char* name, const char** baseNames) {
    return {name,
            &tarnwell::swig::TypeSlot<C>,
            nullptr,
            &ondrel::script::ReleaseCollection<C>,
            detail::kNoMethods,
            detail::kNoAttributes,
            detail::kBaseSlots<C>,
            baseNames,
            nullptr};
}

// The class of IQueryResult<T> (`baseNames`: its ICollection): the read-only event QueryOutDated.
template <class T>
constexpr swig_lua_class QueryResultClass(const char* name, const char** baseNames) {
    using Result = database::IQueryResult<T>;
    return {name,
            &tarnwell::swig::TypeSlot<Result>,
            nullptr,
            &ondrel::script::ReleaseCollection<Result>,
            detail::QueryResultMembers<T>::methods,
            detail::QueryResultMembers<T>::attributes,
            detail::kBaseSlots<Result>,
            baseNames,
            nullptr};
}

// The class of SimpleCollection<T> (`baseNames`: its ICollection): a constructor without arguments giving a
// new empty collection that the handle holds one reference of, GetCount, GetItem and AddItem (a copy of the
// record; no change event).
template <class T>
constexpr swig_lua_class SimpleCollectionClass(const char* name, const char** baseNames) {
    using Collection = SimpleCollection<T>;
    return {name,
            &tarnwell::swig::TypeSlot<Collection>,
            detail::SimpleCollectionMembers<T>::kConstructor,
            &ondrel::script::ReleaseCollection<Collection>,
            detail::SimpleCollectionMembers<T>::methods,
            detail::kNoAttributes,
            detail::kBaseSlots<Collection>,
            baseNames,
            nullptr};
}

// The class of ItemGeneratorBase<T>: GetData, GetDataForItem and Collection, besides IItemGenerator's members
// (ItemCreated among them). A record type that stands for another (a handle record: the generator shows
// counted references to records that cannot be copied) gives its own `Members` (methods and attributes of
// the same names) that hand scripts the records it stands for.
template <class T, class Members = ondrel::script::ItemGeneratorMembers<T>>
constexpr swig_lua_class ItemGeneratorClass(const char* name) {
    using Generator = ondrel::ItemGeneratorBase<T>;
    return {name,
            &tarnwell::swig::TypeSlot<Generator>,
            nullptr,
            tarnwell::swig::Destructor<Generator>,
            Members::methods,
            Members::attributes,
            detail::kBaseSlots<Generator>,
            detail::kItemGeneratorBaseNames,
            nullptr};
}

// The class of LibraryGenerator<T> (`baseNames`: its generator base and ILibraryGenerator): the constructor
// (collection, movie, library name, character id), nothing else of its own. A handle record type gives its own
// `constructor`, which takes the collection of the records it stands for.
template <class T>
constexpr swig_lua_class LibraryGeneratorClass(
    const char* name, const char** baseNames,
    lua_CFunction constructor = ondrel::script::kLibraryGeneratorConstructor<T>) {
    using Generator = ondrel::LibraryGenerator<T>;
    return {name,
            &tarnwell::swig::TypeSlot<Generator>,
            constructor,
            tarnwell::swig::Destructor<Generator>,
            detail::kNoMethods,
            detail::kNoAttributes,
            detail::kBaseSlots<Generator>,
            baseNames,
            &Generator::s_pvSwigType};
}

}  // namespace Parvel::script
