// The change-notifying collections: ICollectionNotify, the ICollection views of integers, texts and script
// values, and the VectorNotify collections that scripts make and fill.
//
// Collections are counted: each handle made by the constructor holds one reference, and so does every
// generator that shows the collection; the last release deletes it. An item handle keeps its collection's
// handle alive and holds the item's own cell, so it stays valid however the collection changes.

#include "Classes.h"
#include "NativeTypes.h"

#include "ondrel/script/ListClassTables.h"
#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;
using tarnwell::detail::ILuaEvent;

// ---- ICollectionNotify ------------------------------------------------------------------------------

template <ICollectionNotify::RangeEvent ICollectionNotify::*Event>
ILuaEvent* RangeEventOf(ICollectionNotify& collection) {
    // The result points into the collection itself and is never null; it is valid only as long as
    // the collection lives.
    return &(collection.*Event);
}
// RangeEventOf accepts only members of type RangeEvent, so this event and the next have plain
// functions of their own.
ILuaEvent* ItemsMovedOf(ICollectionNotify& collection) { return &collection.ItemsMoved; }
ILuaEvent* CollectionResetOf(ICollectionNotify& collection) { return &collection.CollectionReset; }

// Events are members of their collection: their handles keep the collection's handle alive.
const swig_lua_method ICollectionNotify_methods[] = {{"GetCount", Method<&ICollectionNotify::GetCount>},
                                                     {nullptr, nullptr}};
// The setters are all null: scripts reach the events through these rows but cannot replace them.
const swig_lua_attribute ICollectionNotify_attributes[] = {
    {"ItemsAdded", Function<&RangeEventOf<&ICollectionNotify::ItemsAdded>, Dependent>, nullptr},
    {"ItemsRemoved", Function<&RangeEventOf<&ICollectionNotify::ItemsRemoved>, Dependent>, nullptr},
    {"ItemsReplaced", Function<&RangeEventOf<&ICollectionNotify::ItemsReplaced>, Dependent>, nullptr},
    {"ItemsMoved", Function<&ItemsMovedOf, Dependent>, nullptr},
    {"CollectionReset", Function<&CollectionResetOf, Dependent>, nullptr},
    {nullptr, nullptr, nullptr}};
// ICollectionNotify is the root of the collection classes, so there is no slot to fill before the
// closing null.
swig_lua_class* ICollectionNotify_bases[] = {nullptr};
const char* ICollectionNotify_base_names[] = {nullptr};

// ---- ICollection<T> and VectorNotify<T> -------------------------------------------------------------

template <class T>
VectorNotify<T>* NewVector() {
    // The new collection starts empty; its first reference comes from the CountedCollection policy
    // named in kConstructor, not from this function.
    return new VectorNotify<T>();
}
template <class T>
void PushBack(VectorNotify<T>& collection, T value) {
    // The value is already this function's own copy, so it is moved in and not copied a second
    // time.
    collection.push_back(std::move(value));
}
template <class T>
void PopBack(VectorNotify<T>& collection) {
    collection.pop_back();
}
template <class T>
void Insert(VectorNotify<T>& collection, CollectionIndex index, T value) {
    // The index has been through CollectionIndex: 2 arrives as 2, while -1 arrives as 4294967295
    // and so cannot pass for the front of the list.
    collection.insert(index.value, std::move(value));
}
template <class T>
void Remove(VectorNotify<T>& collection, CollectionIndex index) {
    // The same conversion applies here, so a negative position cannot turn into 0 and take away
    // the first item.
    collection.remove(index.value);
}

// One set of tables for each element type. They are static members of a template so that every T
// gets its own wrapper functions and, above all, its own base slots.
template <class T>
struct Tables {
    // Only the methods that change the collection are listed; those of ICollection and GetCount
    // belong to the base records.
    static inline const swig_lua_method vectorMethods[] = {{"push_back", Function<&PushBack<T>>},
                                                           {"pop_back", Function<&PopBack<T>>},
                                                           {"insert", Function<&Insert<T>>},
                                                           {"remove", Function<&Remove<T>>},
                                                           {nullptr, nullptr}};
    static inline const swig_lua_attribute noAttributes[] = {{nullptr, nullptr, nullptr}};
    // A slot for ICollectionNotify and the closing null.
    static inline swig_lua_class* collectionBases[] = {nullptr, nullptr};
    // The base here differs with T, since VectorNotify<int> derives from the ICollection of int,
    // so the slot must not be shared between element types.
    static inline swig_lua_class* vectorBases[] = {nullptr, nullptr};
    // CountedCollection makes the new handle hold a reference, which ReleaseCollection in the
    // class record later gives back.
    static constexpr lua_CFunction kConstructor =
        Function<&NewVector<T>, CountedCollection<VectorNotify<T>>>;
};

// All three ICollection classes have the same base, so they can share this one name list.
const char* kCollectionBaseNames[] = {"ondrel::ICollectionNotify *", nullptr};
// These names are type strings, spaces inside the angle brackets included. The element is spelled
// as in the type string, which is not always the C++ name: string stands for BString.
const char* kVectorintBaseNames[] = {"ICollection< int > *", nullptr};
const char* kVectorstringBaseNames[] = {"ICollection< string > *", nullptr};
const char* kVectorLuaObjectBaseNames[] = {"ICollection< LuaObjectRef > *", nullptr};

// Builds the record of a read view. It has no constructor, because scripts make a VectorNotify
// instead, but it has a release function, because a handle of this type can hold a reference too.
template <class T>
constexpr swig_lua_class CollectionClass(const char* name) {
    return {name,         &TypeSlot<ICollection<T>>,         nullptr,
            &ReleaseCollection<ICollection<T>>, CollectionMembers<T>::methods, Tables<T>::noAttributes,
            Tables<T>::collectionBases, kCollectionBaseNames, nullptr};
}

// The base names are a parameter because their text depends on T and cannot be formed from it
// here. Nothing checks that they match T, so the caller must pass the list for the same element
// type.
template <class T>
constexpr swig_lua_class VectorClass(const char* name, const char** baseNames) {
    return {name,              &TypeSlot<VectorNotify<T>>, Tables<T>::kConstructor,
            &ReleaseCollection<VectorNotify<T>>, Tables<T>::vectorMethods,   Tables<T>::noAttributes,
            Tables<T>::vectorBases, baseNames,             nullptr};
}

}  // namespace

// Interfaces: a handle never releases one.
swig_lua_class ICollectionNotify_class = {"ICollectionNotify",
                                          &TypeSlot<ICollectionNotify>,
                                          nullptr,
                                          nullptr,
                                          ICollectionNotify_methods,
                                          ICollectionNotify_attributes,
                                          ICollectionNotify_bases,
                                          ICollectionNotify_base_names,
                                          nullptr};

// The record keeps the name as a pointer, so it has to be a text that lives as long as the
// program, as a literal does.
swig_lua_class ICollectionint_class = CollectionClass<int>("ICollectionint");
swig_lua_class ICollectionstring_class = CollectionClass<Bstrlib::BString>("ICollectionstring");
swig_lua_class ICollectionLuaObject_class = CollectionClass<tarnwell::LuaObjectRef>("ICollectionLuaObject");
// The element type, the script name and the base list must agree: int goes with VectorNotifyint
// and kVectorintBaseNames.
swig_lua_class VectorNotifyint_class = VectorClass<int>("VectorNotifyint", kVectorintBaseNames);
swig_lua_class VectorNotifystring_class = VectorClass<Bstrlib::BString>("VectorNotifystring", kVectorstringBaseNames);
swig_lua_class VectorNotifyLuaObject_class =
    VectorClass<tarnwell::LuaObjectRef>("VectorNotifyLuaObject", kVectorLuaObjectBaseNames);

}  // namespace ondrel::script
