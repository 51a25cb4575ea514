// The module's type table, written out sorted by mangled name (types are found by binary search). Engine types,
// out_param_bool and the machine status's text value are declared under their own modules' names, so their
// handles get those modules' classes; the casts let the engine's list members take this module's collections and
// generators. The DWORD value's type is the machine status's too: both modules give it a class, and the class of
// the module opened last is the one its handles get (the two behave alike).

#include "LunetModuleTypes.h"

#include "ondrel/GLESText.h"
#include "ondrel/Image.h"
#include "ondrel/Movie.h"
#include "ondrel/lists/IListItem.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::Services::Lunet::script {
namespace {

using namespace tarnwell::swig;
using Collection = ondrel::ICollection<Widget>;
using GeneratorBase = ondrel::ItemGeneratorBase<Widget>;
using Generator = ondrel::LibraryGenerator<Widget>;
using DwordItem = RegistryValue<unsigned int, unsigned int>;
using StatusItem = RegistryValue<unsigned int, WIDGETMANAGER_STATUS>;
using TextItem = RegistryValue<Bstrlib::BString, Bstrlib::BString>;

// Each type is described by two strings: the mangled name, which is its key for sorting and for
// matching across modules, and the readable C++ name. SWIG treats types of different modules as
// one when their mangled names are equal, so a changed key splits a type from its namesake.
swig_type_info type_Helper =
    MakeType<LunetHelper>("_p_Parvel__Services__Lunet__LunetHelper", "Parvel::Services::Lunet::LunetHelper *");
swig_type_info type_Manager =
    MakeType<LunetManager>("_p_Parvel__Services__Lunet__LunetManager", "Parvel::Services::Lunet::LunetManager *");
// Made over void, unlike its neighbours, because the type only holds enumerations and there is no
// object to convert.
swig_type_info type_TWidget =
    MakeType<void>("_p_Parvel__Services__Lunet__TWidget", "Parvel::Services::Lunet::TWidget *");
swig_type_info type_Widget =
    MakeType<Widget>("_p_Parvel__Services__Lunet__Widget", "Parvel::Services::Lunet::Widget *");
swig_type_info type_WidgetCollection = MakeType<WidgetCollection>("_p_Parvel__Services__Lunet__WidgetCollection",
                                                                  "Parvel::Services::Lunet::WidgetCollection *");
// Foreign types get no cast list in this file and enter the table through their own Entry(), since
// no class of this module converts to them here.
ForeignType<ondrel::Asset> type_Asset;
ForeignType<ondrel::GLESText> type_GLESText;
// The shared engine interfaces are the ones that do get a cast list here, because this module adds
// classes that implement them. A new engine interface belongs in this group, and not among the
// foreign types, once a class of this module must convert to it.
swig_type_info type_Notify = MakeSharedType<ondrel::ICollectionNotify>();
// The readable name must stay character for character the text in kWidgetCollectionBaseNames,
// spaces inside the angle brackets included, because base classes are looked up by that text.
swig_type_info type_Collection = MakeType<Collection>("_p_ondrel__ICollectionTParvel__Services__Lunet__Widget_t",
                                                      "ondrel::ICollection< Parvel::Services::Lunet::Widget > *");
swig_type_info type_IGenerator = MakeSharedType<ondrel::IGenerator>();
swig_type_info type_IItemGenerator = MakeSharedType<ondrel::IItemGenerator>();
swig_type_info type_ILibraryGenerator = MakeSharedType<ondrel::ILibraryGenerator>();
ForeignType<ondrel::IListItem> type_IListItem;
ForeignType<ondrel::Image> type_Image;
// This readable name is likewise repeated as a base name, in kLibraryGeneratorBaseNames; change
// both together.
swig_type_info type_GeneratorBase =
    MakeType<GeneratorBase>("_p_ondrel__ItemGeneratorBaseTParvel__Services__Lunet__Widget_t",
                            "ondrel::ItemGeneratorBase< Parvel::Services::Lunet::Widget > *");
swig_type_info type_Generator = MakeType<Generator>("_p_ondrel__LibraryGeneratorTParvel__Services__Lunet__Widget_t",
                                                    "ondrel::LibraryGenerator< Parvel::Services::Lunet::Widget > *");
ForeignType<ondrel::Movie> type_Movie;
ForeignType<ondrel::Node> type_Node;
ForeignType<ondrel::SceneGraphObject> type_SceneGraphObject;
ForeignType<tarnwell::out_param<bool>> type_OutBool;
swig_type_info type_TextItem =
    MakeType<TextItem>("_p_registryvalue_string",
                       "Parvel::Services::RegistryValue< Bstrlib::BString,Bstrlib::BString > *");
// The key is the record name "registryvalue_unsignedint" with "_p_" in front. The status value
// below is a separate type although it too stores an unsigned int, so that its handles get the
// class that reads the number as a status.
swig_type_info type_DwordItem =
    MakeType<DwordItem>("_p_registryvalue_unsignedint",
                        "Parvel::Services::RegistryValue< unsigned int,unsigned int > *");
swig_type_info type_StatusItem = MakeType<StatusItem>(
    "_p_registryvalue_unsignedint_widgetmanagerstatus",
    "Parvel::Services::RegistryValue< unsigned int,Parvel::Services::Lunet::WIDGETMANAGER_STATUS > *");
ForeignType<tarnwell::detail::ILuaEvent> type_Event;

// A cast list names the types whose handles are accepted where this type is wanted. It starts with
// the type itself and stops at CastEnd(); a list with nothing between them accepts exact matches
// only.
swig_cast_info casts_Helper[] = {CastFrom(type_Helper), CastEnd()};
swig_cast_info casts_Manager[] = {CastFrom(type_Manager), CastEnd()};
swig_cast_info casts_TWidget[] = {CastFrom(type_TWidget), CastEnd()};
swig_cast_info casts_Widget[] = {CastFrom(type_Widget), CastEnd()};
swig_cast_info casts_WidgetCollection[] = {CastFrom(type_WidgetCollection), CastEnd()};
// The two template arguments are the class a handle really points to and the base that is wanted.
// The conversion has to go through the C++ types because a base may lie at another address than
// the whole object when a class has several bases. Indirect bases are listed too: a Generator
// converts straight to the notify interface, without a step through GeneratorBase.
swig_cast_info casts_Notify[] = {CastFrom(type_Notify),
                                 CastFrom<Collection, ondrel::ICollectionNotify>(type_Collection),
                                 CastFrom<WidgetCollection, ondrel::ICollectionNotify>(type_WidgetCollection),
                                 CastFrom<GeneratorBase, ondrel::ICollectionNotify>(type_GeneratorBase),
                                 CastFrom<Generator, ondrel::ICollectionNotify>(type_Generator),
                                 CastEnd()};
// The generators are absent here although they appear in the notify list above, so a generator
// handle is not accepted where a widget collection is wanted.
swig_cast_info casts_Collection[] = {CastFrom(type_Collection),
                                     CastFrom<WidgetCollection, Collection>(type_WidgetCollection), CastEnd()};
swig_cast_info casts_IGenerator[] = {CastFrom(type_IGenerator),
                                     CastFrom<GeneratorBase, ondrel::IGenerator>(type_GeneratorBase),
                                     CastFrom<Generator, ondrel::IGenerator>(type_Generator), CastEnd()};
swig_cast_info casts_IItemGenerator[] = {CastFrom(type_IItemGenerator),
                                         CastFrom<GeneratorBase, ondrel::IItemGenerator>(type_GeneratorBase),
                                         CastFrom<Generator, ondrel::IItemGenerator>(type_Generator), CastEnd()};
// Only the full generator implements this interface. A GeneratorBase handle is refused here, while
// the two lists above accept it.
swig_cast_info casts_ILibraryGenerator[] = {CastFrom(type_ILibraryGenerator),
                                            CastFrom<Generator, ondrel::ILibraryGenerator>(type_Generator), CastEnd()};
// This cast and the one to ILibraryGenerator match the two base names that
// LibraryGeneratorWidget_class declares. An inherited member called on a generator handle needs
// the matching cast to reach its object.
swig_cast_info casts_GeneratorBase[] = {CastFrom(type_GeneratorBase),
                                        CastFrom<Generator, GeneratorBase>(type_Generator), CastEnd()};
swig_cast_info casts_Generator[] = {CastFrom(type_Generator), CastEnd()};
swig_cast_info casts_TextItem[] = {CastFrom(type_TextItem), CastEnd()};
swig_cast_info casts_DwordItem[] = {CastFrom(type_DwordItem), CastEnd()};
swig_cast_info casts_StatusItem[] = {CastFrom(type_StatusItem), CastEnd()};

// Order is by character code, so capitals come before small letters: the "_p_Parvel" names precede
// "_p_ondrel", and "IListItem" precedes "Image" because 'L' sorts before 'm'. A name that is the
// beginning of another comes first, as with Widget and WidgetCollection. An entry put in the wrong
// place can be missed by the search although it is in the table. Each entry must also pair a type
// with its own cast list.
const swig_type_entry kTypes[] = {
    TypeEntry<LunetHelper>(type_Helper, casts_Helper),
    TypeEntry<LunetManager>(type_Manager, casts_Manager),
    TypeEntry<TWidget>(type_TWidget, casts_TWidget),
    TypeEntry<Widget>(type_Widget, casts_Widget),
    TypeEntry<WidgetCollection>(type_WidgetCollection, casts_WidgetCollection),
    type_Asset.Entry(),
    type_GLESText.Entry(),
    TypeEntry<ondrel::ICollectionNotify>(type_Notify, casts_Notify),
    TypeEntry<Collection>(type_Collection, casts_Collection),
    TypeEntry<ondrel::IGenerator>(type_IGenerator, casts_IGenerator),
    TypeEntry<ondrel::IItemGenerator>(type_IItemGenerator, casts_IItemGenerator),
    TypeEntry<ondrel::ILibraryGenerator>(type_ILibraryGenerator, casts_ILibraryGenerator),
    type_IListItem.Entry(),
    type_Image.Entry(),
    TypeEntry<GeneratorBase>(type_GeneratorBase, casts_GeneratorBase),
    TypeEntry<Generator>(type_Generator, casts_Generator),
    type_Movie.Entry(),
    type_Node.Entry(),
    type_SceneGraphObject.Entry(),
    type_OutBool.Entry(),
    TypeEntry<TextItem>(type_TextItem, casts_TextItem),
    TypeEntry<DwordItem>(type_DwordItem, casts_DwordItem),
    TypeEntry<StatusItem>(type_StatusItem, casts_StatusItem),
    type_Event.Entry(),
};

// Defined last on purpose: objects in one source file are initialised from top to bottom, so the
// types, cast lists and table exist before the record is built from them.
ModuleRecord module(kTypes);

}  // namespace

// Returns the same record on each call, so every Lua state that opens the module works with one
// set of type descriptions.
swig_module_info* LunetTypes() { return module.get(); }

}  // namespace Parvel::Services::Lunet::script
