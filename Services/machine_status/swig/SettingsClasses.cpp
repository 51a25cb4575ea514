// Communication settings: the record, its requirement list, its collections, the manager, and the generators
// that show settings items in lists (the record-list template's classes over SettingsItem).

#include "ModuleTypes.h"

#include "Parvel/script/RecordListClasses.h"
#include "ondrel/script/ListClassTables.h"
#include "tarnwell/lua/Convert.h"
#include "tarnwell/swig/Wrap.h"

#include <stdexcept>

namespace Parvel::Services::script {
namespace {

using namespace tarnwell::swig;
using namespace Parvel::script;
using CommunicationsSettings::SettingsRequirements;
using Requirement = SettingsRequirements::Value;

const swig_lua_method kNoMethods[] = {{nullptr, nullptr}};
const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};

// ---- SettingsItem: the requirement list handle keeps the record's handle alive. ----------------------------

int TypeOf(SettingsItem& item) { return item.Type; }
// Returns the address of the member, not a copy, so what a script does to the list changes the
// record itself. The pointer is good only while the item exists, which is why the attribute below
// is wrapped with Dependent.
RequirementList* RequirementsOf(SettingsItem& item) { return &item.Requirements; }
// Neither attribute has a setter: a script can't replace Type or assign a whole new list. It can
// still change the requirements in place, for example with item.Requirements:push_back(2).
const swig_lua_attribute SettingsItem_attributes[] = {{"Type", Function<&TypeOf>, nullptr},
                                                      {"Requirements", Function<&RequirementsOf, Dependent>, nullptr},
                                                      {nullptr, nullptr, nullptr}};
swig_lua_class* SettingsItem_bases[] = {nullptr};
const char* SettingsItem_base_names[] = {nullptr};

// ---- the requirement list ----------------------------------------------------------------------------------

// The scripts' index error: the list is left as it was.
[[noreturn]] void RaiseIndexError(lua_State* L, const char* where) {
    // luaL_where pushes the script position and the pop removes it again, so the stack is
    // unchanged and the error text carries no position.
    luaL_where(L, 1);
    lua_pop(L, 1);
    // For an empty list, front() gives exactly "SWIG_IndexError:in vector::front()".
    lua_pushfstring(L, "SWIG_IndexError:%s", where);
    // lua_error doesn't return, but its declaration doesn't tell the compiler so; the throw after
    // it lets this function keep its noreturn promise. Callers hold just references and plain
    // numbers at this point, so leaving by a jump skips no destructor that matters.
    lua_error(L);
    throw std::logic_error("unreachable");
}

// The integer part of a number as a 32-bit unsigned index (negative indexes are past the end).
std::uint32_t IndexAt(lua_State* L, int index) {
    // With -1 the cast gives 4294967295, which is beyond the size of the list, so one unsigned
    // comparison in the callers covers both ends of the range.
    return static_cast<std::uint32_t>(tarnwell::lua::ToInteger<std::int64_t>(L, index));
}
// Going through a signed 32-bit number keeps the sign: -1 stays -1 on its way into the enum.
Requirement RequirementAt(lua_State* L, int index) {
    return static_cast<Requirement>(static_cast<std::int32_t>(tarnwell::lua::ToInteger<std::int64_t>(L, index)));
}

// Scripts get here through list[i], because SWIG turns to __getitem when the key is not a member.
// Indexes start at 0, not at 1 as in Lua tables, and reading past the end raises an error instead
// of giving nil, so loops should run from 0 to size() - 1.
int GetItemBody(lua_State* L) {
    RequirementList& list = tarnwell::swig::detail::ConvertSelf<RequirementList>(L);
    const std::uint32_t index = IndexAt(L, 2);
    if (index >= list.size()) RaiseIndexError(L, "in vector::__getitem__()");
    lua_pushinteger(L, static_cast<lua_Integer>(list[index]));
    return 1;
}
// Both arguments are converted and the index is checked before the write, so a call that fails
// leaves the list untouched. Assignment never grows the list: with three elements, index 2 is
// replaced and index 3 raises the error; push_back is the way to add one.
int SetItemBody(lua_State* L) {
    RequirementList& list = tarnwell::swig::detail::ConvertSelf<RequirementList>(L);
    const std::uint32_t index = IndexAt(L, 2);
    const Requirement value = RequirementAt(L, 3);
    if (index >= list.size()) RaiseIndexError(L, "in vector::__setitem__()");
    list[index] = value;
    return 0;
}
// The argument is converted before push_back runs, so a failed conversion adds nothing.
int PushBackBody(lua_State* L) {
    RequirementList& list = tarnwell::swig::detail::ConvertSelf<RequirementList>(L);
    list.push_back(RequirementAt(L, 2));
    return 0;
}
// An empty list has no last or first element: the same index error as an index past the end.
int PopBackBody(lua_State* L) {
    RequirementList& list = tarnwell::swig::detail::ConvertSelf<RequirementList>(L);
    // std::vector::pop_back on an empty vector is undefined behaviour, so this check has to come
    // first. The same holds for front() and back() below.
    if (list.empty()) RaiseIndexError(L, "in vector::pop_back()");
    list.pop_back();
    return 0;
}
// Answers the value as a number, not a handle to the element, so later changes to the list don't
// affect it.
int FrontBody(lua_State* L) {
    RequirementList& list = tarnwell::swig::detail::ConvertSelf<RequirementList>(L);
    if (list.empty()) RaiseIndexError(L, "in vector::front()");
    lua_pushinteger(L, static_cast<lua_Integer>(list.front()));
    return 1;
}
int BackBody(lua_State* L) {
    RequirementList& list = tarnwell::swig::detail::ConvertSelf<RequirementList>(L);
    if (list.empty()) RaiseIndexError(L, "in vector::back()");
    lua_pushinteger(L, static_cast<lua_Integer>(list.back()));
    return 1;
}
std::uint32_t SizeOf(RequirementList& list) { return static_cast<std::uint32_t>(list.size()); }
// The list's limit: numbers now carry it exactly.
std::uint32_t MaxSizeOf(RequirementList&) { return 1073741823; }
bool IsEmpty(RequirementList& list) { return list.empty(); }
void Clear(RequirementList& list) { list.clear(); }

// The bodies that read values from the Lua stack or raise the index error take lua_State directly
// and go through Guarded; the rest are plain functions whose arguments and results are converted
// by Function.
const swig_lua_method vectorSettingsRequirementsValue_methods[] = {
    {"size", Function<&SizeOf>},
    {"max_size", Function<&MaxSizeOf>},
    {"empty", Function<&IsEmpty>},
    {"clear", Function<&Clear>},
    {"push_back", tarnwell::lua::Guarded<&PushBackBody>},
    {"pop_back", tarnwell::lua::Guarded<&PopBackBody>},
    {"front", tarnwell::lua::Guarded<&FrontBody>},
    {"back", tarnwell::lua::Guarded<&BackBody>},
    {"__getitem", tarnwell::lua::Guarded<&GetItemBody>},
    {"__setitem", tarnwell::lua::Guarded<&SetItemBody>},
    {nullptr, nullptr}};
swig_lua_class* vectorSettingsRequirementsValue_bases[] = {nullptr};
const char* vectorSettingsRequirementsValue_base_names[] = {nullptr};

// ---- collections and the manager ---------------------------------------------------------------------------

const char* SettingsItemCollection_base_names[] = {
    "ondrel::ICollection< Parvel::Services::CommunicationsSettings::SettingsItem > *", nullptr};

// The event is a member of the manager, so its address is valid no longer than the manager; the
// attribute is Dependent for that reason, as with Requirements above.
tarnwell::detail::ILuaEvent* OnEnabledChangedOf(SettingsItemManager& manager) { return &manager.OnEnabledChanged; }
constexpr lua_CFunction kGetAllSettingsItems =
    ondrel::script::kNewCollection<&SettingsItemManager::GetAllSettingsItems>;
const swig_lua_method SettingsItemManager_methods[] = {{"GetAllSettingsItems", kGetAllSettingsItems},
                                                       {"GetEnabled", Method<&SettingsItemManager::GetEnabled>},
                                                       {nullptr, nullptr}};
const swig_lua_attribute SettingsItemManager_attributes[] = {
    {"OnEnabledChanged", Function<&OnEnabledChangedOf, Dependent>, nullptr}, {nullptr, nullptr, nullptr}};
swig_lua_class* SettingsItemManager_bases[] = {nullptr};
const char* SettingsItemManager_base_names[] = {nullptr};

const char* LibraryGeneratorSettingsItem_base_names[] = {
    "ondrel::ItemGeneratorBase< Parvel::Services::CommunicationsSettings::SettingsItem > *",
    "ondrel::ILibraryGenerator *", nullptr};

}  // namespace

swig_lua_class SettingsItem_class = {"SettingsItem",          &TypeSlot<SettingsItem>, Constructor<SettingsItem>,
                                     Destructor<SettingsItem>, kNoMethods,              SettingsItem_attributes,
                                     SettingsItem_bases,      SettingsItem_base_names, &SettingsItem::s_pvSwigType};
// The null constructor means that scripts can't create such a list; they reach one through
// SettingsItem.Requirements. The destructor is for handles that own their list. One that points
// into a SettingsItem must never be made an owner, or the member would be destroyed twice.
swig_lua_class vectorSettingsRequirementsValue_class = {"vectorSettingsRequirementsValue",
                                                        &TypeSlot<RequirementList>,
                                                        nullptr,
                                                        Destructor<RequirementList>,
                                                        vectorSettingsRequirementsValue_methods,
                                                        kNoAttributes,
                                                        vectorSettingsRequirementsValue_bases,
                                                        vectorSettingsRequirementsValue_base_names,
                                                        nullptr};
swig_lua_class SettingsItemCollection_class =
    OwnCollectionClass<SettingsItemCollection>("SettingsItemCollection", SettingsItemCollection_base_names);
// The interface has its own class, apart from SettingsItemCollection, so that a handle typed as
// the plain ICollection also has members in scripts.
swig_lua_class ICollectionSettingsItem_class = CollectionClass<SettingsItem>("ICollectionSettingsItem");
swig_lua_class SettingsItemManager_class = {"SettingsItemManager",           &TypeSlot<SettingsItemManager>,
                                            Constructor<SettingsItemManager>, Destructor<SettingsItemManager>,
                                            SettingsItemManager_methods,     SettingsItemManager_attributes,
                                            SettingsItemManager_bases,       SettingsItemManager_base_names,
                                            nullptr};
swig_lua_class ItemGeneratorBaseSettingsItem_class = ItemGeneratorClass<SettingsItem>("ItemGeneratorBaseSettingsItem");
swig_lua_class LibraryGeneratorSettingsItem_class =
    LibraryGeneratorClass<SettingsItem>("LibraryGeneratorSettingsItem", LibraryGeneratorSettingsItem_base_names);

}  // namespace Parvel::Services::script
