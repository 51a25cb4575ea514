// The launch items: LaunchItem's members, and each kind's path, launch and preview members.

#include "ModuleTypes.h"

#include "Parvel/script/Conventions.h"
#include "ondrel/Node.h"

namespace Orvo::Services::Launcher::script {
namespace {

using namespace Parvel::script;

// The icon as the item holds it: a view that the item keeps alive until ClearIcon or its end.
ondrel::Image* IconOf(LaunchItem& item) { return item.GetIcon(); }
// Being void, this wrapper gives scripts no result, whatever LaunchItem::SetName returns.
void SetName(LaunchItem& item, const Bstrlib::BString& name) { item.SetName(name); }

// The item kinds below reach these members through kItemBases, so their own tables leave out name,
// index and icon. GetIcon goes through IconOf and is marked Dependent because the image belongs to
// the item: a script must not use the picture after ClearIcon. The null pair ends the table, since
// SWIG walks it by name until it meets null.
const swig_lua_method LaunchItem_methods[] = {{"GetIcon", Function<&IconOf, Dependent>},
                                              {"ClearIcon", Method<&LaunchItem::ClearIcon>},
                                              {"GetName", Method<&LaunchItem::GetName>},
                                              {"SetName", Function<&SetName>},
                                              {"GetIndex", Method<&LaunchItem::GetIndex>},
                                              {"SetIndex", Method<&LaunchItem::SetIndex>},
                                              {nullptr, nullptr}};

// The item kinds that carry a path and an icon path of their own.
template <class Item>
struct PathMembers {
    // The first parameter is the concrete kind, so the handle a script passes is converted to
    // ProgramItem or CompositeItem. ShellItem has no class record in this module, so scripts never
    // see a handle under that name.
    static void SetPath(Item& item, const Bstrlib::BString& path) { item.SetPath(path); }
    static void SetIconPath(Item& item, const Bstrlib::BString& path) { item.SetIconPath(path); }
};

// Launch, GetPath and GetIconPath are members of ShellItem, and a pointer to an inherited member
// carries the base class in its type. SelfAs therefore states the kind to convert self to; without
// it the wrapper could only go by ShellItem. The setters need no SelfAs because PathMembers
// already takes the kind as its parameter.
const swig_lua_method ProgramItem_methods[] = {
    {"Launch", Method<&ShellItem::Launch, SelfAs<ProgramItem>>},
    {"GetPath", Method<&ShellItem::GetPath, SelfAs<ProgramItem>>},
    {"SetPath", Function<&PathMembers<ProgramItem>::SetPath>},
    {"GetIconPath", Method<&ShellItem::GetIconPath, SelfAs<ProgramItem>>},
    {"SetIconPath", Function<&PathMembers<ProgramItem>::SetIconPath>},
    {nullptr, nullptr}};

// Same layout as ProgramItem_methods, but with its own wrappers, because self must convert to
// CompositeItem. GetReadOnly is named on CompositeItem and is wrapped without SelfAs.
const swig_lua_method CompositeItem_methods[] = {
    {"Launch", Method<&ShellItem::Launch, SelfAs<CompositeItem>>},
    {"GetPath", Method<&ShellItem::GetPath, SelfAs<CompositeItem>>},
    {"SetPath", Function<&PathMembers<CompositeItem>::SetPath>},
    {"GetIconPath", Method<&ShellItem::GetIconPath, SelfAs<CompositeItem>>},
    {"SetIconPath", Function<&PathMembers<CompositeItem>::SetIconPath>},
    {"GetReadOnly", Method<&CompositeItem::GetReadOnly>},
    {nullptr, nullptr}};
// item.ReadOnly and item:GetReadOnly() run the same wrapper, so the two cannot disagree. Assigning
// item.ReadOnly raises an error instead of changing the item.
const swig_lua_attribute CompositeItem_attributes[] = {
    {"ReadOnly", Method<&CompositeItem::GetReadOnly>, &RaiseImmutable}, {nullptr, nullptr, nullptr}};

void SetFolderItemPath(ProgramFolderItem& item, const Bstrlib::BString& path) { item.SetPath(path); }
// Launch and GetPath are named on ProgramFolderItem itself, so no SelfAs is needed. No icon path
// is offered for this kind.
const swig_lua_method ProgramFolderItem_methods[] = {{"Launch", Method<&ProgramFolderItem::Launch>},
                                                     {"GetPath", Method<&ProgramFolderItem::GetPath>},
                                                     {"SetPath", Function<&SetFolderItemPath>},
                                                     {nullptr, nullptr}};

const swig_lua_method ParvelItem_methods[] = {{"Launch", Method<&ParvelItem::Launch>},
                                              {"Attach", Method<&ParvelItem::Attach>},
                                              {nullptr, nullptr}};

// Only Launch is offered. ShellItem also has a path and an icon path, but scripts cannot reach
// them on an operator item, because its one listed base is LaunchItem and not ShellItem.
const swig_lua_method OperatorItem_methods[] = {{"Launch", Method<&ShellItem::Launch, SelfAs<OperatorItem>>},
                                                {nullptr, nullptr}};
const swig_lua_method PhoneItem_methods[] = {{"Launch", Method<&PhoneItem::Launch>}, {nullptr, nullptr}};

// ProgramFolderItem() or ProgramFolderItem(name, path).
constexpr char kNewProgramFolderItem[] = "new_ProgramFolderItem";
// The argument count picks the form, then the string checks must hold. A call has no self, so
// arguments count from 1: ProgramFolderItem("Games", "\\Games") has two strings at 1 and 2 and
// takes the second form, while ProgramFolderItem("Games") has one argument and matches neither.
// The function name is a separate constexpr array because a string literal cannot be a template
// argument.
constexpr lua_CFunction kProgramFolderItemConstructor = Overloaded<
    kNewProgramFolderItem, Form<0, Constructor<ProgramFolderItem>>,
    Form<2, Constructor<ProgramFolderItem, const Bstrlib::BString&, const Bstrlib::BString&>,
         tarnwell::swig::IsString<1>, tarnwell::swig::IsString<2>>>;

// One array serves the six derived kinds. It is writable and starts out null because SWIG's Lua
// runtime fills a base slot by looking up the type name at the same index of kItemBaseNames. Keep
// both arrays the same length, with the closing null.
swig_lua_class* kItemBases[] = {nullptr, nullptr};
// This is matched as text against the type table, including the space before the star. The
// compiler does not check it, so renaming the class or its namespace means changing the string
// too, or the kinds lose their inherited members.
const char* kItemBaseNames[] = {"Orvo::Services::Launcher::LaunchItem *", nullptr};

// Builds the record of a kind derived from LaunchItem. The base arrays are fixed here, so a kind
// with another base cannot use it. A kind without attributes leaves out the last argument and gets
// the empty table.
template <class Item>
constexpr swig_lua_class ItemClass(const char* name, lua_CFunction constructor, const swig_lua_method* methods,
                                   const swig_lua_attribute* attributes = kNoAttributes) {
    return {name, &TypeSlot<Item>, constructor, Destructor<Item>, methods, attributes, kItemBases, kItemBaseNames,
            nullptr};
}

}  // namespace

// A null constructor means scripts cannot create a plain LaunchItem. It is registered so that the
// derived kinds can find their shared members under its type name.
swig_lua_class LaunchItem_class = {"LaunchItem",       &TypeSlot<LaunchItem>, nullptr,      Destructor<LaunchItem>,
                                   LaunchItem_methods, kNoAttributes,         kNoBases,     kNoBaseNames,
                                   nullptr};
// The constructor takes no arguments, so a script fills in a new item afterwards with SetName,
// SetPath and SetIconPath.
swig_lua_class ProgramItem_class =
    ItemClass<ProgramItem>("ProgramItem", Constructor<ProgramItem>, ProgramItem_methods);
swig_lua_class CompositeItem_class = ItemClass<CompositeItem>("CompositeItem", Constructor<CompositeItem>,
                                                              CompositeItem_methods, CompositeItem_attributes);
swig_lua_class ProgramFolderItem_class =
    ItemClass<ProgramFolderItem>("ProgramFolderItem", kProgramFolderItemConstructor, ProgramFolderItem_methods);
swig_lua_class ParvelItem_class = ItemClass<ParvelItem>("ParvelItem", Constructor<ParvelItem>, ParvelItem_methods);
swig_lua_class OperatorItem_class =
    ItemClass<OperatorItem>("OperatorItem", Constructor<OperatorItem>, OperatorItem_methods);
swig_lua_class PhoneItem_class = ItemClass<PhoneItem>("PhoneItem", Constructor<PhoneItem>, PhoneItem_methods);

}  // namespace Orvo::Services::Launcher::script
