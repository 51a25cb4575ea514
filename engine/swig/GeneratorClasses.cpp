// The item generators: the interfaces IGenerator, IItemGenerator, ISequentialItemGenerator and
// ILibraryGenerator, the generator bases over integers, texts and script values, and the generators that
// scripts make: LibraryGenerator, SequentialLibraryGenerator and LUASequentialGenerator.
//
// A script-made generator belongs to its handle until a list view takes it (SetGenerator); the view deletes it
// when it is replaced, and the handle then raises. Items and headers belong to their generator: item handles
// given out here are borrowed, except those of CreateComponentFromLibrary, which delete their item when
// collected while no generator has claimed it. A collection handle holds one counted reference.

#include "Classes.h"
#include "ListMembers.h"
#include "NativeTypes.h"
#include "ondrel/script/UnclaimedItemHandle.h"

#include "ondrel/script/ListClassTables.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Wrap.h"

#include <cstdint>

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;
using Bstrlib::BString;
using tarnwell::LuaObjectRef;
using tarnwell::detail::ILuaEvent;

// ---- IGenerator ---------------------------------------------------------------------------------------

const swig_lua_method IGenerator_methods[] = {
    {"HintDelayVirtualization", Method<&IGenerator::HintDelayVirtualization>},
    {"HintEnableVirtualization", Method<&IGenerator::HintEnableVirtualization>},
    {"GetForceImmediateCleanup", Method<&IGenerator::GetForceImmediateCleanup>},
    {"SetForceImmediateCleanup", Method<&IGenerator::SetForceImmediateCleanup>},
    {"GetMaximumItemsPendingCleanup", Method<&IGenerator::GetMaximumItemsPendingCleanup>},
    {"SetMaximumItemsPendingCleanup", Method<&IGenerator::SetMaximumItemsPendingCleanup>},
    {"GetCleanupIdleDelay", Method<&IGenerator::GetCleanupIdleDelay>},
    {"SetCleanupIdleDelay", Method<&IGenerator::SetCleanupIdleDelay>},
    {nullptr, nullptr}};
// Each attribute reuses the getter and setter of the method table, so assigning CleanupIdleDelay
// runs SetCleanupIdleDelay and nothing is stored on the script side.
const swig_lua_attribute IGenerator_attributes[] = {
    {"ForceImmediateCleanup", Method<&IGenerator::GetForceImmediateCleanup>,
     Method<&IGenerator::SetForceImmediateCleanup>},
    {"MaximumItemsPendingCleanup", Method<&IGenerator::GetMaximumItemsPendingCleanup>,
     Method<&IGenerator::SetMaximumItemsPendingCleanup>},
    {"CleanupIdleDelay", Method<&IGenerator::GetCleanupIdleDelay>, Method<&IGenerator::SetCleanupIdleDelay>},
    {nullptr, nullptr, nullptr}};
// Runs parallel to the name list below: one slot per base name and a closing null. The array is
// writable because SWIG's Lua runtime resolves each base name to a class and stores it in the slot
// with the same index.
swig_lua_class* IGenerator_bases[] = {nullptr, nullptr};
// The base is given by its type name, so the text must match the registered type exactly,
// including the space before the asterisk.
const char* IGenerator_base_names[] = {"ondrel::ICollectionNotify *", nullptr};

// ---- IItemGenerator -----------------------------------------------------------------------------------

// Scripts pass no flag pointer: whether the item is new is not asked.
IListItem* RealizeItem(IItemGenerator& generator, CollectionIndex index) {
    return generator.RealizeItem(index.value, nullptr);
}
// Free functions like this one stand in for the member where a script index has to be unwrapped
// first. The generator is the first parameter, so a script still calls it as a method, with the
// index as argument 2.
void VirtualizeItem(IItemGenerator& generator, CollectionIndex index) { generator.VirtualizeItem(index.value); }
IListItem* GetItem(IItemGenerator& generator, CollectionIndex index) { return generator.GetItem(index.value); }
// Returns void, so a script gets no result from the call whatever the native member returns.
void SelectObject(IItemGenerator& generator, Node* node) { generator.SelectObject(node); }

// Turns an event getter, passed as a template argument, into a function that returns the event's
// address. The getter must return a reference, since the address of a temporary would not compile.
// Converting to ILuaEvent* lets events of different native types reach scripts as one class.
template <auto Get>
ILuaEvent* EventOf(IItemGenerator& generator) {
    return &(generator.*Get)();
}

// Each of these constants is used twice, as a Get method and as a read-only attribute, so both
// give the script the same event.
constexpr lua_CFunction kSelectedIndexChanged =
    Function<&EventOf<&IItemGenerator::GetSelectedIndexChanged>, Dependent>;
// The native getter is called GetItemCreatedEvent here, while scripts see GetItemCreated, in line
// with the other events.
constexpr lua_CFunction kItemCreated = Function<&EventOf<&IItemGenerator::GetItemCreatedEvent>, Dependent>;
constexpr lua_CFunction kItemDestroyed = Function<&EventOf<&IItemGenerator::GetItemDestroyed>, Dependent>;
constexpr lua_CFunction kHeadItemCreated = Function<&EventOf<&IItemGenerator::GetHeadItemCreated>, Dependent>;
constexpr lua_CFunction kHeadItemDestroyed = Function<&EventOf<&IItemGenerator::GetHeadItemDestroyed>, Dependent>;
constexpr lua_CFunction kTailItemCreated = Function<&EventOf<&IItemGenerator::GetTailItemCreated>, Dependent>;
constexpr lua_CFunction kTailItemDestroyed = Function<&EventOf<&IItemGenerator::GetTailItemDestroyed>, Dependent>;

// Members whose signature suits scripts are bound directly with Method. Those that take a
// CollectionIndex, and SelectObject, go through the free functions above with Function.
const swig_lua_method IItemGenerator_methods[] = {
    {"RealizeItem", Function<&RealizeItem>},
    {"VirtualizeItem", Function<&VirtualizeItem>},
    {"GetItem", Function<&GetItem>},
    {"Reset", Method<&IItemGenerator::Reset>},
    {"SelectObject", Function<&SelectObject>},
    {"GetIndexForItem", Method<&IItemGenerator::GetIndexForItem>},
    {"GetChildNodeFromObject", Method<&IItemGenerator::GetChildNodeFromObject>},
    {"GetSelectedIndex", Method<&IItemGenerator::GetSelectedIndex>},
    {"SelectIndex", Method<&IItemGenerator::SelectIndex>},
    {"GetRecycleItems", Method<&IItemGenerator::GetRecycleItems>},
    {"SetRecycleItems", Method<&IItemGenerator::SetRecycleItems>},
    {"GetSelectedIndexChanged", kSelectedIndexChanged},
    {"GetItemCreated", kItemCreated},
    {"GetItemDestroyed", kItemDestroyed},
    {"GetHeadItemCreated", kHeadItemCreated},
    {"GetHeadItemDestroyed", kHeadItemDestroyed},
    {"GetTailItemCreated", kTailItemCreated},
    {"GetTailItemDestroyed", kTailItemDestroyed},
    {nullptr, nullptr}};
// Assigning SelectedIndex calls SelectIndex, so it performs a selection rather than storing a
// number. The events have a null setter: a script cannot replace an event, it adds and removes
// listeners through connect and disconnect on the event it reads.
const swig_lua_attribute IItemGenerator_attributes[] = {
    {"SelectedIndex", Method<&IItemGenerator::GetSelectedIndex>, Method<&IItemGenerator::SelectIndex>},
    {"RecycleItems", Method<&IItemGenerator::GetRecycleItems>, Method<&IItemGenerator::SetRecycleItems>},
    {"SelectedIndexChanged", kSelectedIndexChanged, nullptr},
    {"ItemCreated", kItemCreated, nullptr},
    {"ItemDestroyed", kItemDestroyed, nullptr},
    {"HeadItemCreated", kHeadItemCreated, nullptr},
    {"HeadItemDestroyed", kHeadItemDestroyed, nullptr},
    {"TailItemCreated", kTailItemCreated, nullptr},
    {"TailItemDestroyed", kTailItemDestroyed, nullptr},
    {nullptr, nullptr, nullptr}};
swig_lua_class* IItemGenerator_bases[] = {nullptr, nullptr};
// Through this name the virtualization and cleanup members of IGenerator are inherited, which is
// why the tables above do not repeat them.
const char* IItemGenerator_base_names[] = {"ondrel::IGenerator *", nullptr};

// ---- ILibraryGenerator --------------------------------------------------------------------------------

const swig_lua_method ILibraryGenerator_methods[] = {
    {"SetHeadItemComponent", Method<&ILibraryGenerator::SetHeadItemComponent>},
    {"SetTailItemComponent", Method<&ILibraryGenerator::SetTailItemComponent>},
    {nullptr, nullptr}};
// A root without parents. LibraryGenerator names it as its second base and gets the head and tail
// component setters from it.
swig_lua_class* ILibraryGenerator_bases[] = {nullptr};
const char* ILibraryGenerator_base_names[] = {nullptr};

// ---- ItemGeneratorBase -------------------------------------------------------------------------------

template <class T>
struct ItemBase {
    // A static member of a template exists once per T, so the integer and text classes each have
    // their own slots for the runtime to fill. The size is one base plus the closing null.
    static inline swig_lua_class* bases[] = {nullptr, nullptr};
};
// Shared by both element types, because the parent interface does not depend on T. The names are
// only read, so they need no copy per class.
const char* kItemBaseNames[] = {"ondrel::IItemGenerator *", nullptr};

// ---- LibraryGenerator ---------------------------------------------------------------------------------

template <class T>
struct Library {
    // Empty on purpose of the design: everything a script calls on a library generator comes from
    // its two bases.
    static inline const swig_lua_method methods[] = {{nullptr, nullptr}};
    // Three slots for two bases and the closing null. The count must follow the name lists below;
    // a third base name would need a fourth slot here.
    static inline swig_lua_class* bases[] = {nullptr, nullptr, nullptr};
    static constexpr lua_CFunction kConstructor =
        kLibraryGeneratorConstructor<T>;
};
// These lists depend on the element type, because the first base is a template over it. Entry 0
// belongs to slot 0 of Library<int>::bases and entry 1 to slot 1, so the order has to agree with
// the array.
const char* kLibraryintBaseNames[] = {"ondrel::ItemGeneratorBase< int > *", "ondrel::ILibraryGenerator *", nullptr};
// The type name says string although the C++ element is BString. It is the registered spelling
// that counts here, not the C++ one.
const char* kLibrarystringBaseNames[] = {"ondrel::ItemGeneratorBase< string > *", "ondrel::ILibraryGenerator *",
                                         nullptr};

// ---- ISequentialItemGenerator -------------------------------------------------------------------------

using Sequential = ISequentialItemGenerator;

// Overwrites nothing in the script's argument; it only passes the unwrapped index on to the member
// of the same name.
void SetStartIndex(Sequential& generator, CollectionIndex index) { generator.SetStartIndex(index.value); }
// -1 beyond the run.
std::int64_t RealizedIndexToCollectionIndex(Sequential& generator, CollectionIndex index) {
    // The native result is unsigned and marks a missing entry with all bits set. Widened directly,
    // that would reach the script as 4294967295, so it is compared first and returned as -1. An
    // ordinary result such as 7 passes through as 7, and the 64-bit return type holds every other
    // unsigned value without turning it negative.
    const std::uint32_t collectionIndex = generator.RealizedIndexToCollectionIndex(index.value);
    return collectionIndex == static_cast<std::uint32_t>(-1) ? -1 : static_cast<std::int64_t>(collectionIndex);
}
// Named differently from GetItem above because a second overload would make &GetItem ambiguous as
// a template argument. Scripts still see it as GetItem.
IListItem* GetRealizedItem(Sequential& generator, CollectionIndex index) { return generator.GetItem(index.value); }
// The index counts within the realized run, not within the whole collection, even though the
// parameter type is CollectionIndex. The same holds for GetRealizedItem and
// RealizedIndexToCollectionIndex.
bool IsRealizedItemAHeader(Sequential& generator, CollectionIndex index) {
    return generator.IsRealizedItemAHeader(index.value);
}

// The Move functions, the item count and the index lookups all concern the realized run. To get
// from a position in it to the collection, a script calls RealizedIndexToCollectionIndex.
const swig_lua_method ISequentialItemGenerator_methods[] = {
    {"IsInitialized", Method<&Sequential::IsInitialized>},
    {"SetStartIndex", Function<&SetStartIndex>},
    {"MovePreviousHead", Method<&Sequential::MovePreviousHead>},
    {"MoveNextTail", Method<&Sequential::MoveNextTail>},
    {"MoveNextHead", Method<&Sequential::MoveNextHead>},
    {"MovePreviousTail", Method<&Sequential::MovePreviousTail>},
    {"GetRealizedItemCount", Method<&Sequential::GetRealizedItemCount>},
    {"RealizedIndexToCollectionIndex", Function<&RealizedIndexToCollectionIndex>},
    {"GetItem", Function<&GetRealizedItem>},
    {"IsRealizedItemAHeader", Function<&IsRealizedItemAHeader>},
    {"GetRealizedIndexForItem", Method<&Sequential::GetRealizedIndexForItem>},
    {"GetChildNodeFromObject", Method<&Sequential::GetChildNodeFromObject>},
    {"GetSelectedIndex", Method<&Sequential::GetSelectedIndex>},
    {"SelectRealizedIndex", Method<&Sequential::SelectRealizedIndex>},
    {"GetRecycleItems", Method<&Sequential::GetRecycleItems>},
    {"SetRecycleItems", Method<&Sequential::SetRecycleItems>},
    {"GetRecycleHeaders", Method<&Sequential::GetRecycleHeaders>},
    {"SetRecycleHeaders", Method<&Sequential::SetRecycleHeaders>},
    {nullptr, nullptr}};
// SelectedIndex is written through SelectRealizedIndex, so the number assigned is a position in
// the realized run. The attribute of the same name on IItemGenerator goes through SelectIndex
// instead, so code moved between the two kinds of generator has to convert its index.
const swig_lua_attribute ISequentialItemGenerator_attributes[] = {
    {"SelectedIndex", Method<&Sequential::GetSelectedIndex>, Method<&Sequential::SelectRealizedIndex>},
    {"RecycleItems", Method<&Sequential::GetRecycleItems>, Method<&Sequential::SetRecycleItems>},
    {"RecycleHeaders", Method<&Sequential::GetRecycleHeaders>, Method<&Sequential::SetRecycleHeaders>},
    {nullptr, nullptr, nullptr}};
swig_lua_class* ISequentialItemGenerator_bases[] = {nullptr, nullptr};
// A sequential generator descends from IGenerator directly, not from IItemGenerator, so members of
// the latter such as RealizeItem are not inherited.
const char* ISequentialItemGenerator_base_names[] = {"ondrel::IGenerator *", nullptr};

// ---- SequentialItemGeneratorBase ----------------------------------------------------------------------

// The entry's data as a script value: a number, or the kept script value (nil for an empty reference);
// nil beyond the run.
void PushEntry(lua_State* L, const int& data) { lua_pushinteger(L, data); }
// Both overloads must leave exactly one value on the stack, because the caller reports one result
// in every case.
void PushEntry(lua_State* L, const LuaObjectRef& data) {
    // Push returns false when it has put nothing on the stack. Without the nil, the caller's
    // single result would be whatever lies on top at that moment.
    if (!data.Push(L)) {
        lua_pushnil(L);
    }
}
// Reads the generator from argument 1 and the realized index from argument 2, then pushes one
// value. It works on the Lua stack itself because the type of the result depends on T and on
// whether an entry exists.
template <class T>
int GetDataByRealizedIndexBody(lua_State* L) {
    auto& generator = tarnwell::swig::detail::ConvertSelf<SequentialItemGeneratorBase<T>>(L);
    // The result is a pointer so that a missing entry differs from an entry that holds zero: with
    // T = int, a stored 0 reaches the script as 0 and a null pointer as nil. It is used at once
    // and not kept.
    const T* data = generator.GetDataByRealizedIndex(ScriptValue<CollectionIndex>::Get(L, 2).value);
    if (data == nullptr) {
        lua_pushnil(L);
    } else {
        // Overload resolution on T picks the conversion here. A new element type needs its own
        // PushEntry, declared before this template if argument-dependent lookup cannot find it.
        PushEntry(L, *data);
    }
    return 1;
}

// Tables for the sequential base, one set per element type. The collection accessors come from
// CollectionAccess, so they agree on T with the generator they serve.
template <class T>
struct SequentialBase {
    using Generator = SequentialItemGeneratorBase<T>;
    using Collection = CollectionAccess<Generator, T>;
    // The first entry is a plain stack function and therefore needs Guarded around it; the
    // collection accessors are ready-made constants.
    static inline const swig_lua_method methods[] = {
        {"GetDataByRealizedIndex", tarnwell::lua::Guarded<&GetDataByRealizedIndexBody<T>>},
        {"GetCollectionSwig", Collection::kGet},
        {"SetCollectionSwig", Collection::kSet},
        {nullptr, nullptr}};
    // The Collection attribute and the two Swig-named methods use the same accessor pair. The
    // remaining rows are made from pointers to members of the generator, where IItemGenerator uses
    // getter functions for its events.
    static inline const swig_lua_attribute attributes[] = {
        {"Collection", Collection::kGet, Collection::kSet},
        FieldEventAttribute<&Generator::ItemCreated>("ItemCreated"),
        FieldEventAttribute<&Generator::ItemDestroyed>("ItemDestroyed"),
        FieldEventAttribute<&Generator::HeaderCreated>("HeaderCreated"),
        FieldEventAttribute<&Generator::HeaderDestroyed>("HeaderDestroyed"),
        FieldEventAttribute<&Generator::GroupFunction>("GroupFunction"),
        FieldEventAttribute<&Generator::ExtendCanCreateHeaders>("ExtendCanCreateHeaders"),
        FieldEventAttribute<&Generator::ExtendInternalCreateHeader>("ExtendInternalCreateHeader"),
        FieldEventAttribute<&Generator::ExtendInternalCreateNode>("ExtendInternalCreateNode"),
        FieldEventAttribute<&Generator::ExtendInternalGetHeaderSize>("ExtendInternalGetHeaderSize"),
        FieldEventAttribute<&Generator::ExtendInternalGetItemSize>("ExtendInternalGetItemSize"),
        {nullptr, nullptr, nullptr}};
    static inline swig_lua_class* bases[] = {nullptr, nullptr};
};
// One list for both element types, since the parent interface is not a template. The slots it
// belongs to are still separate for each T.
const char* kSequentialBaseNames[] = {"ondrel::ISequentialItemGenerator *", nullptr};

// ---- SequentialLibraryGenerator -----------------------------------------------------------------------

template <class T, const char* Name>
struct SequentialLibrary {
    using Generator = SequentialLibraryGenerator<T>;
    using ById = void (Generator::*)(Movie*, const BString&, int);
    using ByName = void (Generator::*)(Movie*, const BString&, const BString&);
    // Four arguments, the generator included: a number in the fourth is the identifier, anything else a name.
    static inline const swig_lua_method methods[] = {
        {"SetHeaderComponent", Overloaded<Name, Form<4, Method<static_cast<ById>(&Generator::SetHeaderComponent)>,
                                                     IsNumber<4>>,
                                          Form<4, Method<static_cast<ByName>(&Generator::SetHeaderComponent)>>>},
        {nullptr, nullptr}};
    static inline swig_lua_class* bases[] = {nullptr, nullptr};
    // A script passes the collection, the movie, a text and an integer, in that order. Reordering
    // the types here changes the script interface, as the arguments are matched by position.
    static constexpr lua_CFunction kConstructor =
        Constructor<Generator, ICollection<T>*, Movie*, const BString&, int>;
};
// Passed to the template as an argument, which requires an array with static storage; a string
// literal would not be accepted. A call such as generator:SetHeaderComponent(movie, "lib", 7) has
// the number 7 as argument 4 and takes the identifier form, while "Header" in that place takes the
// name form. The number test has to come first, because both forms expect four arguments.
constexpr char kSetHeaderComponentint[] = "SequentialLibraryGeneratorint_SetHeaderComponent";
constexpr char kSetHeaderComponentLuaObject[] = "SequentialLibraryGeneratorLuaObject_SetHeaderComponent";
using SequentialLibraryint = SequentialLibrary<int, kSetHeaderComponentint>;
using SequentialLibraryLuaObject = SequentialLibrary<LuaObjectRef, kSetHeaderComponentLuaObject>;

// ---- LUASequentialGenerator ---------------------------------------------------------------------------

using ScriptGenerator = LUASequentialGenerator<int>;

// The new item, nil before the generator has a view. Its handle deletes it when collected unless a generator
// claimed it by then.
int CreateComponentFromLibraryBody(lua_State* L) {
    ScriptGenerator& generator = tarnwell::swig::detail::ConvertSelf<ScriptGenerator>(L);
    Movie* movie = tarnwell::swig::detail::ConvertObject<Movie>(L, 2, 0);
    // Movie, text and number are all converted before the item is made. A bad argument is thus
    // found while there is nothing yet to release.
    const BString libraryName = ScriptValue<BString>::Get(L, 3);
    const int id = ScriptValue<int>::Get(L, 4);
    // Until the handle below is pushed, this raw pointer is the only reference here to the new
    // item, so nothing that can fail should be put between the two steps.
    ComponentListItem* item = generator.CreateComponentFromLibrary(movie, libraryName, id);
    // The 1 makes the handle an owner, and ReleaseUnclaimedItem replaces plain deletion when it is
    // collected. The item is also passed as IListItem*, because a base pointer may differ in
    // address from the ComponentListItem pointer and that difference would be lost once the type
    // is erased. The cast keeps null as null.
    SWIG_Lua_NewPointerObj(L, item, TypeSlot<ComponentListItem>, 1, &ReleaseUnclaimedItem,
                           static_cast<IListItem*>(item));
    return 1;
}

const swig_lua_method LUASequentialGeneratorint_methods[] = {
    {"CreateComponentFromLibrary", tarnwell::lua::Guarded<&CreateComponentFromLibraryBody>}, {nullptr, nullptr}};
swig_lua_class* LUASequentialGeneratorint_bases[] = {nullptr, nullptr};
// Only the integer form is exposed, so one fixed name is enough. GetDataByRealizedIndex, the
// collection accessors and the events are inherited from this base.
const char* LUASequentialGeneratorint_base_names[] = {"ondrel::SequentialItemGeneratorBase< int > *", nullptr};

}  // namespace

// Interfaces: their handles never release a generator.
swig_lua_class IGenerator_class = {"IGenerator",       &TypeSlot<IGenerator>, nullptr,
                                   nullptr,            IGenerator_methods,    IGenerator_attributes,
                                   IGenerator_bases,   IGenerator_base_names, nullptr};
// The field order is name, type slot, constructor, destructor, methods, attributes, base slots,
// base names and a last pointer. Most fields accept a null without complaint from the compiler, so
// a shifted entry is easy to overlook.
swig_lua_class IItemGenerator_class = {"IItemGenerator",       &TypeSlot<IItemGenerator>, nullptr,
                                       nullptr,                IItemGenerator_methods,    IItemGenerator_attributes,
                                       IItemGenerator_bases,   IItemGenerator_base_names, nullptr};
swig_lua_class ISequentialItemGenerator_class = {"ISequentialItemGenerator",
                                                 &TypeSlot<ISequentialItemGenerator>,
                                                 nullptr,
                                                 nullptr,
                                                 ISequentialItemGenerator_methods,
                                                 ISequentialItemGenerator_attributes,
                                                 ISequentialItemGenerator_bases,
                                                 ISequentialItemGenerator_base_names,
                                                 nullptr};
// Has no attributes because the two component members are setters without matching getters.
swig_lua_class ILibraryGenerator_class = {"ILibraryGenerator",     &TypeSlot<ILibraryGenerator>, nullptr,
                                          nullptr,                 ILibraryGenerator_methods,    kNoAttributes,
                                          ILibraryGenerator_bases, ILibraryGenerator_base_names, nullptr};

// The generator bases have no constructor; a handle of one never releases it (the made classes do).
swig_lua_class ItemGeneratorBaseint_class = {"ItemGeneratorBaseint",
                                             &TypeSlot<ItemGeneratorBase<int>>,
                                             nullptr,
                                             nullptr,
                                             ItemGeneratorMembers<int>::methods,
                                             ItemGeneratorMembers<int>::attributes,
                                             ItemBase<int>::bases,
                                             kItemBaseNames,
                                             nullptr};
// Differs from the integer record in its element type alone. The type slot, member tables and base
// slots must all name the same T, since they are cast against one another through the handle.
swig_lua_class ItemGeneratorBasestring_class = {"ItemGeneratorBasestring",
                                                &TypeSlot<ItemGeneratorBase<BString>>,
                                                nullptr,
                                                nullptr,
                                                ItemGeneratorMembers<BString>::methods,
                                                ItemGeneratorMembers<BString>::attributes,
                                                ItemBase<BString>::bases,
                                                kItemBaseNames,
                                                nullptr};
// Constructor and destructor are both set, so scripts can make this class and an owning handle can
// release it. The last field is the address of the class's static s_pvSwigType, which the
// interfaces and generator bases leave null.
swig_lua_class LibraryGeneratorint_class = {"LibraryGeneratorint",
                                            &TypeSlot<LibraryGenerator<int>>,
                                            Library<int>::kConstructor,
                                            Destructor<LibraryGenerator<int>>,
                                            Library<int>::methods,
                                            kNoAttributes,
                                            Library<int>::bases,
                                            kLibraryintBaseNames,
                                            &LibraryGenerator<int>::s_pvSwigType};
swig_lua_class LibraryGeneratorstring_class = {"LibraryGeneratorstring",
                                               &TypeSlot<LibraryGenerator<BString>>,
                                               Library<BString>::kConstructor,
                                               Destructor<LibraryGenerator<BString>>,
                                               Library<BString>::methods,
                                               kNoAttributes,
                                               Library<BString>::bases,
                                               kLibrarystringBaseNames,
                                               &LibraryGenerator<BString>::s_pvSwigType};
// Cannot be made by scripts, yet it carries the collection and the events for two made classes,
// SequentialLibraryGeneratorint and LUASequentialGeneratorint.
swig_lua_class SequentialItemGeneratorBaseint_class = {"SequentialItemGeneratorBaseint",
                                                       &TypeSlot<SequentialItemGeneratorBase<int>>,
                                                       nullptr,
                                                       nullptr,
                                                       SequentialBase<int>::methods,
                                                       SequentialBase<int>::attributes,
                                                       SequentialBase<int>::bases,
                                                       kSequentialBaseNames,
                                                       nullptr};
// The variant whose entries are script values. GetDataByRealizedIndex hands back the kept value
// itself instead of a number.
swig_lua_class SequentialItemGeneratorBaseLuaObject_class = {"SequentialItemGeneratorBaseLuaObject",
                                                             &TypeSlot<SequentialItemGeneratorBase<LuaObjectRef>>,
                                                             nullptr,
                                                             nullptr,
                                                             SequentialBase<LuaObjectRef>::methods,
                                                             SequentialBase<LuaObjectRef>::attributes,
                                                             SequentialBase<LuaObjectRef>::bases,
                                                             kSequentialBaseNames,
                                                             nullptr};

// Declared after the anonymous namespace closes and not itself const, so this array has external
// linkage and its name must stay unique within ondrel::script.
const char* kSequentialLibraryintBaseNames[] = {"ondrel::SequentialItemGeneratorBase< int > *", nullptr};
const char* kSequentialLibraryLuaObjectBaseNames[] = {"ondrel::SequentialItemGeneratorBase< LuaObjectRef > *",
                                                      nullptr};
swig_lua_class SequentialLibraryGeneratorint_class = {"SequentialLibraryGeneratorint",
                                                      &TypeSlot<SequentialLibraryGenerator<int>>,
                                                      SequentialLibraryint::kConstructor,
                                                      Destructor<SequentialLibraryGenerator<int>>,
                                                      SequentialLibraryint::methods,
                                                      kNoAttributes,
                                                      SequentialLibraryint::bases,
                                                      kSequentialLibraryintBaseNames,
                                                      &SequentialLibraryGenerator<int>::s_pvSwigType};
// The collection argument of this constructor is ICollection<LuaObjectRef>, so a collection of
// integers belongs to the record above instead.
swig_lua_class SequentialLibraryGeneratorLuaObject_class = {
    "SequentialLibraryGeneratorLuaObject",
    &TypeSlot<SequentialLibraryGenerator<LuaObjectRef>>,
    SequentialLibraryLuaObject::kConstructor,
    Destructor<SequentialLibraryGenerator<LuaObjectRef>>,
    SequentialLibraryLuaObject::methods,
    kNoAttributes,
    SequentialLibraryLuaObject::bases,
    kSequentialLibraryLuaObjectBaseNames,
    &SequentialLibraryGenerator<LuaObjectRef>::s_pvSwigType};
// The constructor takes the collection alone. Movie, library name and identifier are given with
// each CreateComponentFromLibrary call, so one generator can make items from different components.
swig_lua_class LUASequentialGeneratorint_class = {"LUASequentialGeneratorint",
                                                  &TypeSlot<ScriptGenerator>,
                                                  Constructor<ScriptGenerator, ICollection<int>*>,
                                                  Destructor<ScriptGenerator>,
                                                  LUASequentialGeneratorint_methods,
                                                  kNoAttributes,
                                                  LUASequentialGeneratorint_bases,
                                                  LUASequentialGeneratorint_base_names,
                                                  &ScriptGenerator::s_pvSwigType};

}  // namespace ondrel::script
