#pragma once
// The script classes through which a module shows the records of one type T in list views, made from the
// engine's list templates: the collection interface ICollection<T>, a query result IQueryResult<T>, a
// collection class of the module's own (SimpleCollection<T>, which scripts may also make), the generator base
// ItemGeneratorBase<T> and the library generator LibraryGenerator<T>; for sequential lists the generator base
// SequentialItemGeneratorBase<T>, SequentialLibraryGenerator<T> and LUASequentialGenerator<T>. A module registers
// the classes of one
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
// ItemCreated hands each new item's record to its script handlers as the collection's own cell of it, through
// tarnwell::ScriptArgument<std::shared_ptr<T>>. A record class with a script type of its own (s_pvSwigType)
// that is ScriptVisible goes as a borrowed handle of the collection's record, valid while the record lives; any
// other record type declares, beside the type and visible wherever its generators are made,
//
//   namespace tarnwell {
//   template <>
//   struct ScriptArgument<MusicInfo> : Parvel::script::RecordArgument<MusicInfo> {};
//   }
//
// so that handlers get a handle that shares the collection's record: what a handler changes is the record the
// list shows, and the handle keeps it alive after the collection dropped it. Records that their collections
// hold through std::shared_ptr and that know it (derived from enable_shared_from_this) declare
// SharedRecordArgument<T> instead: GetItem, GetData and GetDataForItem then share the record too.

#include "IQueryResult.h"
#include "Parvel/SimpleCollection.h"

#include "ondrel/lists/LUASequentialGenerator.h"
#include "ondrel/lists/SequentialLibraryGenerator.h"
#include "ondrel/lists/UnclaimedItems.h"
#include "ondrel/script/ListClassTables.h"
#include "tarnwell/ScriptArgument.h"
#include "tarnwell/lua/LuaStateContext.h"
#include "tarnwell/event_detail.h"
#include "tarnwell/swig/Wrap.h"

#include <memory>
#include <type_traits>

namespace Parvel::script {

// The result policy of a service function that hands out a new collection of class C: the handle holds one
// reference of it.
using ondrel::script::CountedCollection;

namespace detail {

template <class T>
void DeleteRecordCell(void* cell) {
    delete static_cast<std::shared_ptr<T>*>(cell);
}

// Pushes a handle of T's class that shares the record; nil while no module has declared T.
template <class T>
void PushSharedRecord(lua_State* L, std::shared_ptr<T> record) {
    swig_type_info* type = tarnwell::swig::TypeSlot<T>;
    if (type == nullptr || record == nullptr) {
        lua_pushnil(L);
        return;
    }
    auto cell = std::make_unique<std::shared_ptr<T>>(std::move(record));
    SWIG_Lua_NewPointerObj(L, cell->get(), type, 1, &DeleteRecordCell<T>, cell.get());
    cell.release();
}

}  // namespace detail

// How a record type's values reach script handlers. The collection's own record (what ItemCreated hands out,
// as its collection's cell) goes as a handle that shares it: a handler changes the record itself, and the
// handle keeps it alive however long the script holds it. A record an event lends only by reference goes as
// the handler's own copy (a handle of T's class that the script owns). nil while no module has declared T.
template <class T>
struct RecordArgument {
    static void PushShared(tarnwell::LuaStateContext& context, const std::shared_ptr<T>& record) {
        detail::PushSharedRecord(context.GetState(), record);
    }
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

// A record that its collections share and that knows it (ondrel::script::kSharedRecord: held through
// std::shared_ptr, derived from enable_shared_from_this): handlers get a handle that shares the collection's
// record, also where an event lends it only by reference; a record nobody shares goes as the handler's own
// copy. nil while no module has declared T.
template <class T>
struct SharedRecordArgument {
    static void PushShared(tarnwell::LuaStateContext& context, const std::shared_ptr<T>& record) {
        detail::PushSharedRecord(context.GetState(), record);
    }
    static void Push(tarnwell::LuaStateContext& context, const T& record) {
        std::shared_ptr<T> shared = std::const_pointer_cast<T>(record.weak_from_this().lock());
        if constexpr (std::is_copy_constructible_v<T>) {
            if (shared == nullptr) {
                shared = std::make_shared<T>(record);
            }
        }
        detail::PushSharedRecord(context.GetState(), std::move(shared));
    }
};

namespace detail {

// The base class slots of one class record (filled when its module opens), one set per native class.
template <class Native>
inline swig_lua_class* kBaseSlots[3] = {};

inline const char* kCollectionBaseNames[] = {"ondrel::ICollectionNotify *", nullptr};
inline const char* kItemGeneratorBaseNames[] = {"ondrel::IItemGenerator *", nullptr};
inline const char* kSequentialGeneratorBaseNames[] = {"ondrel::ISequentialItemGenerator *", nullptr};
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

template <auto Member>
struct EventMember;
template <class Owner, class Event, Event Owner::*Member>
struct EventMember<Member> {
    static tarnwell::detail::ILuaEvent* Of(Owner& owner) { return &(owner.*Member); }
};
// The read-only attribute of a generator's public event: a handle of the event kept with the generator's.
template <auto Member>
constexpr swig_lua_attribute EventMemberAttribute(const char* name) {
    return {name, tarnwell::swig::Function<&EventMember<Member>::Of, tarnwell::swig::Dependent>, nullptr};
}

template <class T>
struct SequentialGeneratorMembers {
    using Generator = ondrel::SequentialItemGeneratorBase<T>;
    using Collection = ondrel::script::CollectionAccess<Generator, T>;

    static int GetDataByRealizedIndexBody(lua_State* L) {
        Generator& generator = tarnwell::swig::detail::ConvertSelf<Generator>(L);
        const ondrel::script::CollectionIndex index =
            tarnwell::swig::ScriptValue<ondrel::script::CollectionIndex>::Get(L, 2);
        return ondrel::script::PushRecordData(L, const_cast<T*>(generator.GetDataByRealizedIndex(index.value)));
    }

    static inline const swig_lua_method methods[] = {
        {"GetDataByRealizedIndex", tarnwell::lua::Guarded<&GetDataByRealizedIndexBody>},
        {"GetCollectionSwig", Collection::kGet},
        {"SetCollectionSwig", Collection::kSet},
        {nullptr, nullptr}};
    static inline const swig_lua_attribute attributes[] = {
        {"Collection", Collection::kGet, Collection::kSet},
        EventMemberAttribute<&Generator::ItemCreated>("ItemCreated"),
        EventMemberAttribute<&Generator::ItemDestroyed>("ItemDestroyed"),
        EventMemberAttribute<&Generator::HeaderCreated>("HeaderCreated"),
        EventMemberAttribute<&Generator::HeaderDestroyed>("HeaderDestroyed"),
        EventMemberAttribute<&Generator::GroupFunction>("GroupFunction"),
        EventMemberAttribute<&Generator::ExtendCanCreateHeaders>("ExtendCanCreateHeaders"),
        EventMemberAttribute<&Generator::ExtendInternalCreateHeader>("ExtendInternalCreateHeader"),
        EventMemberAttribute<&Generator::ExtendInternalCreateNode>("ExtendInternalCreateNode"),
        EventMemberAttribute<&Generator::ExtendInternalGetHeaderSize>("ExtendInternalGetHeaderSize"),
        EventMemberAttribute<&Generator::ExtendInternalGetItemSize>("ExtendInternalGetItemSize"),
        {nullptr, nullptr, nullptr}};
};

template <class T, const char* SetHeaderComponentName>
struct SequentialLibraryGeneratorMembers {
    using Generator = ondrel::SequentialLibraryGenerator<T>;
    using ById = void (Generator::*)(ondrel::Movie*, const Bstrlib::BString&, int);
    using ByName = void (Generator::*)(ondrel::Movie*, const Bstrlib::BString&, const Bstrlib::BString&);

    // Exactly four values, the generator included: a number in the fourth is the library id (after the component
    // name), anything else the component name (after the library name).
    static inline const swig_lua_method methods[] = {
        {"SetHeaderComponent",
         tarnwell::swig::Overloaded<
             SetHeaderComponentName,
             tarnwell::swig::Form<4, tarnwell::swig::Method<static_cast<ById>(&Generator::SetHeaderComponent)>,
                                  tarnwell::swig::IsNumber<4>>,
             tarnwell::swig::Form<4, tarnwell::swig::Method<static_cast<ByName>(&Generator::SetHeaderComponent)>>>},
        {nullptr, nullptr}};
    static constexpr lua_CFunction kConstructor =
        tarnwell::swig::Constructor<Generator, ondrel::ICollection<T>*, ondrel::Movie*, const Bstrlib::BString&, int>;
};

template <class T>
struct ScriptSequentialGeneratorMembers {
    using Generator = ondrel::LUASequentialGenerator<T>;

    static void ReleaseUnclaimed(void* item) { ondrel::lists::ReleaseUnclaimed(static_cast<ondrel::IListItem*>(item)); }

    // The new item (nil before the generator has a view); its handle deletes it when collected unless a
    // generator claimed it by then.
    static int CreateComponentFromLibraryBody(lua_State* L) {
        Generator& generator = tarnwell::swig::detail::ConvertSelf<Generator>(L);
        ondrel::Movie* movie = tarnwell::swig::detail::ConvertObject<ondrel::Movie>(L, 2, 0);
        const Bstrlib::BString libraryName = tarnwell::swig::ScriptValue<Bstrlib::BString>::Get(L, 3);
        const int id = tarnwell::swig::ScriptValue<int>::Get(L, 4);
        ondrel::ComponentListItem* item = generator.CreateComponentFromLibrary(movie, libraryName, id);
        SWIG_Lua_NewPointerObj(L, item, tarnwell::swig::TypeSlot<ondrel::ComponentListItem>, 1, &ReleaseUnclaimed,
                               static_cast<ondrel::IListItem*>(item));
        return 1;
    }

    static inline const swig_lua_method methods[] = {
        {"CreateComponentFromLibrary", tarnwell::lua::Guarded<&CreateComponentFromLibraryBody>}, {nullptr, nullptr}};
    static constexpr lua_CFunction kConstructor = tarnwell::swig::Constructor<Generator, ondrel::ICollection<T>*>;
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

// The class of SequentialItemGeneratorBase<T>: GetDataByRealizedIndex, Collection and the generator's ten events
// (read-only), besides ISequentialItemGenerator's members. Its handles never release a generator.
template <class T>
constexpr swig_lua_class SequentialGeneratorClass(const char* name) {
    using Generator = ondrel::SequentialItemGeneratorBase<T>;
    return {name,
            &tarnwell::swig::TypeSlot<Generator>,
            nullptr,
            nullptr,
            detail::SequentialGeneratorMembers<T>::methods,
            detail::SequentialGeneratorMembers<T>::attributes,
            detail::kBaseSlots<Generator>,
            detail::kSequentialGeneratorBaseNames,
            nullptr};
}

// The class of SequentialLibraryGenerator<T> (`baseNames`: its generator base): the constructor (collection,
// movie, library name, character id) and SetHeaderComponent in its two forms; `SetHeaderComponentName` names the
// overload in its error ("<Class>_SetHeaderComponent").
template <class T, const char* SetHeaderComponentName>
constexpr swig_lua_class SequentialLibraryGeneratorClass(const char* name, const char** baseNames) {
    using Generator = ondrel::SequentialLibraryGenerator<T>;
    using Members = detail::SequentialLibraryGeneratorMembers<T, SetHeaderComponentName>;
    return {name,
            &tarnwell::swig::TypeSlot<Generator>,
            Members::kConstructor,
            tarnwell::swig::Destructor<Generator>,
            Members::methods,
            detail::kNoAttributes,
            detail::kBaseSlots<Generator>,
            baseNames,
            &Generator::s_pvSwigType};
}

// The class of LUASequentialGenerator<T> (`baseNames`: its generator base): the constructor (collection) and
// CreateComponentFromLibrary (movie, library name, character id).
template <class T>
constexpr swig_lua_class ScriptSequentialGeneratorClass(const char* name, const char** baseNames) {
    using Generator = ondrel::LUASequentialGenerator<T>;
    using Members = detail::ScriptSequentialGeneratorMembers<T>;
    return {name,
            &tarnwell::swig::TypeSlot<Generator>,
            Members::kConstructor,
            tarnwell::swig::Destructor<Generator>,
            Members::methods,
            detail::kNoAttributes,
            detail::kBaseSlots<Generator>,
            baseNames,
            &Generator::s_pvSwigType};
}

}  // namespace Parvel::script
