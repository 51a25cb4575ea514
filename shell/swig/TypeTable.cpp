// The core module's type table: one record per type, sorted by mangled name, with its cast list (the type
// itself, then every class derived from it, each with its compiled up-cast). Keep the records sorted by mangled
// name: types are found by binary search. The names of the types the engine's module declares too (its assets,
// generators, events and addresses) are the engine's, so that a state's modules share one record each and the
// engine's classes serve objects pushed here. Types whose native class is not built yet have a record without
// casts; a derived type joins the lists of its bases once it is built.

#include "TypeTable.h"

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/SharedTypeNames.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::script {
namespace {

using namespace tarnwell::swig;

// Every record stands before the first cast list, because a base's list names the records of its
// derived types. The records are not const: SWIG links the cast list and the class data into them
// when the module is loaded. This name has no namespace although the class is
// Parvel::IBinarySerializable, so it sorts under I, ahead of the _p_Parvel__ names.
swig_type_info type_p_IBinarySerializable =
    MakeType<Parvel::IBinarySerializable>("_p_IBinarySerializable", "IBinarySerializable *");
// The mangled name spells the type in letters and underscores: _p_ for the pointer, __ for ::, and
// T and _t around the template arguments. So ICollection< Parvel::DialogItem > * becomes
// _p_ICollectionTParvel__DialogItem_t. The C++ type is ondrel::ICollection, but the name leaves
// ondrel out, which puts the record here and not among the _p_ondrel__ ones.
swig_type_info type_p_ICollectionTParvel__DialogItem_t = MakeType<ondrel::ICollection<DialogItem>>(
    "_p_ICollectionTParvel__DialogItem_t", "ICollection< Parvel::DialogItem > *");
// The order is that of the bytes, where capitals come before small letters. Up to the T this name
// equals the one above; then t follows P, so the XmlNode collection comes second. The generator
// templates further down are ordered by the same two letters.
swig_type_info type_p_ICollectionTtarnwell__XmlNode_t = MakeType<ondrel::ICollection<tarnwell::XmlNode>>(
    "_p_ICollectionTtarnwell__XmlNode_t", "ICollection< tarnwell::XmlNode > *");
// NewCallbackHandle in the soft key's class makes a new LuaFunction on each read and hands it over
// as owned under this type. kClasses holds no class for it, so the handle has a type that
// conversions can check but no members that scripts could use.
swig_type_info type_p_LuaFunction = MakeType<LuaFunction>("_p_LuaFunction", "LuaFunction *");
swig_type_info type_p_Parvel__Application = MakeType<Application>("_p_Parvel__Application", "Parvel::Application *");
swig_type_info type_p_Parvel__Dialog = MakeType<Dialog>("_p_Parvel__Dialog", "Parvel::Dialog *");
// Made for void, not for the named type: here only the two strings tell what the record is, and
// the C++ type comes in through TypeEntry<DialogExitType> in kTypes. The other void records work
// the same way, so a wrong string in one of them is not caught by the compiler.
swig_type_info type_p_Parvel__DialogExitType = MakeType<void>("_p_Parvel__DialogExitType", "Parvel::DialogExitType *");
swig_type_info type_p_Parvel__DialogItem = MakeType<DialogItem>("_p_Parvel__DialogItem", "Parvel::DialogItem *");
// A name that is the beginning of another sorts first, so DialogItem stands before
// DialogItemCollection, as Dialog stands before both. Handles of this type are also accepted as
// ICollection<DialogItem> and as ICollectionNotify, through the lists of those two.
swig_type_info type_p_Parvel__DialogItemCollection =
    MakeType<DialogItemCollection>("_p_Parvel__DialogItemCollection", "Parvel::DialogItemCollection *");
swig_type_info type_p_Parvel__DialogManager =
    MakeType<DialogManager>("_p_Parvel__DialogManager", "Parvel::DialogManager *");
swig_type_info type_p_Parvel__DialogRequest =
    MakeType<DialogRequest>("_p_Parvel__DialogRequest", "Parvel::DialogRequest *");
swig_type_info type_p_Parvel__DialogResult =
    MakeType<DialogResult>("_p_Parvel__DialogResult", "Parvel::DialogResult *");
swig_type_info type_p_Parvel__DialogType = MakeType<void>("_p_Parvel__DialogType", "Parvel::DialogType *");
swig_type_info type_p_Parvel__InputPanel = MakeType<void>("_p_Parvel__InputPanel", "Parvel::InputPanel *");
// MakeSharedType takes no strings, so the name cannot be changed here and cannot drift from the
// shared one. The record must still stand where that shared name sorts; the variable's name shows
// which place that is.
swig_type_info type_p_Parvel__Log__IScopedLog = MakeSharedType<Log::IScopedLog>();
swig_type_info type_p_Parvel__NavigateDirection =
    MakeType<void>("_p_Parvel__NavigateDirection", "Parvel::NavigateDirection *");
// NavigateDirection and Navigation part at their eighth letter, e before i, so the longer name
// comes first here.
swig_type_info type_p_Parvel__Navigation = MakeType<Navigation>("_p_Parvel__Navigation", "Parvel::Navigation *");
swig_type_info type_p_Parvel__Page = MakeType<Page>("_p_Parvel__Page", "Parvel::Page *");
swig_type_info type_p_Parvel__PageGroup = MakeType<PageGroup>("_p_Parvel__PageGroup", "Parvel::PageGroup *");
swig_type_info type_p_Parvel__Request = MakeType<Request>("_p_Parvel__Request", "Parvel::Request *");
swig_type_info type_p_Parvel__ScreenOrientation =
    MakeType<void>("_p_Parvel__ScreenOrientation", "Parvel::ScreenOrientation *");
// The Services__ records form one run: they follow ScreenOrientation, as c sorts before e, and
// precede SimpleCollection, as e sorts before i. The record of a further service type belongs
// inside this run, at the place its full mangled name gives it.
swig_type_info type_p_Parvel__Services__DateFormatOptions =
    MakeType<void>("_p_Parvel__Services__DateFormatOptions", "Parvel::Services::DateFormatOptions *");
swig_type_info type_p_Parvel__Services__Glidex__Glidex =
    MakeType<Services::Glidex::Glidex>("_p_Parvel__Services__Glidex__Glidex", "Parvel::Services::Glidex::Glidex *");
swig_type_info type_p_Parvel__Services__HTTP__FileDownloadStatus =
    MakeType<void>("_p_Parvel__Services__HTTP__FileDownloadStatus", "Parvel::Services::HTTP::FileDownloadStatus *");
// Made for void, yet HttpFileDownloader_class is in kClasses: whether a type has a script class
// does not depend on what its record is made for. Look at kClasses, not at this line, to learn
// whether scripts see a class of that name.
swig_type_info type_p_Parvel__Services__HTTP__HttpFileDownloader =
    MakeType<void>("_p_Parvel__Services__HTTP__HttpFileDownloader", "Parvel::Services::HTTP::HttpFileDownloader *");
swig_type_info type_p_Parvel__Services__Lifetime =
    MakeType<void>("_p_Parvel__Services__Lifetime", "Parvel::Services::Lifetime *");
swig_type_info type_p_Parvel__Services__Navigator__Navigator = MakeType<Services::Navigator::Navigator>(
    "_p_Parvel__Services__Navigator__Navigator", "Parvel::Services::Navigator::Navigator *");
swig_type_info type_p_Parvel__Services__Navigator__NavigatorMode =
    MakeType<void>("_p_Parvel__Services__Navigator__NavigatorMode", "Parvel::Services::Navigator::NavigatorMode *");
swig_type_info type_p_Parvel__Services__Navigator__WheelDirection =
    MakeType<void>("_p_Parvel__Services__Navigator__WheelDirection", "Parvel::Services::Navigator::WheelDirection *");
swig_type_info type_p_Parvel__Services__Navigator__WheelEvent = MakeType<Services::Navigator::WheelEvent>(
    "_p_Parvel__Services__Navigator__WheelEvent", "Parvel::Services::Navigator::WheelEvent *");
// Made for the native class, while Shell just below is made for void, although both have script
// classes without members. In both cases scripts reach the operations through module functions,
// such as NumberUtilities_GetDigit and Shell_NavigateTo, and need no object of the type.
swig_type_info type_p_Parvel__Services__NumberUtilities =
    MakeType<Services::NumberUtilities>("_p_Parvel__Services__NumberUtilities", "Parvel::Services::NumberUtilities *");
swig_type_info type_p_Parvel__Services__Shell =
    MakeType<void>("_p_Parvel__Services__Shell", "Parvel::Services::Shell *");
swig_type_info type_p_Parvel__Services__ShellLocation =
    MakeType<void>("_p_Parvel__Services__ShellLocation", "Parvel::Services::ShellLocation *");
swig_type_info type_p_Parvel__Services__Store = MakeSharedType<Services::Store>();
swig_type_info type_p_Parvel__Services__Time = MakeSharedType<Services::Time>();
swig_type_info type_p_Parvel__Services__TimeFormatOptions =
    MakeType<void>("_p_Parvel__Services__TimeFormatOptions", "Parvel::Services::TimeFormatOptions *");
// Converts to ICollection<XmlNode> and to ICollectionNotify, because it is named in the cast lists
// of both. Removing it from one of them leaves the other conversion working, so a partial edit
// shows only when a script passes the collection to the affected kind of parameter.
swig_type_info type_p_Parvel__SimpleCollectionTtarnwell__XmlNode_t = MakeType<SimpleCollection<tarnwell::XmlNode>>(
    "_p_Parvel__SimpleCollectionTtarnwell__XmlNode_t", "Parvel::SimpleCollection< tarnwell::XmlNode > *");
// Nothing converts to this type but itself: no derived class stands in its cast list, not even
// DialogItemCollection. It has no entry in kClasses either, so the table knows the type while
// scripts get no class for it.
swig_type_info type_p_Parvel__SimplePtrCollectionTParvel__DialogItem_t = MakeType<void>(
    "_p_Parvel__SimplePtrCollectionTParvel__DialogItem_t", "Parvel::SimplePtrCollection< Parvel::DialogItem > *");
swig_type_info type_p_Parvel__Softkey = MakeType<Softkey>("_p_Parvel__Softkey", "Parvel::Softkey *");
// The database types come after Softkey, not between Application and Dialog, because a small d
// sorts behind every capital letter. Within the group the order is by capital again, from
// BooleanOperator to SortDirection.
swig_type_info type_p_Parvel__database__BooleanOperator =
    MakeType<void>("_p_Parvel__database__BooleanOperator", "Parvel::database::BooleanOperator *");
swig_type_info type_p_Parvel__database__DatabaseOperationResult =
    MakeType<void>("_p_Parvel__database__DatabaseOperationResult", "Parvel::database::DatabaseOperationResult *");
// ISortBy and IWhereCondition are made for their native types, since SORTBY, SetCondition and Join
// run on the object behind the handle. The four enumerations around them are made for void: they
// have no object with methods to reach.
swig_type_info type_p_Parvel__database__ISortBy =
    MakeType<database::ISortBy>("_p_Parvel__database__ISortBy", "Parvel::database::ISortBy *");
swig_type_info type_p_Parvel__database__IWhereCondition =
    MakeType<database::IWhereCondition>("_p_Parvel__database__IWhereCondition", "Parvel::database::IWhereCondition *");
swig_type_info type_p_Parvel__database__Operator =
    MakeType<void>("_p_Parvel__database__Operator", "Parvel::database::Operator *");
swig_type_info type_p_Parvel__database__SortDirection =
    MakeType<void>("_p_Parvel__database__SortDirection", "Parvel::database::SortDirection *");
// GetFileTimeInt64Body pushes a 64-bit value from the heap under this record, as a handle that
// owns it. After _p_ comes a third underscore, which in byte order lies above P and below b; that
// is why the record stands between the Parvel and the boost ones.
swig_type_info type_p___int64 = MakeSharedType<std::int64_t>();
// The first four-argument form of SetCondition asks for an object of this type as its value. The
// type has no class in kClasses, so a date is something scripts receive and pass on, without
// members of its own from this module.
swig_type_info type_p_boost__gregorian__date =
    MakeType<boost::gregorian::date>("_p_boost__gregorian__date", "boost::gregorian::date *");
// A handle of this type points at a shared_ptr, not at the condition the shared_ptr holds. It
// needs a record of its own, because reading one as the other would take the smart pointer's
// fields for a condition. No cast list joins the two types; Join is the method that takes its
// other condition as such a shared_ptr.
swig_type_info type_p_boost__shared_ptrTParvel__database__IWhereCondition_t =
    MakeType<boost::shared_ptr<database::IWhereCondition>>("_p_boost__shared_ptrTParvel__database__IWhereCondition_t",
                                                           "boost::shared_ptr< Parvel::database::IWhereCondition > *");
swig_type_info type_p_ondrel__Asset = MakeSharedType<ondrel::Asset>();
// Component and Group spell their names here, while Asset, Movie, Node and SceneGraphObject take
// theirs from the shared names. Editing one of these strings changes the key that is searched for,
// so the record's place in the order has to be checked again afterwards.
swig_type_info type_p_ondrel__Component = MakeType<ondrel::Component>("_p_ondrel__Component", "ondrel::Component *");
swig_type_info type_p_ondrel__Group = MakeType<ondrel::Group>("_p_ondrel__Group", "ondrel::Group *");
swig_type_info type_p_ondrel__ICollectionNotify = MakeSharedType<ondrel::ICollectionNotify>();
swig_type_info type_p_ondrel__IGenerator = MakeSharedType<ondrel::IGenerator>();
swig_type_info type_p_ondrel__IItemGenerator = MakeSharedType<ondrel::IItemGenerator>();
// ILibraryGenerator comes before IListItem, since b sorts before s at the fourth letter. In the
// cast lists it is an interface of its own: it is not named under IGenerator or ICollectionNotify,
// although the LibraryGenerator classes are.
swig_type_info type_p_ondrel__ILibraryGenerator = MakeSharedType<ondrel::ILibraryGenerator>();
swig_type_info type_p_ondrel__IListItem = MakeSharedType<ondrel::IListItem>();
swig_type_info type_p_ondrel__ISequentialItemGenerator = MakeSharedType<ondrel::ISequentialItemGenerator>();
swig_type_info type_p_ondrel__ItemGeneratorBaseTParvel__DialogItem_t = MakeType<ondrel::ItemGeneratorBase<DialogItem>>(
    "_p_ondrel__ItemGeneratorBaseTParvel__DialogItem_t", "ondrel::ItemGeneratorBase< Parvel::DialogItem > *");
swig_type_info type_p_ondrel__ItemGeneratorBaseTtarnwell__XmlNode_t =
    MakeType<ondrel::ItemGeneratorBase<tarnwell::XmlNode>>("_p_ondrel__ItemGeneratorBaseTtarnwell__XmlNode_t",
                                                           "ondrel::ItemGeneratorBase< tarnwell::XmlNode > *");
// The most derived of the generator types. Each LibraryGenerator is named in five lists besides
// its own: ItemGeneratorBase of the same element type, IItemGenerator, IGenerator,
// ILibraryGenerator and ICollectionNotify. If its base classes change, all five have to be looked
// at.
swig_type_info type_p_ondrel__LibraryGeneratorTParvel__DialogItem_t = MakeType<ondrel::LibraryGenerator<DialogItem>>(
    "_p_ondrel__LibraryGeneratorTParvel__DialogItem_t", "ondrel::LibraryGenerator< Parvel::DialogItem > *");
swig_type_info type_p_ondrel__LibraryGeneratorTtarnwell__XmlNode_t =
    MakeType<ondrel::LibraryGenerator<tarnwell::XmlNode>>("_p_ondrel__LibraryGeneratorTtarnwell__XmlNode_t",
                                                          "ondrel::LibraryGenerator< tarnwell::XmlNode > *");
swig_type_info type_p_ondrel__Movie = MakeSharedType<ondrel::Movie>();
swig_type_info type_p_ondrel__Node = MakeSharedType<ondrel::Node>();
swig_type_info type_p_ondrel__SceneGraphObject = MakeSharedType<ondrel::SceneGraphObject>();
// The class is tarnwell::out_param, but the variable's name, which follows the mangled form, has
// no namespace. The record is placed by that form: behind the ondrel ones, as n sorts before u,
// and ahead of the tarnwell ones.
swig_type_info type_p_out_paramTbool_t = MakeSharedType<tarnwell::out_param<bool>>();
// The strings speak of ILUAMapIterator<int,Parvel::Page>, while the C++ side calls the type
// PageGroup::OrderedPages; the script class is ILUAMapIteratorIntPage_class. Search for all three
// names when changing how scripts walk the pages of a group. The bar in the readable string
// separates two names for the same type.
swig_type_info type_p_tarnwell__ILUAMapIteratorTint_Parvel__Page_t =
    MakeType<PageGroup::OrderedPages>("_p_tarnwell__ILUAMapIteratorTint_Parvel__Page_t",
                                      "tarnwell::ILUAMapIterator<int,Parvel::Page > *|ILUAMapIteratorIntPage *");
// A request's address appears under this record too: ScriptURL casts the RequestURL to
// tarnwell::URL before pushing it, and there is no record for RequestURL. The cast has to happen
// before the push, because a handle stores an untyped pointer and later code reads it as a
// tarnwell::URL.
swig_type_info type_p_tarnwell__URL = MakeType<tarnwell::URL>("_p_tarnwell__URL", "tarnwell::URL *");
swig_type_info type_p_tarnwell__WebURL = MakeType<tarnwell::WebURL>("_p_tarnwell__WebURL", "tarnwell::WebURL *");
swig_type_info type_p_tarnwell__XmlDocument =
    MakeType<tarnwell::XmlDocument>("_p_tarnwell__XmlDocument", "tarnwell::XmlDocument *");
swig_type_info type_p_tarnwell__XmlNode = MakeType<tarnwell::XmlNode>("_p_tarnwell__XmlNode", "tarnwell::XmlNode *");
// Events of different origin share this one record: the store's value-changed event and the
// shell's process-wide event are both returned as ILuaEvent pointers. The small d of detail puts
// it behind URL, WebURL and the Xml types.
swig_type_info type_p_tarnwell__detail__ILuaEvent = MakeSharedType<tarnwell::detail::ILuaEvent>();
// The string form precedes the bool form, as the capital P of Parvel sorts before b. Only this one
// of the two has a script class, optionalstring_class; an optional bool has a record and a cast
// list but no entry in kClasses.
swig_type_info type_p_tarnwell__optionalTParvel__string_t =
    MakeType<OptionalString>("_p_tarnwell__optionalTParvel__string_t", "tarnwell::optional< Parvel::string > *");
swig_type_info type_p_tarnwell__optionalTbool_t =
    MakeType<OptionalBool>("_p_tarnwell__optionalTbool_t", "tarnwell::optional< bool > *");
swig_type_info type_p_tarnwell__timer = MakeType<tarnwell::timer>("_p_tarnwell__timer", "tarnwell::timer *");
// One type under two readable names, divided by the bar: RequestID is another name for unsigned
// __int64. By SWIG's convention a query by readable name matches either, and messages print the
// last one, so an error about this type speaks of Parvel::Services::HTTP::RequestID *.
swig_type_info type_p_unsigned___int64 =
    MakeType<std::uint64_t>("_p_unsigned___int64", "unsigned __int64 *|Parvel::Services::HTTP::RequestID *");

// A cast list tells which handles may stand where its type is wanted. The first entry is the type
// itself and needs no conversion. CastEnd closes the list: SWIG walks the entries until it meets
// one without a type, so a list lacking it would be read past its end.
swig_cast_info casts_p_IBinarySerializable[] = {CastFrom(type_p_IBinarySerializable), CastEnd()};
// CastFrom<Derived, Base> takes the derived class first and is given the derived class's record.
// The conversion may change the address and not just the type: a handle holds an untyped pointer,
// and the ICollection part of a DialogItemCollection need not begin where the whole object does.
swig_cast_info casts_p_ICollectionTParvel__DialogItem_t[] = {
    CastFrom(type_p_ICollectionTParvel__DialogItem_t),
    CastFrom<DialogItemCollection, ondrel::ICollection<DialogItem>>(type_p_Parvel__DialogItemCollection), CastEnd()};
swig_cast_info casts_p_ICollectionTtarnwell__XmlNode_t[] = {
    CastFrom(type_p_ICollectionTtarnwell__XmlNode_t),
    CastFrom<SimpleCollection<tarnwell::XmlNode>, ondrel::ICollection<tarnwell::XmlNode>>(
        type_p_Parvel__SimpleCollectionTtarnwell__XmlNode_t),
    CastEnd()};
// A list of one accepts LuaFunction handles and nothing else. That C++ would convert a derived
// pointer by itself does not help here: a handle's type is compared at run time, so a derived
// class counts only when the list names it.
swig_cast_info casts_p_LuaFunction[] = {CastFrom(type_p_LuaFunction), CastEnd()};
swig_cast_info casts_p_Parvel__Application[] = {CastFrom(type_p_Parvel__Application), CastEnd()};
swig_cast_info casts_p_Parvel__Dialog[] = {CastFrom(type_p_Parvel__Dialog), CastEnd()};
swig_cast_info casts_p_Parvel__DialogExitType[] = {CastFrom(type_p_Parvel__DialogExitType), CastEnd()};
swig_cast_info casts_p_Parvel__DialogItem[] = {CastFrom(type_p_Parvel__DialogItem), CastEnd()};
// Casts run one way. A DialogItemCollection passes as an ICollection<DialogItem>, but a handle
// typed as ICollection<DialogItem> is refused where a DialogItemCollection is wanted, even if the
// object behind it is one, as no down-cast is listed.
swig_cast_info casts_p_Parvel__DialogItemCollection[] = {CastFrom(type_p_Parvel__DialogItemCollection), CastEnd()};
swig_cast_info casts_p_Parvel__DialogManager[] = {CastFrom(type_p_Parvel__DialogManager), CastEnd()};
swig_cast_info casts_p_Parvel__DialogRequest[] = {CastFrom(type_p_Parvel__DialogRequest), CastEnd()};
swig_cast_info casts_p_Parvel__DialogResult[] = {CastFrom(type_p_Parvel__DialogResult), CastEnd()};
swig_cast_info casts_p_Parvel__DialogType[] = {CastFrom(type_p_Parvel__DialogType), CastEnd()};
swig_cast_info casts_p_Parvel__InputPanel[] = {CastFrom(type_p_Parvel__InputPanel), CastEnd()};
swig_cast_info casts_p_Parvel__Log__IScopedLog[] = {CastFrom(type_p_Parvel__Log__IScopedLog), CastEnd()};
swig_cast_info casts_p_Parvel__NavigateDirection[] = {CastFrom(type_p_Parvel__NavigateDirection), CastEnd()};
swig_cast_info casts_p_Parvel__Navigation[] = {CastFrom(type_p_Parvel__Navigation), CastEnd()};
swig_cast_info casts_p_Parvel__Page[] = {CastFrom(type_p_Parvel__Page), CastEnd()};
swig_cast_info casts_p_Parvel__PageGroup[] = {CastFrom(type_p_Parvel__PageGroup), CastEnd()};
swig_cast_info casts_p_Parvel__Request[] = {CastFrom(type_p_Parvel__Request), CastEnd()};
swig_cast_info casts_p_Parvel__ScreenOrientation[] = {CastFrom(type_p_Parvel__ScreenOrientation), CastEnd()};
swig_cast_info casts_p_Parvel__Services__DateFormatOptions[] = {CastFrom(type_p_Parvel__Services__DateFormatOptions),
                                                                CastEnd()};
swig_cast_info casts_p_Parvel__Services__Glidex__Glidex[] = {CastFrom(type_p_Parvel__Services__Glidex__Glidex),
                                                             CastEnd()};
swig_cast_info casts_p_Parvel__Services__HTTP__FileDownloadStatus[] = {
    CastFrom(type_p_Parvel__Services__HTTP__FileDownloadStatus), CastEnd()};
swig_cast_info casts_p_Parvel__Services__HTTP__HttpFileDownloader[] = {
    CastFrom(type_p_Parvel__Services__HTTP__HttpFileDownloader), CastEnd()};
swig_cast_info casts_p_Parvel__Services__Lifetime[] = {CastFrom(type_p_Parvel__Services__Lifetime), CastEnd()};
swig_cast_info casts_p_Parvel__Services__Navigator__Navigator[] = {
    CastFrom(type_p_Parvel__Services__Navigator__Navigator), CastEnd()};
swig_cast_info casts_p_Parvel__Services__Navigator__NavigatorMode[] = {
    CastFrom(type_p_Parvel__Services__Navigator__NavigatorMode), CastEnd()};
swig_cast_info casts_p_Parvel__Services__Navigator__WheelDirection[] = {
    CastFrom(type_p_Parvel__Services__Navigator__WheelDirection), CastEnd()};
swig_cast_info casts_p_Parvel__Services__Navigator__WheelEvent[] = {
    CastFrom(type_p_Parvel__Services__Navigator__WheelEvent), CastEnd()};
swig_cast_info casts_p_Parvel__Services__NumberUtilities[] = {CastFrom(type_p_Parvel__Services__NumberUtilities),
                                                              CastEnd()};
swig_cast_info casts_p_Parvel__Services__Shell[] = {CastFrom(type_p_Parvel__Services__Shell), CastEnd()};
swig_cast_info casts_p_Parvel__Services__ShellLocation[] = {CastFrom(type_p_Parvel__Services__ShellLocation),
                                                            CastEnd()};
swig_cast_info casts_p_Parvel__Services__Store[] = {CastFrom(type_p_Parvel__Services__Store), CastEnd()};
// Only Time itself is listed, so another kind of object does not convert to Time. In
// GetFileTimeInt64Body that failed conversion leads to the argument error, before the pointer is
// ever read as a Time.
swig_cast_info casts_p_Parvel__Services__Time[] = {CastFrom(type_p_Parvel__Services__Time), CastEnd()};
swig_cast_info casts_p_Parvel__Services__TimeFormatOptions[] = {CastFrom(type_p_Parvel__Services__TimeFormatOptions),
                                                                CastEnd()};
swig_cast_info casts_p_Parvel__SimpleCollectionTtarnwell__XmlNode_t[] = {
    CastFrom(type_p_Parvel__SimpleCollectionTtarnwell__XmlNode_t), CastEnd()};
// Kept as a list of one, so the table's entry has something to point to. To let
// DialogItemCollection handles pass as this type, its up-cast would have to be added here; being
// listed under ICollection<DialogItem> does not carry over.
swig_cast_info casts_p_Parvel__SimplePtrCollectionTParvel__DialogItem_t[] = {
    CastFrom(type_p_Parvel__SimplePtrCollectionTParvel__DialogItem_t), CastEnd()};
swig_cast_info casts_p_Parvel__Softkey[] = {CastFrom(type_p_Parvel__Softkey), CastEnd()};
swig_cast_info casts_p_Parvel__database__BooleanOperator[] = {CastFrom(type_p_Parvel__database__BooleanOperator),
                                                              CastEnd()};
swig_cast_info casts_p_Parvel__database__DatabaseOperationResult[] = {
    CastFrom(type_p_Parvel__database__DatabaseOperationResult), CastEnd()};
swig_cast_info casts_p_Parvel__database__ISortBy[] = {CastFrom(type_p_Parvel__database__ISortBy), CastEnd()};
// No derived condition class is named, so within this table a condition must be pushed as an
// IWhereCondition pointer to be usable as one. In SWIG, another module that declares a derived
// class can add its own cast when the tables are merged at load.
swig_cast_info casts_p_Parvel__database__IWhereCondition[] = {CastFrom(type_p_Parvel__database__IWhereCondition),
                                                              CastEnd()};
swig_cast_info casts_p_Parvel__database__Operator[] = {CastFrom(type_p_Parvel__database__Operator), CastEnd()};
swig_cast_info casts_p_Parvel__database__SortDirection[] = {CastFrom(type_p_Parvel__database__SortDirection),
                                                            CastEnd()};
swig_cast_info casts_p___int64[] = {CastFrom(type_p___int64), CastEnd()};
swig_cast_info casts_p_boost__gregorian__date[] = {CastFrom(type_p_boost__gregorian__date), CastEnd()};
swig_cast_info casts_p_boost__shared_ptrTParvel__database__IWhereCondition_t[] = {
    CastFrom(type_p_boost__shared_ptrTParvel__database__IWhereCondition_t), CastEnd()};
// Node is named here directly, because the search does not chain: it looks through the wanted
// type's list alone and does not go on to the bases of what it finds. For the same reason each
// further asset class needs its own entry, whatever classes lie between it and Asset.
swig_cast_info casts_p_ondrel__Asset[] = {
    CastFrom(type_p_ondrel__Asset), CastFrom<ondrel::SceneGraphObject, ondrel::Asset>(type_p_ondrel__SceneGraphObject),
    CastFrom<ondrel::Node, ondrel::Asset>(type_p_ondrel__Node),
    CastFrom<ondrel::IListItem, ondrel::Asset>(type_p_ondrel__IListItem), CastEnd()};
// Component, Group and Movie have lists of their own but are not named under Asset. By this table
// alone, a handle of one of them is therefore refused where an Asset is expected.
swig_cast_info casts_p_ondrel__Component[] = {CastFrom(type_p_ondrel__Component), CastEnd()};
swig_cast_info casts_p_ondrel__Group[] = {CastFrom(type_p_ondrel__Group), CastEnd()};
// The widest base: the collections and the generators are all named here, each with a cast that
// goes straight to ICollectionNotify, without a stop at the classes between. Such a cast compiles
// only while the base is unambiguous. Unlike the records, the entries need no sorting: they are
// compared one after the other, and each type appears once, so the order does not change the
// result.
swig_cast_info casts_p_ondrel__ICollectionNotify[] = {
    CastFrom(type_p_ondrel__ICollectionNotify),
    CastFrom<ondrel::ICollection<DialogItem>, ondrel::ICollectionNotify>(type_p_ICollectionTParvel__DialogItem_t),
    CastFrom<ondrel::ICollection<tarnwell::XmlNode>, ondrel::ICollectionNotify>(type_p_ICollectionTtarnwell__XmlNode_t),
    CastFrom<DialogItemCollection, ondrel::ICollectionNotify>(type_p_Parvel__DialogItemCollection),
    CastFrom<ondrel::IGenerator, ondrel::ICollectionNotify>(type_p_ondrel__IGenerator),
    CastFrom<ondrel::IItemGenerator, ondrel::ICollectionNotify>(type_p_ondrel__IItemGenerator),
    CastFrom<ondrel::ISequentialItemGenerator, ondrel::ICollectionNotify>(type_p_ondrel__ISequentialItemGenerator),
    CastFrom<ondrel::ItemGeneratorBase<DialogItem>, ondrel::ICollectionNotify>(
        type_p_ondrel__ItemGeneratorBaseTParvel__DialogItem_t),
    CastFrom<ondrel::LibraryGenerator<DialogItem>, ondrel::ICollectionNotify>(
        type_p_ondrel__LibraryGeneratorTParvel__DialogItem_t),
    CastFrom<SimpleCollection<tarnwell::XmlNode>, ondrel::ICollectionNotify>(
        type_p_Parvel__SimpleCollectionTtarnwell__XmlNode_t),
    CastFrom<ondrel::ItemGeneratorBase<tarnwell::XmlNode>, ondrel::ICollectionNotify>(
        type_p_ondrel__ItemGeneratorBaseTtarnwell__XmlNode_t),
    CastFrom<ondrel::LibraryGenerator<tarnwell::XmlNode>, ondrel::ICollectionNotify>(
        type_p_ondrel__LibraryGeneratorTtarnwell__XmlNode_t),
    CastEnd()};
// Example: a LibraryGenerator<DialogItem> is passed where an IGenerator is wanted. IGenerator,
// IItemGenerator, ISequentialItemGenerator and ItemGeneratorBase<DialogItem> do not match; the
// fifth entry does, and its cast turns the stored pointer into an IGenerator pointer. With no
// match up to CastEnd the conversion would fail.
swig_cast_info casts_p_ondrel__IGenerator[] = {
    CastFrom(type_p_ondrel__IGenerator),
    CastFrom<ondrel::IItemGenerator, ondrel::IGenerator>(type_p_ondrel__IItemGenerator),
    CastFrom<ondrel::ISequentialItemGenerator, ondrel::IGenerator>(type_p_ondrel__ISequentialItemGenerator),
    CastFrom<ondrel::ItemGeneratorBase<DialogItem>, ondrel::IGenerator>(
        type_p_ondrel__ItemGeneratorBaseTParvel__DialogItem_t),
    CastFrom<ondrel::LibraryGenerator<DialogItem>, ondrel::IGenerator>(
        type_p_ondrel__LibraryGeneratorTParvel__DialogItem_t),
    CastFrom<ondrel::ItemGeneratorBase<tarnwell::XmlNode>, ondrel::IGenerator>(
        type_p_ondrel__ItemGeneratorBaseTtarnwell__XmlNode_t),
    CastFrom<ondrel::LibraryGenerator<tarnwell::XmlNode>, ondrel::IGenerator>(
        type_p_ondrel__LibraryGeneratorTtarnwell__XmlNode_t),
    CastEnd()};
// ISequentialItemGenerator is absent: it is named under IGenerator and ICollectionNotify but not
// here, so its handles pass as those two and not as an IItemGenerator.
swig_cast_info casts_p_ondrel__IItemGenerator[] = {
    CastFrom(type_p_ondrel__IItemGenerator),
    CastFrom<ondrel::ItemGeneratorBase<DialogItem>, ondrel::IItemGenerator>(
        type_p_ondrel__ItemGeneratorBaseTParvel__DialogItem_t),
    CastFrom<ondrel::LibraryGenerator<DialogItem>, ondrel::IItemGenerator>(
        type_p_ondrel__LibraryGeneratorTParvel__DialogItem_t),
    CastFrom<ondrel::ItemGeneratorBase<tarnwell::XmlNode>, ondrel::IItemGenerator>(
        type_p_ondrel__ItemGeneratorBaseTtarnwell__XmlNode_t),
    CastFrom<ondrel::LibraryGenerator<tarnwell::XmlNode>, ondrel::IItemGenerator>(
        type_p_ondrel__LibraryGeneratorTtarnwell__XmlNode_t),
    CastEnd()};
// Neither this interface nor IItemGenerator lists the other, yet a LibraryGenerator passes as
// both. The two casts may yield different addresses for the same object, so pointers obtained
// through different interfaces must not be compared as raw addresses.
swig_cast_info casts_p_ondrel__ILibraryGenerator[] = {
    CastFrom(type_p_ondrel__ILibraryGenerator),
    CastFrom<ondrel::LibraryGenerator<DialogItem>, ondrel::ILibraryGenerator>(
        type_p_ondrel__LibraryGeneratorTParvel__DialogItem_t),
    CastFrom<ondrel::LibraryGenerator<tarnwell::XmlNode>, ondrel::ILibraryGenerator>(
        type_p_ondrel__LibraryGeneratorTtarnwell__XmlNode_t),
    CastEnd()};
swig_cast_info casts_p_ondrel__IListItem[] = {CastFrom(type_p_ondrel__IListItem), CastEnd()};
swig_cast_info casts_p_ondrel__ISequentialItemGenerator[] = {CastFrom(type_p_ondrel__ISequentialItemGenerator),
                                                             CastEnd()};
// The element type keeps the two families apart: LibraryGenerator<DialogItem> belongs here and
// LibraryGenerator<XmlNode> in the next list. In C++ the instantiations are unrelated classes, so
// an entry put into the wrong list would not compile as an up-cast.
swig_cast_info casts_p_ondrel__ItemGeneratorBaseTParvel__DialogItem_t[] = {
    CastFrom(type_p_ondrel__ItemGeneratorBaseTParvel__DialogItem_t),
    CastFrom<ondrel::LibraryGenerator<DialogItem>, ondrel::ItemGeneratorBase<DialogItem>>(
        type_p_ondrel__LibraryGeneratorTParvel__DialogItem_t),
    CastEnd()};
swig_cast_info casts_p_ondrel__ItemGeneratorBaseTtarnwell__XmlNode_t[] = {
    CastFrom(type_p_ondrel__ItemGeneratorBaseTtarnwell__XmlNode_t),
    CastFrom<ondrel::LibraryGenerator<tarnwell::XmlNode>, ondrel::ItemGeneratorBase<tarnwell::XmlNode>>(
        type_p_ondrel__LibraryGeneratorTtarnwell__XmlNode_t),
    CastEnd()};
swig_cast_info casts_p_ondrel__LibraryGeneratorTParvel__DialogItem_t[] = {
    CastFrom(type_p_ondrel__LibraryGeneratorTParvel__DialogItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__LibraryGeneratorTtarnwell__XmlNode_t[] = {
    CastFrom(type_p_ondrel__LibraryGeneratorTtarnwell__XmlNode_t), CastEnd()};
swig_cast_info casts_p_ondrel__Movie[] = {CastFrom(type_p_ondrel__Movie), CastEnd()};
swig_cast_info casts_p_ondrel__Node[] = {CastFrom(type_p_ondrel__Node), CastEnd()};
// Node is not named here, though both are named under Asset. By this list a Node handle does not
// pass as a SceneGraphObject; only the conversion to Asset is open to it.
swig_cast_info casts_p_ondrel__SceneGraphObject[] = {CastFrom(type_p_ondrel__SceneGraphObject), CastEnd()};
swig_cast_info casts_p_out_paramTbool_t[] = {CastFrom(type_p_out_paramTbool_t), CastEnd()};
swig_cast_info casts_p_tarnwell__ILUAMapIteratorTint_Parvel__Page_t[] = {
    CastFrom(type_p_tarnwell__ILUAMapIteratorTint_Parvel__Page_t), CastEnd()};
// A WebURL handle passes wherever a URL is wanted, but not the other way round: the list of WebURL
// names no other type. The address handle that a request gives out is typed as URL, so it fits
// parameters of this type and is refused for a WebURL.
swig_cast_info casts_p_tarnwell__URL[] = {
    CastFrom(type_p_tarnwell__URL), CastFrom<tarnwell::WebURL, tarnwell::URL>(type_p_tarnwell__WebURL), CastEnd()};
swig_cast_info casts_p_tarnwell__WebURL[] = {CastFrom(type_p_tarnwell__WebURL), CastEnd()};
// Neither Xml list names the other type, so by this table a document handle is not accepted as a
// node, nor a node as a document.
swig_cast_info casts_p_tarnwell__XmlDocument[] = {CastFrom(type_p_tarnwell__XmlDocument), CastEnd()};
swig_cast_info casts_p_tarnwell__XmlNode[] = {CastFrom(type_p_tarnwell__XmlNode), CastEnd()};
// No class is named as a source of events, so a timer handle does not pass as an event by this
// list. Scripts get the timer's event as a separate handle, by reading its OnElapsed attribute.
swig_cast_info casts_p_tarnwell__detail__ILuaEvent[] = {CastFrom(type_p_tarnwell__detail__ILuaEvent), CastEnd()};
swig_cast_info casts_p_tarnwell__optionalTParvel__string_t[] = {CastFrom(type_p_tarnwell__optionalTParvel__string_t),
                                                                CastEnd()};
swig_cast_info casts_p_tarnwell__optionalTbool_t[] = {CastFrom(type_p_tarnwell__optionalTbool_t), CastEnd()};
swig_cast_info casts_p_tarnwell__timer[] = {CastFrom(type_p_tarnwell__timer), CastEnd()};
swig_cast_info casts_p_unsigned___int64[] = {CastFrom(type_p_unsigned___int64), CastEnd()};

// Each entry ties three things together: the C++ type, its record and its cast list. All cast
// lists have the same element type, so an entry that pairs a record with another type's list can
// go unnoticed until a conversion goes wrong. The entries stand in the order of the records, and
// this is the order the binary search relies on: one misplaced entry can hide itself or its
// neighbours from lookups. A new type needs a record, a list and an entry here.
const swig_type_entry kTypes[] = {
    TypeEntry<Parvel::IBinarySerializable>(type_p_IBinarySerializable, casts_p_IBinarySerializable),
    TypeEntry<ondrel::ICollection<DialogItem>>(type_p_ICollectionTParvel__DialogItem_t,
                                               casts_p_ICollectionTParvel__DialogItem_t),
    TypeEntry<ondrel::ICollection<tarnwell::XmlNode>>(type_p_ICollectionTtarnwell__XmlNode_t,
                                                      casts_p_ICollectionTtarnwell__XmlNode_t),
    TypeEntry<LuaFunction>(type_p_LuaFunction, casts_p_LuaFunction),
    TypeEntry<Application>(type_p_Parvel__Application, casts_p_Parvel__Application),
    TypeEntry<Dialog>(type_p_Parvel__Dialog, casts_p_Parvel__Dialog),
    TypeEntry<DialogExitType>(type_p_Parvel__DialogExitType, casts_p_Parvel__DialogExitType),
    TypeEntry<DialogItem>(type_p_Parvel__DialogItem, casts_p_Parvel__DialogItem),
    TypeEntry<DialogItemCollection>(type_p_Parvel__DialogItemCollection, casts_p_Parvel__DialogItemCollection),
    TypeEntry<DialogManager>(type_p_Parvel__DialogManager, casts_p_Parvel__DialogManager),
    TypeEntry<DialogRequest>(type_p_Parvel__DialogRequest, casts_p_Parvel__DialogRequest),
    TypeEntry<DialogResult>(type_p_Parvel__DialogResult, casts_p_Parvel__DialogResult),
    TypeEntry<DialogType>(type_p_Parvel__DialogType, casts_p_Parvel__DialogType),
    TypeEntry<InputPanel>(type_p_Parvel__InputPanel, casts_p_Parvel__InputPanel),
    TypeEntry<Log::IScopedLog>(type_p_Parvel__Log__IScopedLog, casts_p_Parvel__Log__IScopedLog),
    TypeEntry<NavigateDirection>(type_p_Parvel__NavigateDirection, casts_p_Parvel__NavigateDirection),
    TypeEntry<Navigation>(type_p_Parvel__Navigation, casts_p_Parvel__Navigation),
    TypeEntry<Page>(type_p_Parvel__Page, casts_p_Parvel__Page),
    TypeEntry<PageGroup>(type_p_Parvel__PageGroup, casts_p_Parvel__PageGroup),
    TypeEntry<Request>(type_p_Parvel__Request, casts_p_Parvel__Request),
    TypeEntry<ScreenOrientation>(type_p_Parvel__ScreenOrientation, casts_p_Parvel__ScreenOrientation),
    TypeEntry<Services::DateFormatOptions>(type_p_Parvel__Services__DateFormatOptions,
                                           casts_p_Parvel__Services__DateFormatOptions),
    TypeEntry<Services::Glidex::Glidex>(type_p_Parvel__Services__Glidex__Glidex,
                                        casts_p_Parvel__Services__Glidex__Glidex),
    TypeEntry<Services::HTTP::FileDownloadStatus>(type_p_Parvel__Services__HTTP__FileDownloadStatus,
                                                  casts_p_Parvel__Services__HTTP__FileDownloadStatus),
    TypeEntry<Services::HTTP::HttpFileDownloader>(type_p_Parvel__Services__HTTP__HttpFileDownloader,
                                                  casts_p_Parvel__Services__HTTP__HttpFileDownloader),
    TypeEntry<Services::Lifetime>(type_p_Parvel__Services__Lifetime, casts_p_Parvel__Services__Lifetime),
    TypeEntry<Services::Navigator::Navigator>(type_p_Parvel__Services__Navigator__Navigator,
                                              casts_p_Parvel__Services__Navigator__Navigator),
    TypeEntry<Services::Navigator::NavigatorMode>(type_p_Parvel__Services__Navigator__NavigatorMode,
                                                  casts_p_Parvel__Services__Navigator__NavigatorMode),
    TypeEntry<Services::Navigator::WheelDirection>(type_p_Parvel__Services__Navigator__WheelDirection,
                                                   casts_p_Parvel__Services__Navigator__WheelDirection),
    TypeEntry<Services::Navigator::WheelEvent>(type_p_Parvel__Services__Navigator__WheelEvent,
                                               casts_p_Parvel__Services__Navigator__WheelEvent),
    TypeEntry<Services::NumberUtilities>(type_p_Parvel__Services__NumberUtilities,
                                         casts_p_Parvel__Services__NumberUtilities),
    TypeEntry<Services::Shell>(type_p_Parvel__Services__Shell, casts_p_Parvel__Services__Shell),
    TypeEntry<Services::ShellLocation>(type_p_Parvel__Services__ShellLocation, casts_p_Parvel__Services__ShellLocation),
    TypeEntry<Services::Store>(type_p_Parvel__Services__Store, casts_p_Parvel__Services__Store),
    TypeEntry<Services::Time>(type_p_Parvel__Services__Time, casts_p_Parvel__Services__Time),
    TypeEntry<Services::TimeFormatOptions>(type_p_Parvel__Services__TimeFormatOptions,
                                           casts_p_Parvel__Services__TimeFormatOptions),
    TypeEntry<SimpleCollection<tarnwell::XmlNode>>(type_p_Parvel__SimpleCollectionTtarnwell__XmlNode_t,
                                                   casts_p_Parvel__SimpleCollectionTtarnwell__XmlNode_t),
    TypeEntry<SimplePtrCollection<DialogItem>>(type_p_Parvel__SimplePtrCollectionTParvel__DialogItem_t,
                                               casts_p_Parvel__SimplePtrCollectionTParvel__DialogItem_t),
    TypeEntry<Softkey>(type_p_Parvel__Softkey, casts_p_Parvel__Softkey),
    TypeEntry<database::BooleanOperator>(type_p_Parvel__database__BooleanOperator,
                                         casts_p_Parvel__database__BooleanOperator),
    TypeEntry<database::DatabaseOperationResult>(type_p_Parvel__database__DatabaseOperationResult,
                                                 casts_p_Parvel__database__DatabaseOperationResult),
    TypeEntry<database::ISortBy>(type_p_Parvel__database__ISortBy, casts_p_Parvel__database__ISortBy),
    TypeEntry<database::IWhereCondition>(type_p_Parvel__database__IWhereCondition,
                                         casts_p_Parvel__database__IWhereCondition),
    TypeEntry<database::Operator>(type_p_Parvel__database__Operator, casts_p_Parvel__database__Operator),
    TypeEntry<database::SortDirection>(type_p_Parvel__database__SortDirection, casts_p_Parvel__database__SortDirection),
    TypeEntry<std::int64_t>(type_p___int64, casts_p___int64),
    TypeEntry<boost::gregorian::date>(type_p_boost__gregorian__date, casts_p_boost__gregorian__date),
    TypeEntry<boost::shared_ptr<database::IWhereCondition>>(
        type_p_boost__shared_ptrTParvel__database__IWhereCondition_t,
        casts_p_boost__shared_ptrTParvel__database__IWhereCondition_t),
    TypeEntry<ondrel::Asset>(type_p_ondrel__Asset, casts_p_ondrel__Asset),
    TypeEntry<ondrel::Component>(type_p_ondrel__Component, casts_p_ondrel__Component),
    TypeEntry<ondrel::Group>(type_p_ondrel__Group, casts_p_ondrel__Group),
    TypeEntry<ondrel::ICollectionNotify>(type_p_ondrel__ICollectionNotify, casts_p_ondrel__ICollectionNotify),
    TypeEntry<ondrel::IGenerator>(type_p_ondrel__IGenerator, casts_p_ondrel__IGenerator),
    TypeEntry<ondrel::IItemGenerator>(type_p_ondrel__IItemGenerator, casts_p_ondrel__IItemGenerator),
    TypeEntry<ondrel::ILibraryGenerator>(type_p_ondrel__ILibraryGenerator, casts_p_ondrel__ILibraryGenerator),
    TypeEntry<ondrel::IListItem>(type_p_ondrel__IListItem, casts_p_ondrel__IListItem),
    TypeEntry<ondrel::ISequentialItemGenerator>(type_p_ondrel__ISequentialItemGenerator,
                                                casts_p_ondrel__ISequentialItemGenerator),
    TypeEntry<ondrel::ItemGeneratorBase<DialogItem>>(type_p_ondrel__ItemGeneratorBaseTParvel__DialogItem_t,
                                                     casts_p_ondrel__ItemGeneratorBaseTParvel__DialogItem_t),
    TypeEntry<ondrel::ItemGeneratorBase<tarnwell::XmlNode>>(type_p_ondrel__ItemGeneratorBaseTtarnwell__XmlNode_t,
                                                            casts_p_ondrel__ItemGeneratorBaseTtarnwell__XmlNode_t),
    TypeEntry<ondrel::LibraryGenerator<DialogItem>>(type_p_ondrel__LibraryGeneratorTParvel__DialogItem_t,
                                                    casts_p_ondrel__LibraryGeneratorTParvel__DialogItem_t),
    TypeEntry<ondrel::LibraryGenerator<tarnwell::XmlNode>>(type_p_ondrel__LibraryGeneratorTtarnwell__XmlNode_t,
                                                           casts_p_ondrel__LibraryGeneratorTtarnwell__XmlNode_t),
    TypeEntry<ondrel::Movie>(type_p_ondrel__Movie, casts_p_ondrel__Movie),
    TypeEntry<ondrel::Node>(type_p_ondrel__Node, casts_p_ondrel__Node),
    TypeEntry<ondrel::SceneGraphObject>(type_p_ondrel__SceneGraphObject, casts_p_ondrel__SceneGraphObject),
    TypeEntry<tarnwell::out_param<bool>>(type_p_out_paramTbool_t, casts_p_out_paramTbool_t),
    TypeEntry<PageGroup::OrderedPages>(type_p_tarnwell__ILUAMapIteratorTint_Parvel__Page_t,
                                       casts_p_tarnwell__ILUAMapIteratorTint_Parvel__Page_t),
    TypeEntry<tarnwell::URL>(type_p_tarnwell__URL, casts_p_tarnwell__URL),
    TypeEntry<tarnwell::WebURL>(type_p_tarnwell__WebURL, casts_p_tarnwell__WebURL),
    TypeEntry<tarnwell::XmlDocument>(type_p_tarnwell__XmlDocument, casts_p_tarnwell__XmlDocument),
    TypeEntry<tarnwell::XmlNode>(type_p_tarnwell__XmlNode, casts_p_tarnwell__XmlNode),
    TypeEntry<tarnwell::detail::ILuaEvent>(type_p_tarnwell__detail__ILuaEvent, casts_p_tarnwell__detail__ILuaEvent),
    TypeEntry<OptionalString>(type_p_tarnwell__optionalTParvel__string_t, casts_p_tarnwell__optionalTParvel__string_t),
    TypeEntry<OptionalBool>(type_p_tarnwell__optionalTbool_t, casts_p_tarnwell__optionalTbool_t),
    TypeEntry<tarnwell::timer>(type_p_tarnwell__timer, casts_p_tarnwell__timer),
    TypeEntry<std::uint64_t>(type_p_unsigned___int64, casts_p_unsigned___int64),
};

// Defined after the table because objects of one file are initialized in the order of their
// definitions, and this one is built from kTypes. The table has no closing null entry and no count
// is passed, so the number of types follows from the array itself and needs no upkeep when an
// entry is added.
ModuleRecord module(kTypes);

}  // namespace

// The one way out of the unnamed namespace for the table. The calls share the one module object
// instead of building tables of their own, which matters because SWIG writes into the module and
// its records while loading and merging them. The caller gets a pointer to static data and must
// not free it.
swig_module_info* TypeTable() { return module.get(); }

// The classes scripts can see, closed by a null pointer in place of a count. They follow the order
// of the type table, but types without a script class are left out, among them LuaFunction, the
// 64-bit integers, the date, the addresses and ILuaEvent. In this order a base stands before the
// classes derived from it, as with ItemGeneratorBase and LibraryGenerator. The array holds
// addresses only, so it does not depend on the class objects of other files being initialized
// first. A class defined elsewhere but missing here is not part of this list, even if its type has
// a record.
swig_lua_class* const kClasses[] = {&ICollectionDialogItem_class,
                                    &ICollectionXmlNode_class,
                                    &Application_class,
                                    &Dialog_class,
                                    &DialogExitType_class,
                                    &DialogItem_class,
                                    &DialogItemCollection_class,
                                    &DialogManager_class,
                                    &DialogRequest_class,
                                    &DialogResult_class,
                                    &DialogType_class,
                                    &InputPanel_class,
                                    &IScopedLog_class,
                                    &NavigateDirection_class,
                                    &Navigation_class,
                                    &Page_class,
                                    &PageGroup_class,
                                    &Request_class,
                                    &ScreenOrientation_class,
                                    &DateFormatOptions_class,
                                    &Glidex_class,
                                    &FileDownloadStatus_class,
                                    &HttpFileDownloader_class,
                                    &Lifetime_class,
                                    &Navigator_class,
                                    &NavigatorMode_class,
                                    &WheelDirection_class,
                                    &WheelEvent_class,
                                    &NumberUtilities_class,
                                    &Shell_class,
                                    &ShellLocation_class,
                                    &Store_class,
                                    &Time_class,
                                    &TimeFormatOptions_class,
                                    &SimpleCollectionXmlNode_class,
                                    &Softkey_class,
                                    &BooleanOperator_class,
                                    &DatabaseOperationResult_class,
                                    &ISortBy_class,
                                    &IWhereCondition_class,
                                    &Operator_class,
                                    &SortDirection_class,
                                    &ItemGeneratorBaseDialogItem_class,
                                    &ItemGeneratorBaseXmlNode_class,
                                    &LibraryGeneratorDialogItem_class,
                                    &LibraryGeneratorXmlNode_class,
                                    &ILUAMapIteratorIntPage_class,
                                    &XmlDocument_class,
                                    &XmlNode_class,
                                    &optionalstring_class,
                                    &timer_class,
                                    nullptr};

}  // namespace Parvel::script
