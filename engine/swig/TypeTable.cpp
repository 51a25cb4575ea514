// The module's type table: one record per type, sorted by mangled name, with its cast list (the type
// itself, then every class derived from it, each with its compiled up-cast). Keep the records sorted by
// mangled name: types are found by binary search. Classes whose native type is not built yet have a record
// without casts.

#include "TypeTable.h"

#include "Classes.h"
#include "NativeTypes.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/swig/Types.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;

// Builds the table SWIG's runtime uses to decide whether a pointer held by a script may be passed
// where a native type is wanted. It is laid out in stages: a record per type, a cast list per
// type, kTypes to pair the two, and g_module, which wraps kTypes and is handed out by TypeTable. A
// check searches the wanted type's list for the type the script holds, and the matching row
// converts the pointer. kClasses lists the Lua class records separately. A new type needs a
// record, a list, a kTypes entry and a row under each of its bases.
swig_type_info type_p_ICollectionTLuaObjectRef_t = MakeType<ondrel::ICollection<tarnwell::LuaObjectRef>>(
    "_p_ICollectionTLuaObjectRef_t", "ICollection< LuaObjectRef > *");
// Each element type makes a separate, unrelated C++ class, so int, string and LuaObjectRef each
// need their own record, cast list and entry. The mangled name writes the template brackets as T
// and _t, so ICollection< int > * becomes _p_ICollectionTint_t.
swig_type_info type_p_ICollectionTint_t =
    MakeType<ondrel::ICollection<int>>("_p_ICollectionTint_t", "ICollection< int > *");
// The native element type is Bstrlib::BString, but both names say string. The names are the type's
// identity in lookups, so writing the C++ spelling here would make it a different type to anything
// that asks for string.
swig_type_info type_p_ICollectionTstring_t =
    MakeType<ondrel::ICollection<Bstrlib::BString>>("_p_ICollectionTstring_t", "ICollection< string > *");
// MakeType is given void, so no native class is tied to the record at this point. The real type,
// tarnwell::LuaObjectRef, appears as the template argument of its TypeEntry in kTypes. The records
// for bool, int and string follow the same pattern, as do all but one of the pointer-to-pointer
// records further down.
swig_type_info type_p_LuaObjectRef = MakeType<void>("_p_LuaObjectRef", "LuaObjectRef *");
// Nothing in this record says that a VectorNotify is also an ICollection. That link lives in the
// cast lists of ICollection and ICollectionNotify, which refer back to this record.
swig_type_info type_p_VectorNotifyTLuaObjectRef_t = MakeType<ondrel::VectorNotify<tarnwell::LuaObjectRef>>(
    "_p_VectorNotifyTLuaObjectRef_t", "VectorNotify< LuaObjectRef > *");
swig_type_info type_p_VectorNotifyTint_t =
    MakeType<ondrel::VectorNotify<int>>("_p_VectorNotifyTint_t", "VectorNotify< int > *");
swig_type_info type_p_VectorNotifyTstring_t =
    MakeType<ondrel::VectorNotify<Bstrlib::BString>>("_p_VectorNotifyTstring_t", "VectorNotify< string > *");
// Names are ordered by byte value, where capitals come before small letters, so _p_bool follows
// _p_VectorNotifyTstring_t. A sort that ignores case would break this. It is the order of kTypes
// that the search relies on; the definitions here follow the same order so that the two can be
// compared side by side.
swig_type_info type_p_bool = MakeType<void>("_p_bool", "bool *");
// Describes the smart pointer object itself, not the Language it holds. It is a different type
// from _p_ondrel__Language, and neither cast list names the other, so a script value of one kind
// is not accepted for the other.
swig_type_info type_p_boost__shared_ptrTondrel__Language_t = MakeType<boost::shared_ptr<ondrel::Language>>(
    "_p_boost__shared_ptrTondrel__Language_t", "boost::shared_ptr< ondrel::Language > *");
swig_type_info type_p_int = MakeType<void>("_p_int", "int *");
swig_type_info type_p_ondrel__Alignment = MakeType<void>("_p_ondrel__Alignment", "ondrel::Alignment *");
// MakeSharedType takes the class alone, while MakeType is handed both strings. The mangled name it
// yields still decides where the type belongs in kTypes, so changing a shared name can mean moving
// the entry as well.
swig_type_info type_p_ondrel__Asset = MakeSharedType<ondrel::Asset>();
swig_type_info type_p_ondrel__Behavior = MakeType<ondrel::Behavior>("_p_ondrel__Behavior", "ondrel::Behavior *");
swig_type_info type_p_ondrel__Color = MakeSharedType<ondrel::Color>();
swig_type_info type_p_ondrel__Component = MakeType<ondrel::Component>("_p_ondrel__Component", "ondrel::Component *");
swig_type_info type_p_ondrel__ComponentClip =
    MakeType<ondrel::ComponentClip>("_p_ondrel__ComponentClip", "ondrel::ComponentClip *");
swig_type_info type_p_ondrel__ComponentListItem = MakeSharedType<ondrel::ComponentListItem>();
swig_type_info type_p_ondrel__ElapsedTimer =
    MakeType<ondrel::ElapsedTimer>("_p_ondrel__ElapsedTimer", "ondrel::ElapsedTimer *");
swig_type_info type_p_ondrel__FilepathProperty =
    MakeType<ondrel::FilepathProperty>("_p_ondrel__FilepathProperty", "ondrel::FilepathProperty *");
swig_type_info type_p_ondrel__FixedProperty =
    MakeType<ondrel::FixedProperty>("_p_ondrel__FixedProperty", "ondrel::FixedProperty *");
swig_type_info type_p_ondrel__GLESBaseCamera =
    MakeType<ondrel::GLESBaseCamera>("_p_ondrel__GLESBaseCamera", "ondrel::GLESBaseCamera *");
swig_type_info type_p_ondrel__GLESOrthographicCamera =
    MakeType<ondrel::GLESOrthographicCamera>("_p_ondrel__GLESOrthographicCamera", "ondrel::GLESOrthographicCamera *");
swig_type_info type_p_ondrel__GLESPerspectiveCamera =
    MakeType<ondrel::GLESPerspectiveCamera>("_p_ondrel__GLESPerspectiveCamera", "ondrel::GLESPerspectiveCamera *");
swig_type_info type_p_ondrel__GLESSprite2D =
    MakeType<ondrel::GLESSprite2D>("_p_ondrel__GLESSprite2D", "ondrel::GLESSprite2D *");
swig_type_info type_p_ondrel__GLESText = MakeSharedType<ondrel::GLESText>();
swig_type_info type_p_ondrel__GLESTexture =
    MakeType<ondrel::GLESTexture>("_p_ondrel__GLESTexture", "ondrel::GLESTexture *");
swig_type_info type_p_ondrel__Group = MakeType<ondrel::Group>("_p_ondrel__Group", "ondrel::Group *");
swig_type_info type_p_ondrel__ICollectionNotify = MakeSharedType<ondrel::ICollectionNotify>();
swig_type_info type_p_ondrel__IGenerator = MakeSharedType<ondrel::IGenerator>();
swig_type_info type_p_ondrel__IItemGenerator = MakeSharedType<ondrel::IItemGenerator>();
swig_type_info type_p_ondrel__IItemHost = MakeType<ondrel::IItemHost>("_p_ondrel__IItemHost", "ondrel::IItemHost *");
swig_type_info type_p_ondrel__ILayout = MakeType<ondrel::ILayout>("_p_ondrel__ILayout", "ondrel::ILayout *");
swig_type_info type_p_ondrel__ILibraryGenerator = MakeSharedType<ondrel::ILibraryGenerator>();
swig_type_info type_p_ondrel__IListItem = MakeSharedType<ondrel::IListItem>();
swig_type_info type_p_ondrel__IListLayout =
    MakeType<ondrel::IListLayout>("_p_ondrel__IListLayout", "ondrel::IListLayout *");
swig_type_info type_p_ondrel__INamespace =
    MakeType<ondrel::INamespace>("_p_ondrel__INamespace", "ondrel::INamespace *");
swig_type_info type_p_ondrel__ISequentialItemGenerator = MakeSharedType<ondrel::ISequentialItemGenerator>();
swig_type_info type_p_ondrel__ISequentialListLayout =
    MakeType<ondrel::ISequentialListLayout>("_p_ondrel__ISequentialListLayout", "ondrel::ISequentialListLayout *");
swig_type_info type_p_ondrel__Image = MakeSharedType<ondrel::Image>();
swig_type_info type_p_ondrel__Interpolate = MakeType<void>("_p_ondrel__Interpolate", "ondrel::Interpolate *");
// Generator templates are registered per instantiation: ItemGeneratorBase and LibraryGenerator for
// int and string, their sequential counterparts for int and LuaObjectRef, and
// LUASequentialGenerator for int. Using another element type from a script takes a new record,
// list and entry, plus rows under the generator interfaces.
swig_type_info type_p_ondrel__ItemGeneratorBaseTint_t = MakeType<ondrel::ItemGeneratorBase<int>>(
    "_p_ondrel__ItemGeneratorBaseTint_t", "ondrel::ItemGeneratorBase< int > *");
swig_type_info type_p_ondrel__ItemGeneratorBaseTstring_t = MakeType<ondrel::ItemGeneratorBase<Bstrlib::BString>>(
    "_p_ondrel__ItemGeneratorBaseTstring_t", "ondrel::ItemGeneratorBase< string > *");
swig_type_info type_p_ondrel__Key = MakeType<ondrel::Key>("_p_ondrel__Key", "ondrel::Key *");
swig_type_info type_p_ondrel__KeyCode = MakeType<void>("_p_ondrel__KeyCode", "ondrel::KeyCode *");
swig_type_info type_p_ondrel__Keyboard = MakeType<ondrel::Keyboard>("_p_ondrel__Keyboard", "ondrel::Keyboard *");
swig_type_info type_p_ondrel__KeyboardEvent = MakeType<void>("_p_ondrel__KeyboardEvent", "ondrel::KeyboardEvent *");
swig_type_info type_p_ondrel__LUAObjectNamespace =
    MakeType<void>("_p_ondrel__LUAObjectNamespace", "ondrel::LUAObjectNamespace *");
swig_type_info type_p_ondrel__LUASequentialGeneratorTint_t =
    MakeType<ondrel::LUASequentialGenerator<int>>("_p_ondrel__LUASequentialGeneratorTint_t", "ondrel::LUASequentialGenerator< int > *");
swig_type_info type_p_ondrel__Language = MakeType<ondrel::Language>("_p_ondrel__Language", "ondrel::Language *");
swig_type_info type_p_ondrel__Library = MakeType<ondrel::Library>("_p_ondrel__Library", "ondrel::Library *");
swig_type_info type_p_ondrel__LibraryGeneratorTint_t =
    MakeType<ondrel::LibraryGenerator<int>>("_p_ondrel__LibraryGeneratorTint_t", "ondrel::LibraryGenerator< int > *");
swig_type_info type_p_ondrel__LibraryGeneratorTstring_t = MakeType<ondrel::LibraryGenerator<Bstrlib::BString>>(
    "_p_ondrel__LibraryGeneratorTstring_t", "ondrel::LibraryGenerator< string > *");
swig_type_info type_p_ondrel__ListAlignment = MakeType<void>("_p_ondrel__ListAlignment", "ondrel::ListAlignment *");
swig_type_info type_p_ondrel__ListAlignmentOptions =
    MakeType<void>("_p_ondrel__ListAlignmentOptions", "ondrel::ListAlignmentOptions *");
swig_type_info type_p_ondrel__ListView = MakeType<ondrel::ListView>("_p_ondrel__ListView", "ondrel::ListView *");
// The mangled name can be worked out from the readable one. The outer star becomes the leading
// _p_, each :: becomes __, the opening bracket becomes T, the comma becomes _, and the closing
// bracket becomes _t. So ListViewBase< ondrel::IItemGenerator,ondrel::IListLayout > turns into
// ListViewBaseTondrel__IItemGenerator_ondrel__IListLayout_t. The readable form has no space after
// the comma, and both strings have to keep this exact spelling.
swig_type_info type_p_ondrel__ListViewBaseTondrel__IItemGenerator_ondrel__IListLayout_t =
    MakeType<ondrel::ListViewBase<ondrel::IItemGenerator, ondrel::IListLayout>>(
        "_p_ondrel__ListViewBaseTondrel__IItemGenerator_ondrel__IListLayout_t",
                   "ondrel::ListViewBase< ondrel::IItemGenerator,ondrel::IListLayout > *");
swig_type_info type_p_ondrel__ListViewBaseTondrel__ISequentialItemGenerator_ondrel__ISequentialListLayout_t =
    MakeType<ondrel::ListViewBase<ondrel::ISequentialItemGenerator, ondrel::ISequentialListLayout>>(
        "_p_ondrel__ListViewBaseTondrel__ISequentialItemGenerator_ondrel__ISequentialListLayout_t",
                   "ondrel::ListViewBase< ondrel::ISequentialItemGenerator,ondrel::ISequentialListLayout > *");
swig_type_info type_p_ondrel__Locale = MakeType<ondrel::Locale>("_p_ondrel__Locale", "ondrel::Locale *");
swig_type_info type_p_ondrel__Mouse = MakeType<ondrel::Mouse>("_p_ondrel__Mouse", "ondrel::Mouse *");
swig_type_info type_p_ondrel__MouseButton = MakeType<void>("_p_ondrel__MouseButton", "ondrel::MouseButton *");
swig_type_info type_p_ondrel__MouseButtonEvent =
    MakeType<void>("_p_ondrel__MouseButtonEvent", "ondrel::MouseButtonEvent *");
swig_type_info type_p_ondrel__Movie = MakeSharedType<ondrel::Movie>();
swig_type_info type_p_ondrel__MovieClip = MakeType<ondrel::MovieClip>("_p_ondrel__MovieClip", "ondrel::MovieClip *");
swig_type_info type_p_ondrel__Node = MakeSharedType<ondrel::Node>();
// Made with void, like LUAObjectNamespace, while INamespace is made with its class. The three have
// separate cast lists that do not mention one another.
swig_type_info type_p_ondrel__ObjectNamespace =
    MakeType<void>("_p_ondrel__ObjectNamespace", "ondrel::ObjectNamespace *");
swig_type_info type_p_ondrel__PathLayout = MakeType<ondrel::PathLayout>("_p_ondrel__PathLayout", "ondrel::PathLayout *");
swig_type_info type_p_ondrel__RectF = MakeType<ondrel::RectF>("_p_ondrel__RectF", "ondrel::RectF *");
swig_type_info type_p_ondrel__RectFProperty =
    MakeType<ondrel::RectFProperty>("_p_ondrel__RectFProperty", "ondrel::RectFProperty *");
swig_type_info type_p_ondrel__SPTextureResource =
    MakeType<ondrel::SPTextureResource>("_p_ondrel__SPTextureResource", "ondrel::SPTextureResource *");
swig_type_info type_p_ondrel__Scene = MakeType<ondrel::Scene>("_p_ondrel__Scene", "ondrel::Scene *");
swig_type_info type_p_ondrel__SceneGraphObject = MakeSharedType<ondrel::SceneGraphObject>();
swig_type_info type_p_ondrel__ScrollBehavior = MakeType<void>("_p_ondrel__ScrollBehavior", "ondrel::ScrollBehavior *");
swig_type_info type_p_ondrel__Selection = MakeType<ondrel::Selection>("_p_ondrel__Selection", "ondrel::Selection *");
swig_type_info type_p_ondrel__SequentialItemGeneratorBaseTLuaObjectRef_t =
    MakeType<ondrel::SequentialItemGeneratorBase<tarnwell::LuaObjectRef>>(
        "_p_ondrel__SequentialItemGeneratorBaseTLuaObjectRef_t",
        "ondrel::SequentialItemGeneratorBase< LuaObjectRef > *");
swig_type_info type_p_ondrel__SequentialItemGeneratorBaseTint_t = MakeType<ondrel::SequentialItemGeneratorBase<int>>(
    "_p_ondrel__SequentialItemGeneratorBaseTint_t", "ondrel::SequentialItemGeneratorBase< int > *");
swig_type_info type_p_ondrel__SequentialLayout =
    MakeType<ondrel::SequentialLayout>("_p_ondrel__SequentialLayout", "ondrel::SequentialLayout *");
swig_type_info type_p_ondrel__SequentialLibraryGeneratorTLuaObjectRef_t = MakeType<ondrel::SequentialLibraryGenerator<tarnwell::LuaObjectRef>>(
    "_p_ondrel__SequentialLibraryGeneratorTLuaObjectRef_t", "ondrel::SequentialLibraryGenerator< LuaObjectRef > *");
swig_type_info type_p_ondrel__SequentialLibraryGeneratorTint_t =
    MakeType<ondrel::SequentialLibraryGenerator<int>>("_p_ondrel__SequentialLibraryGeneratorTint_t", "ondrel::SequentialLibraryGenerator< int > *");
swig_type_info type_p_ondrel__SequentialListView =
    MakeType<ondrel::SequentialListView>("_p_ondrel__SequentialListView", "ondrel::SequentialListView *");
// This is the type behind the Size attribute of GLESText, which is built from GetSizeProperty. Its
// Lua class record goes by the shorter name Size_class in kClasses, so a search for
// SizeProperty_class there finds nothing.
swig_type_info type_p_ondrel__SizeProperty =
    MakeType<ondrel::SizeProperty>("_p_ondrel__SizeProperty", "ondrel::SizeProperty *");
swig_type_info type_p_ondrel__Sound = MakeType<ondrel::Sound>("_p_ondrel__Sound", "ondrel::Sound *");
swig_type_info type_p_ondrel__TileLayout = MakeType<ondrel::TileLayout>("_p_ondrel__TileLayout", "ondrel::TileLayout *");
swig_type_info type_p_ondrel__Vector2 = MakeType<ondrel::Vector2>("_p_ondrel__Vector2", "ondrel::Vector2 *");
swig_type_info type_p_ondrel__Vector2Property =
    MakeType<ondrel::Vector2Property>("_p_ondrel__Vector2Property", "ondrel::Vector2Property *");
swig_type_info type_p_ondrel__Vector3 = MakeSharedType<ondrel::Vector3>();
swig_type_info type_p_ondrel__Vector3F = MakeSharedType<ondrel::Vector3F>();
swig_type_info type_p_ondrel__Vector3Property =
    MakeType<ondrel::Vector3Property>("_p_ondrel__Vector3Property", "ondrel::Vector3Property *");
// out_param is a separate class for each argument. The records for bool, IListItem*, Vector3F and
// Vector3 take their names through MakeSharedType, while those for float, Node* and RectFProperty
// spell them out, so look at the individual record before renaming one.
swig_type_info type_p_out_paramTbool_t = MakeSharedType<tarnwell::out_param<bool>>();
swig_type_info type_p_out_paramTfloat_t =
    MakeType<tarnwell::out_param<float>>("_p_out_paramTfloat_t", "out_param< float > *");
swig_type_info type_p_out_paramTondrel__IListItem_p_t = MakeSharedType<tarnwell::out_param<ondrel::IListItem*>>();
// Two stars are encoded here in different places. The one inside the brackets becomes _p just
// before the closing _t, and the outer one becomes the leading _p_, so out_param< ondrel::Node * >
// * gives _p_out_paramTondrel__Node_p_t. Without the inner _p this would name an out_param holding
// a Node by value.
swig_type_info type_p_out_paramTondrel__Node_p_t =
    MakeType<tarnwell::out_param<ondrel::Node*>>("_p_out_paramTondrel__Node_p_t", "out_param< ondrel::Node * > *");
swig_type_info type_p_out_paramTondrel__RectFProperty_t = MakeType<tarnwell::out_param<ondrel::RectFProperty>>(
    "_p_out_paramTondrel__RectFProperty_t", "out_param< ondrel::RectFProperty > *");
swig_type_info type_p_out_paramTondrel__Vector3F_t = MakeSharedType<tarnwell::out_param<ondrel::Vector3F>>();
// Vector3F stands before Vector3 here because the names differ at F (0x46) against the underscore
// of _t (0x5F). The plain types go the other way round: _p_ondrel__Vector3 ends where
// _p_ondrel__Vector3F goes on, and a shorter name that is a prefix of another sorts first.
swig_type_info type_p_out_paramTondrel__Vector3_t = MakeSharedType<tarnwell::out_param<ondrel::Vector3>>();
// Each star adds one _p, so ondrel::Asset ** becomes _p_p_ondrel__Asset. The whole group sorts
// after the out_param names because p follows o, and before _p_std__ and _p_string because s
// follows p.
swig_type_info type_p_p_ondrel__Asset = MakeType<void>("_p_p_ondrel__Asset", "ondrel::Asset **");
swig_type_info type_p_p_ondrel__Behavior = MakeType<void>("_p_p_ondrel__Behavior", "ondrel::Behavior **");
swig_type_info type_p_p_ondrel__Component = MakeType<void>("_p_p_ondrel__Component", "ondrel::Component **");
swig_type_info type_p_p_ondrel__ComponentListItem =
    MakeType<void>("_p_p_ondrel__ComponentListItem", "ondrel::ComponentListItem **");
swig_type_info type_p_p_ondrel__GLESSprite2D = MakeType<void>("_p_p_ondrel__GLESSprite2D", "ondrel::GLESSprite2D **");
swig_type_info type_p_p_ondrel__GLESText = MakeType<void>("_p_p_ondrel__GLESText", "ondrel::GLESText **");
swig_type_info type_p_p_ondrel__GLESTexture = MakeType<void>("_p_p_ondrel__GLESTexture", "ondrel::GLESTexture **");
swig_type_info type_p_p_ondrel__Group = MakeType<void>("_p_p_ondrel__Group", "ondrel::Group **");
// The only pointer-to-pointer record made by MakeSharedType. Its template argument is IListItem*,
// with one star fewer than the type described, because a record stands for a pointer to its
// argument. MakeType follows the same convention, as with ondrel::Asset for the name ondrel::Asset
// *.
swig_type_info type_p_p_ondrel__IListItem = MakeSharedType<ondrel::IListItem*>();
swig_type_info type_p_p_ondrel__Library = MakeType<void>("_p_p_ondrel__Library", "ondrel::Library **");
swig_type_info type_p_p_ondrel__MovieClip = MakeType<void>("_p_p_ondrel__MovieClip", "ondrel::MovieClip **");
swig_type_info type_p_p_ondrel__Node = MakeType<void>("_p_p_ondrel__Node", "ondrel::Node **");
swig_type_info type_p_p_ondrel__Scene = MakeType<void>("_p_p_ondrel__Scene", "ondrel::Scene **");
swig_type_info type_p_p_ondrel__SceneGraphObject =
    MakeType<void>("_p_p_ondrel__SceneGraphObject", "ondrel::SceneGraphObject **");
// std:: is encoded like any other namespace, giving std__. The name comes before _p_string because
// the letters after _p_s are t and then d against r.
swig_type_info type_p_std__vectorTtarnwell__SwigScriptObject_t = MakeType<std::vector<tarnwell::SwigScriptObject>>(
    "_p_std__vectorTtarnwell__SwigScriptObject_t", "std::vector< tarnwell::SwigScriptObject > *");
swig_type_info type_p_string = MakeType<void>("_p_string", "string *");
swig_type_info type_p_tarnwell__URL = MakeType<tarnwell::URL>("_p_tarnwell__URL", "tarnwell::URL *");
swig_type_info type_p_tarnwell__URLParameters =
    MakeType<tarnwell::URLParameters>("_p_tarnwell__URLParameters", "tarnwell::URLParameters *");
swig_type_info type_p_tarnwell__URLParts = MakeType<void>("_p_tarnwell__URLParts", "tarnwell::URLParts *");
swig_type_info type_p_tarnwell__URLRelationships =
    MakeType<void>("_p_tarnwell__URLRelationships", "tarnwell::URLRelationships *");
swig_type_info type_p_tarnwell__URLType = MakeType<void>("_p_tarnwell__URLType", "tarnwell::URLType *");
swig_type_info type_p_tarnwell__WebURL = MakeType<tarnwell::WebURL>("_p_tarnwell__WebURL", "tarnwell::WebURL *");
// The nested namespace adds another __ to the name. It starts with a small d, so in byte order it
// follows _p_tarnwell__WebURL and comes before _p_tarnwell__fixed.
swig_type_info type_p_tarnwell__detail__ILuaEvent = MakeSharedType<tarnwell::detail::ILuaEvent>();
swig_type_info type_p_tarnwell__fixed = MakeType<void>("_p_tarnwell__fixed", "tarnwell::fixed *");

// A list belongs to the type that is wanted, and its rows are the types that may be supplied for
// it. The first row, without template arguments, is the type itself and leaves the pointer as it
// is. The other rows name the derived class first and the base second. CastEnd stops the scan, so
// a row placed after it is not reached. The records are all defined before the first list because
// lists refer forward as well as back: Asset's list uses the SceneGraphObject record, which sorts
// far below Asset.
swig_cast_info casts_p_ICollectionTLuaObjectRef_t[] = {
    CastFrom(type_p_ICollectionTLuaObjectRef_t),
    CastFrom<ondrel::VectorNotify<tarnwell::LuaObjectRef>, ondrel::ICollection<tarnwell::LuaObjectRef>>(
        type_p_VectorNotifyTLuaObjectRef_t),
    CastEnd()};
// Only VectorNotify of the same element type is accepted. A VectorNotify of strings derives from a
// different ICollection, so a row for it here would not have a valid up-cast.
swig_cast_info casts_p_ICollectionTint_t[] = {
    CastFrom(type_p_ICollectionTint_t),
    CastFrom<ondrel::VectorNotify<int>, ondrel::ICollection<int>>(type_p_VectorNotifyTint_t), CastEnd()};
swig_cast_info casts_p_ICollectionTstring_t[] = {
    CastFrom(type_p_ICollectionTstring_t),
    CastFrom<ondrel::VectorNotify<Bstrlib::BString>, ondrel::ICollection<Bstrlib::BString>>(
        type_p_VectorNotifyTstring_t),
    CastEnd()};
// A list holding only the type itself means that nothing but a pointer of exactly this type is
// accepted. TypeEntry takes a list for each record, so a type without relatives still needs one.
swig_cast_info casts_p_LuaObjectRef[] = {CastFrom(type_p_LuaObjectRef), CastEnd()};
// A derived type does not list its bases. Conversion runs one way, towards the base, so a script
// holding an ICollection cannot pass it where a VectorNotify is wanted, even if the object behind
// it is one.
swig_cast_info casts_p_VectorNotifyTLuaObjectRef_t[] = {CastFrom(type_p_VectorNotifyTLuaObjectRef_t), CastEnd()};
swig_cast_info casts_p_VectorNotifyTint_t[] = {CastFrom(type_p_VectorNotifyTint_t), CastEnd()};
swig_cast_info casts_p_VectorNotifyTstring_t[] = {CastFrom(type_p_VectorNotifyTstring_t), CastEnd()};
swig_cast_info casts_p_bool[] = {CastFrom(type_p_bool), CastEnd()};
// There is no row for a plain Language pointer. A smart pointer object and the object it manages
// have different layouts, so an up-cast between them does not exist.
swig_cast_info casts_p_boost__shared_ptrTondrel__Language_t[] = {CastFrom(type_p_boost__shared_ptrTondrel__Language_t),
                                                                 CastEnd()};
swig_cast_info casts_p_int[] = {CastFrom(type_p_int), CastEnd()};
swig_cast_info casts_p_ondrel__Alignment[] = {CastFrom(type_p_ondrel__Alignment), CastEnd()};
// The check reads this one list and does not follow its rows into other lists, so Asset has to
// name its descendants at every depth, not just its direct children. GLESPerspectiveCamera has a
// row here although it is also listed under GLESBaseCamera, Node and SceneGraphObject. There are
// 21 derived types. Movie, Image and Library have no row, so pointers of those types are not
// accepted as an Asset.
swig_cast_info casts_p_ondrel__Asset[] = {
    CastFrom(type_p_ondrel__Asset),
    CastFrom<ondrel::SceneGraphObject, ondrel::Asset>(type_p_ondrel__SceneGraphObject),
    CastFrom<ondrel::Node, ondrel::Asset>(type_p_ondrel__Node),
    CastFrom<ondrel::Group, ondrel::Asset>(type_p_ondrel__Group),
    CastFrom<ondrel::Behavior, ondrel::Asset>(type_p_ondrel__Behavior),
    CastFrom<ondrel::MovieClip, ondrel::Asset>(type_p_ondrel__MovieClip),
    CastFrom<ondrel::Scene, ondrel::Asset>(type_p_ondrel__Scene),
    CastFrom<ondrel::Component, ondrel::Asset>(type_p_ondrel__Component),
    CastFrom<ondrel::ComponentClip, ondrel::Asset>(type_p_ondrel__ComponentClip),
    CastFrom<ondrel::Sound, ondrel::Asset>(type_p_ondrel__Sound),
    CastFrom<ondrel::GLESSprite2D, ondrel::Asset>(type_p_ondrel__GLESSprite2D),
    CastFrom<ondrel::GLESTexture, ondrel::Asset>(type_p_ondrel__GLESTexture),
    CastFrom<ondrel::GLESBaseCamera, ondrel::Asset>(type_p_ondrel__GLESBaseCamera),
    CastFrom<ondrel::GLESOrthographicCamera, ondrel::Asset>(type_p_ondrel__GLESOrthographicCamera),
    CastFrom<ondrel::GLESPerspectiveCamera, ondrel::Asset>(type_p_ondrel__GLESPerspectiveCamera),
    CastFrom<ondrel::IListItem, ondrel::Asset>(type_p_ondrel__IListItem),
    CastFrom<ondrel::ComponentListItem, ondrel::Asset>(type_p_ondrel__ComponentListItem),
    CastFrom<ondrel::GLESText, ondrel::Asset>(type_p_ondrel__GLESText),
    CastFrom<ondrel::ListViewBase<ondrel::IItemGenerator, ondrel::IListLayout>, ondrel::Asset>(
        type_p_ondrel__ListViewBaseTondrel__IItemGenerator_ondrel__IListLayout_t),
    CastFrom<ondrel::ListViewBase<ondrel::ISequentialItemGenerator, ondrel::ISequentialListLayout>, ondrel::Asset>(
        type_p_ondrel__ListViewBaseTondrel__ISequentialItemGenerator_ondrel__ISequentialListLayout_t),
    CastFrom<ondrel::ListView, ondrel::Asset>(type_p_ondrel__ListView),
    CastFrom<ondrel::SequentialListView, ondrel::Asset>(type_p_ondrel__SequentialListView),
    CastEnd()};
// Behavior has a row under Asset but none under SceneGraphObject or Node, so it cannot be passed
// where a node is expected. ScrollBehavior is not listed here either, despite its name.
swig_cast_info casts_p_ondrel__Behavior[] = {CastFrom(type_p_ondrel__Behavior), CastEnd()};
swig_cast_info casts_p_ondrel__Color[] = {CastFrom(type_p_ondrel__Color), CastEnd()};
// ComponentClip is absent because it converts to MovieClip, not to Component. Going by the shared
// prefix and adding it here would ask for an up-cast between classes that these tables do not
// relate.
swig_cast_info casts_p_ondrel__Component[] = {
    CastFrom(type_p_ondrel__Component),
    CastFrom<ondrel::ComponentListItem, ondrel::Component>(type_p_ondrel__ComponentListItem), CastEnd()};
swig_cast_info casts_p_ondrel__ComponentClip[] = {CastFrom(type_p_ondrel__ComponentClip), CastEnd()};
// No type derives from ComponentListItem in this table. A class that did would need a row here and
// in the five other lists that name ComponentListItem: Component, IListItem, Node,
// SceneGraphObject and Asset.
swig_cast_info casts_p_ondrel__ComponentListItem[] = {CastFrom(type_p_ondrel__ComponentListItem), CastEnd()};
swig_cast_info casts_p_ondrel__ElapsedTimer[] = {CastFrom(type_p_ondrel__ElapsedTimer), CastEnd()};
swig_cast_info casts_p_ondrel__FilepathProperty[] = {CastFrom(type_p_ondrel__FilepathProperty), CastEnd()};
swig_cast_info casts_p_ondrel__FixedProperty[] = {CastFrom(type_p_ondrel__FixedProperty), CastEnd()};
// The two cameras are siblings. Either one is accepted where a GLESBaseCamera is wanted, but
// neither has a row in the other's list, so code that asks for a perspective camera refuses an
// orthographic one.
swig_cast_info casts_p_ondrel__GLESBaseCamera[] = {
    CastFrom(type_p_ondrel__GLESBaseCamera),
    CastFrom<ondrel::GLESOrthographicCamera, ondrel::GLESBaseCamera>(type_p_ondrel__GLESOrthographicCamera),
    CastFrom<ondrel::GLESPerspectiveCamera, ondrel::GLESBaseCamera>(type_p_ondrel__GLESPerspectiveCamera), CastEnd()};
swig_cast_info casts_p_ondrel__GLESOrthographicCamera[] = {CastFrom(type_p_ondrel__GLESOrthographicCamera), CastEnd()};
swig_cast_info casts_p_ondrel__GLESPerspectiveCamera[] = {CastFrom(type_p_ondrel__GLESPerspectiveCamera), CastEnd()};
swig_cast_info casts_p_ondrel__GLESSprite2D[] = {CastFrom(type_p_ondrel__GLESSprite2D), CastEnd()};
// A GLESText is also accepted as a Node, a SceneGraphObject or an Asset through the rows in those
// lists. This agrees with the GLESText class record, which names ondrel::Node * as its base; the
// two have to change together if the base class changes.
swig_cast_info casts_p_ondrel__GLESText[] = {CastFrom(type_p_ondrel__GLESText), CastEnd()};
// Unlike GLESSprite2D, a texture is listed under Asset only. It is refused where a Node or
// SceneGraphObject is wanted, for example when a script passes a texture instead of the sprite
// that shows it.
swig_cast_info casts_p_ondrel__GLESTexture[] = {CastFrom(type_p_ondrel__GLESTexture), CastEnd()};
// Other node types such as Component and ListView are listed under Node and not here, so a
// function that takes a Group accepts a Group alone.
swig_cast_info casts_p_ondrel__Group[] = {CastFrom(type_p_ondrel__Group), CastEnd()};
// The root of two families: the generators, headed by IGenerator, and the collections, made of
// ICollection and VectorNotify. Its 18 derived rows are IGenerator itself, the 11 types listed
// under IGenerator, and 6 collection types, three element types for each of the two templates. A
// new generator or collection needs a row here besides those under its nearer bases.
// ILibraryGenerator is not part of this tree and has no row.
swig_cast_info casts_p_ondrel__ICollectionNotify[] = {
    CastFrom(type_p_ondrel__ICollectionNotify),
    CastFrom<ondrel::IGenerator, ondrel::ICollectionNotify>(type_p_ondrel__IGenerator),
    CastFrom<ondrel::IItemGenerator, ondrel::ICollectionNotify>(type_p_ondrel__IItemGenerator),
    CastFrom<ondrel::ISequentialItemGenerator, ondrel::ICollectionNotify>(type_p_ondrel__ISequentialItemGenerator),
    CastFrom<ondrel::ItemGeneratorBase<int>, ondrel::ICollectionNotify>(type_p_ondrel__ItemGeneratorBaseTint_t),
    CastFrom<ondrel::ItemGeneratorBase<Bstrlib::BString>, ondrel::ICollectionNotify>(
        type_p_ondrel__ItemGeneratorBaseTstring_t),
    CastFrom<ondrel::LibraryGenerator<int>, ondrel::ICollectionNotify>(type_p_ondrel__LibraryGeneratorTint_t),
    CastFrom<ondrel::LibraryGenerator<Bstrlib::BString>, ondrel::ICollectionNotify>(
        type_p_ondrel__LibraryGeneratorTstring_t),
    CastFrom<ondrel::SequentialItemGeneratorBase<int>, ondrel::ICollectionNotify>(
        type_p_ondrel__SequentialItemGeneratorBaseTint_t),
    CastFrom<ondrel::SequentialItemGeneratorBase<tarnwell::LuaObjectRef>, ondrel::ICollectionNotify>(
        type_p_ondrel__SequentialItemGeneratorBaseTLuaObjectRef_t),
    CastFrom<ondrel::SequentialLibraryGenerator<int>, ondrel::ICollectionNotify>(type_p_ondrel__SequentialLibraryGeneratorTint_t),
    CastFrom<ondrel::LUASequentialGenerator<int>, ondrel::ICollectionNotify>(type_p_ondrel__LUASequentialGeneratorTint_t),
    CastFrom<ondrel::SequentialLibraryGenerator<tarnwell::LuaObjectRef>, ondrel::ICollectionNotify>(
        type_p_ondrel__SequentialLibraryGeneratorTLuaObjectRef_t),
    CastFrom<ondrel::ICollection<int>, ondrel::ICollectionNotify>(type_p_ICollectionTint_t),
    CastFrom<ondrel::ICollection<Bstrlib::BString>, ondrel::ICollectionNotify>(type_p_ICollectionTstring_t),
    CastFrom<ondrel::ICollection<tarnwell::LuaObjectRef>, ondrel::ICollectionNotify>(type_p_ICollectionTLuaObjectRef_t),
    CastFrom<ondrel::VectorNotify<int>, ondrel::ICollectionNotify>(type_p_VectorNotifyTint_t),
    CastFrom<ondrel::VectorNotify<Bstrlib::BString>, ondrel::ICollectionNotify>(type_p_VectorNotifyTstring_t),
    CastFrom<ondrel::VectorNotify<tarnwell::LuaObjectRef>, ondrel::ICollectionNotify>(
        type_p_VectorNotifyTLuaObjectRef_t),
    CastEnd()};
// The 11 derived rows are the two interfaces, IItemGenerator and ISequentialItemGenerator, with
// the 4 types listed under the first and the 5 listed under the second. If a row is added to
// either of those lists, the same source type belongs here too, and in the list of
// ICollectionNotify.
swig_cast_info casts_p_ondrel__IGenerator[] = {
    CastFrom(type_p_ondrel__IGenerator),
    CastFrom<ondrel::IItemGenerator, ondrel::IGenerator>(type_p_ondrel__IItemGenerator),
    CastFrom<ondrel::ISequentialItemGenerator, ondrel::IGenerator>(type_p_ondrel__ISequentialItemGenerator),
    CastFrom<ondrel::ItemGeneratorBase<int>, ondrel::IGenerator>(type_p_ondrel__ItemGeneratorBaseTint_t),
    CastFrom<ondrel::ItemGeneratorBase<Bstrlib::BString>, ondrel::IGenerator>(
        type_p_ondrel__ItemGeneratorBaseTstring_t),
    CastFrom<ondrel::LibraryGenerator<int>, ondrel::IGenerator>(type_p_ondrel__LibraryGeneratorTint_t),
    CastFrom<ondrel::LibraryGenerator<Bstrlib::BString>, ondrel::IGenerator>(type_p_ondrel__LibraryGeneratorTstring_t),
    CastFrom<ondrel::SequentialItemGeneratorBase<int>, ondrel::IGenerator>(
        type_p_ondrel__SequentialItemGeneratorBaseTint_t),
    CastFrom<ondrel::SequentialItemGeneratorBase<tarnwell::LuaObjectRef>, ondrel::IGenerator>(
        type_p_ondrel__SequentialItemGeneratorBaseTLuaObjectRef_t),
    CastFrom<ondrel::SequentialLibraryGenerator<int>, ondrel::IGenerator>(type_p_ondrel__SequentialLibraryGeneratorTint_t),
    CastFrom<ondrel::LUASequentialGenerator<int>, ondrel::IGenerator>(type_p_ondrel__LUASequentialGeneratorTint_t),
    CastFrom<ondrel::SequentialLibraryGenerator<tarnwell::LuaObjectRef>, ondrel::IGenerator>(
        type_p_ondrel__SequentialLibraryGeneratorTLuaObjectRef_t),
    CastEnd()};
// Holds only the non-sequential half of the generators. The sequential ones share the IGenerator
// base but have no row here, so a ListView call that takes an IItemGenerator refuses them even
// when the element type is the same.
swig_cast_info casts_p_ondrel__IItemGenerator[] = {
    CastFrom(type_p_ondrel__IItemGenerator),
    CastFrom<ondrel::ItemGeneratorBase<int>, ondrel::IItemGenerator>(type_p_ondrel__ItemGeneratorBaseTint_t),
    CastFrom<ondrel::ItemGeneratorBase<Bstrlib::BString>, ondrel::IItemGenerator>(
        type_p_ondrel__ItemGeneratorBaseTstring_t),
    CastFrom<ondrel::LibraryGenerator<int>, ondrel::IItemGenerator>(type_p_ondrel__LibraryGeneratorTint_t),
    CastFrom<ondrel::LibraryGenerator<Bstrlib::BString>, ondrel::IItemGenerator>(
        type_p_ondrel__LibraryGeneratorTstring_t),
    CastEnd()};
// The four list view types are also listed under Node, so they have more than one base. Different
// bases can sit at different offsets inside an object, which is why each row carries an up-cast of
// its own: the address of a ListView seen as an IItemHost need not equal its address seen as a
// Node. Reusing the pointer unchanged could then call through the wrong part of the object.
swig_cast_info casts_p_ondrel__IItemHost[] = {
    CastFrom(type_p_ondrel__IItemHost),
    CastFrom<ondrel::ListViewBase<ondrel::IItemGenerator, ondrel::IListLayout>, ondrel::IItemHost>(
        type_p_ondrel__ListViewBaseTondrel__IItemGenerator_ondrel__IListLayout_t),
    CastFrom<ondrel::ListViewBase<ondrel::ISequentialItemGenerator, ondrel::ISequentialListLayout>, ondrel::IItemHost>(
        type_p_ondrel__ListViewBaseTondrel__ISequentialItemGenerator_ondrel__ISequentialListLayout_t),
    CastFrom<ondrel::ListView, ondrel::IItemHost>(type_p_ondrel__ListView),
    CastFrom<ondrel::SequentialListView, ondrel::IItemHost>(type_p_ondrel__SequentialListView),
    CastEnd()};
// Two branches meet here. One runs from IListLayout through TileLayout to PathLayout, the other
// from ISequentialListLayout to SequentialLayout. All five appear in this flat list, so a type
// derived from TileLayout would need rows under TileLayout, IListLayout and ILayout.
swig_cast_info casts_p_ondrel__ILayout[] = {
    CastFrom(type_p_ondrel__ILayout), CastFrom<ondrel::IListLayout, ondrel::ILayout>(type_p_ondrel__IListLayout),
    CastFrom<ondrel::ISequentialListLayout, ondrel::ILayout>(type_p_ondrel__ISequentialListLayout),
    CastFrom<ondrel::SequentialLayout, ondrel::ILayout>(type_p_ondrel__SequentialLayout),
    CastFrom<ondrel::TileLayout, ondrel::ILayout>(type_p_ondrel__TileLayout),
    CastFrom<ondrel::PathLayout, ondrel::ILayout>(type_p_ondrel__PathLayout), CastEnd()};
// A second interface of the LibraryGenerator classes, which are listed under IItemGenerator as
// well. The SequentialLibraryGenerator classes have no row here, so they are refused where an
// ILibraryGenerator is wanted.
swig_cast_info casts_p_ondrel__ILibraryGenerator[] = {
    CastFrom(type_p_ondrel__ILibraryGenerator),
    CastFrom<ondrel::LibraryGenerator<int>, ondrel::ILibraryGenerator>(type_p_ondrel__LibraryGeneratorTint_t),
    CastFrom<ondrel::LibraryGenerator<Bstrlib::BString>, ondrel::ILibraryGenerator>(
        type_p_ondrel__LibraryGeneratorTstring_t),
    CastEnd()};
// ComponentListItem is listed both here and under Component, and both of those are listed under
// Node. Its direct rows under Node, SceneGraphObject and Asset compile only while the up-cast is
// unambiguous, so a change to how these classes inherit from Node affects those rows too.
swig_cast_info casts_p_ondrel__IListItem[] = {
    CastFrom(type_p_ondrel__IListItem),
    CastFrom<ondrel::ComponentListItem, ondrel::IListItem>(type_p_ondrel__ComponentListItem), CastEnd()};
// Keeps the layouts of the two list view kinds apart. SequentialLayout has no row here, so it is
// refused where a ListView layout of type IListLayout is wanted, although it is accepted as an
// ILayout.
swig_cast_info casts_p_ondrel__IListLayout[] = {
    CastFrom(type_p_ondrel__IListLayout), CastFrom<ondrel::TileLayout, ondrel::IListLayout>(type_p_ondrel__TileLayout),
    CastFrom<ondrel::PathLayout, ondrel::IListLayout>(type_p_ondrel__PathLayout), CastEnd()};
// Accepts INamespace pointers only. The records for ObjectNamespace and LUAObjectNamespace are
// made without a class, and neither has an up-cast row here.
swig_cast_info casts_p_ondrel__INamespace[] = {CastFrom(type_p_ondrel__INamespace), CastEnd()};
// The sequential counterpart of the IItemGenerator list. Of its five rows, two are base templates,
// for int and LuaObjectRef, and three are classes built on them. There is no string version,
// whereas the non-sequential list has one and lacks LuaObjectRef.
swig_cast_info casts_p_ondrel__ISequentialItemGenerator[] = {
    CastFrom(type_p_ondrel__ISequentialItemGenerator),
    CastFrom<ondrel::SequentialItemGeneratorBase<int>, ondrel::ISequentialItemGenerator>(
        type_p_ondrel__SequentialItemGeneratorBaseTint_t),
    CastFrom<ondrel::SequentialItemGeneratorBase<tarnwell::LuaObjectRef>, ondrel::ISequentialItemGenerator>(
        type_p_ondrel__SequentialItemGeneratorBaseTLuaObjectRef_t),
    CastFrom<ondrel::SequentialLibraryGenerator<int>, ondrel::ISequentialItemGenerator>(type_p_ondrel__SequentialLibraryGeneratorTint_t),
    CastFrom<ondrel::LUASequentialGenerator<int>, ondrel::ISequentialItemGenerator>(type_p_ondrel__LUASequentialGeneratorTint_t),
    CastFrom<ondrel::SequentialLibraryGenerator<tarnwell::LuaObjectRef>, ondrel::ISequentialItemGenerator>(
        type_p_ondrel__SequentialLibraryGeneratorTLuaObjectRef_t),
    CastEnd()};
// The counterpart of IListLayout for sequential views. TileLayout and PathLayout have no row, so a
// tiled or path layout is refused where a sequential layout is wanted.
swig_cast_info casts_p_ondrel__ISequentialListLayout[] = {
    CastFrom(type_p_ondrel__ISequentialListLayout),
    CastFrom<ondrel::SequentialLayout, ondrel::ISequentialListLayout>(type_p_ondrel__SequentialLayout), CastEnd()};
swig_cast_info casts_p_ondrel__Image[] = {CastFrom(type_p_ondrel__Image), CastEnd()};
swig_cast_info casts_p_ondrel__Interpolate[] = {CastFrom(type_p_ondrel__Interpolate), CastEnd()};
// The element type has to match, so LibraryGenerator<int> is accepted here and LibraryGenerator of
// strings is not, although both share every interface above this level. One LibraryGenerator<int>
// therefore appears in six lists: its own, this one, IItemGenerator, ILibraryGenerator, IGenerator
// and ICollectionNotify.
swig_cast_info casts_p_ondrel__ItemGeneratorBaseTint_t[] = {
    CastFrom(type_p_ondrel__ItemGeneratorBaseTint_t),
    CastFrom<ondrel::LibraryGenerator<int>, ondrel::ItemGeneratorBase<int>>(type_p_ondrel__LibraryGeneratorTint_t),
    CastEnd()};
swig_cast_info casts_p_ondrel__ItemGeneratorBaseTstring_t[] = {
    CastFrom(type_p_ondrel__ItemGeneratorBaseTstring_t),
    CastFrom<ondrel::LibraryGenerator<Bstrlib::BString>, ondrel::ItemGeneratorBase<Bstrlib::BString>>(
        type_p_ondrel__LibraryGeneratorTstring_t),
    CastEnd()};
swig_cast_info casts_p_ondrel__Key[] = {CastFrom(type_p_ondrel__Key), CastEnd()};
swig_cast_info casts_p_ondrel__KeyCode[] = {CastFrom(type_p_ondrel__KeyCode), CastEnd()};
swig_cast_info casts_p_ondrel__Keyboard[] = {CastFrom(type_p_ondrel__Keyboard), CastEnd()};
swig_cast_info casts_p_ondrel__KeyboardEvent[] = {CastFrom(type_p_ondrel__KeyboardEvent), CastEnd()};
swig_cast_info casts_p_ondrel__LUAObjectNamespace[] = {CastFrom(type_p_ondrel__LUAObjectNamespace), CastEnd()};
// A leaf type. It reaches its bases through rows in four other lists:
// SequentialItemGeneratorBase<int>, ISequentialItemGenerator, IGenerator and ICollectionNotify.
// Renaming or removing this class means editing those lists as well as its record, this list, its
// kTypes entry and its kClasses pointer.
swig_cast_info casts_p_ondrel__LUASequentialGeneratorTint_t[] = {CastFrom(type_p_ondrel__LUASequentialGeneratorTint_t),
                                                                 CastEnd()};
// A boost::shared_ptr<Language> is not accepted here. The two types have to be registered and
// passed separately.
swig_cast_info casts_p_ondrel__Language[] = {CastFrom(type_p_ondrel__Language), CastEnd()};
swig_cast_info casts_p_ondrel__Library[] = {CastFrom(type_p_ondrel__Library), CastEnd()};
swig_cast_info casts_p_ondrel__LibraryGeneratorTint_t[] = {CastFrom(type_p_ondrel__LibraryGeneratorTint_t), CastEnd()};
swig_cast_info casts_p_ondrel__LibraryGeneratorTstring_t[] = {CastFrom(type_p_ondrel__LibraryGeneratorTstring_t),
                                                              CastEnd()};
swig_cast_info casts_p_ondrel__ListAlignment[] = {CastFrom(type_p_ondrel__ListAlignment), CastEnd()};
swig_cast_info casts_p_ondrel__ListAlignmentOptions[] = {CastFrom(type_p_ondrel__ListAlignmentOptions), CastEnd()};
swig_cast_info casts_p_ondrel__ListView[] = {CastFrom(type_p_ondrel__ListView), CastEnd()};
// ListView is the only class listed for this instantiation. The template argument pair ties a view
// to the matching generator and layout interfaces, so SequentialListView belongs to the other
// instantiation and the two views cannot stand in for each other.
swig_cast_info casts_p_ondrel__ListViewBaseTondrel__IItemGenerator_ondrel__IListLayout_t[] = {
    CastFrom(type_p_ondrel__ListViewBaseTondrel__IItemGenerator_ondrel__IListLayout_t),
    CastFrom<ondrel::ListView, ondrel::ListViewBase<ondrel::IItemGenerator, ondrel::IListLayout>>(type_p_ondrel__ListView), CastEnd()};
// Although it comes from the same template as the list above, this is an unrelated class to C++,
// and a row between the two would have no up-cast. What they share is reached through the
// IItemHost, Node, SceneGraphObject and Asset lists, which name both.
swig_cast_info casts_p_ondrel__ListViewBaseTondrel__ISequentialItemGenerator_ondrel__ISequentialListLayout_t[] = {
    CastFrom(type_p_ondrel__ListViewBaseTondrel__ISequentialItemGenerator_ondrel__ISequentialListLayout_t),
    CastFrom<ondrel::SequentialListView, ondrel::ListViewBase<ondrel::ISequentialItemGenerator, ondrel::ISequentialListLayout>>(type_p_ondrel__SequentialListView), CastEnd()};
swig_cast_info casts_p_ondrel__Locale[] = {CastFrom(type_p_ondrel__Locale), CastEnd()};
swig_cast_info casts_p_ondrel__Mouse[] = {CastFrom(type_p_ondrel__Mouse), CastEnd()};
swig_cast_info casts_p_ondrel__MouseButton[] = {CastFrom(type_p_ondrel__MouseButton), CastEnd()};
swig_cast_info casts_p_ondrel__MouseButtonEvent[] = {CastFrom(type_p_ondrel__MouseButtonEvent), CastEnd()};
// Movie and MovieClip are separate types here. MovieClip is listed under SceneGraphObject and
// Asset, while Movie appears in no list but its own.
swig_cast_info casts_p_ondrel__Movie[] = {CastFrom(type_p_ondrel__Movie), CastEnd()};
// Scene and ComponentClip are siblings, each accepted as a MovieClip. None of the three is listed
// under Node, so a Scene cannot be passed where a Node is wanted; their common ground with nodes
// is SceneGraphObject.
swig_cast_info casts_p_ondrel__MovieClip[] = {
    CastFrom(type_p_ondrel__MovieClip), CastFrom<ondrel::Scene, ondrel::MovieClip>(type_p_ondrel__Scene),
    CastFrom<ondrel::ComponentClip, ondrel::MovieClip>(type_p_ondrel__ComponentClip), CastEnd()};
// Has 13 derived rows, which are the SceneGraphObject rows without Node itself, MovieClip, Scene
// and ComponentClip. A new node class needs a row here and also in the SceneGraphObject and Asset
// lists, since neither of those looks into this one. Leaving one out makes scripts fail only on
// calls that take that particular base, which is easy to miss in a quick test.
swig_cast_info casts_p_ondrel__Node[] = {
    CastFrom(type_p_ondrel__Node),
    CastFrom<ondrel::Group, ondrel::Node>(type_p_ondrel__Group),
    CastFrom<ondrel::Component, ondrel::Node>(type_p_ondrel__Component),
    CastFrom<ondrel::GLESSprite2D, ondrel::Node>(type_p_ondrel__GLESSprite2D),
    CastFrom<ondrel::GLESBaseCamera, ondrel::Node>(type_p_ondrel__GLESBaseCamera),
    CastFrom<ondrel::GLESOrthographicCamera, ondrel::Node>(type_p_ondrel__GLESOrthographicCamera),
    CastFrom<ondrel::GLESPerspectiveCamera, ondrel::Node>(type_p_ondrel__GLESPerspectiveCamera),
    CastFrom<ondrel::IListItem, ondrel::Node>(type_p_ondrel__IListItem),
    CastFrom<ondrel::ComponentListItem, ondrel::Node>(type_p_ondrel__ComponentListItem),
    CastFrom<ondrel::GLESText, ondrel::Node>(type_p_ondrel__GLESText),
    CastFrom<ondrel::ListViewBase<ondrel::IItemGenerator, ondrel::IListLayout>, ondrel::Node>(
        type_p_ondrel__ListViewBaseTondrel__IItemGenerator_ondrel__IListLayout_t),
    CastFrom<ondrel::ListViewBase<ondrel::ISequentialItemGenerator, ondrel::ISequentialListLayout>, ondrel::Node>(
        type_p_ondrel__ListViewBaseTondrel__ISequentialItemGenerator_ondrel__ISequentialListLayout_t),
    CastFrom<ondrel::ListView, ondrel::Node>(type_p_ondrel__ListView),
    CastFrom<ondrel::SequentialListView, ondrel::Node>(type_p_ondrel__SequentialListView),
    CastEnd()};
swig_cast_info casts_p_ondrel__ObjectNamespace[] = {CastFrom(type_p_ondrel__ObjectNamespace), CastEnd()};
// PathLayout is the deepest layout: it has rows under TileLayout, IListLayout and ILayout. It is
// therefore accepted wherever a tile layout is, but a plain TileLayout is refused where a
// PathLayout is wanted.
swig_cast_info casts_p_ondrel__PathLayout[] = {CastFrom(type_p_ondrel__PathLayout), CastEnd()};
swig_cast_info casts_p_ondrel__RectF[] = {CastFrom(type_p_ondrel__RectF), CastEnd()};
// RectF and RectFProperty do not convert into each other, and the same holds for the vector types
// and their Property types. A function that takes the property needs the property object and not a
// plain value.
swig_cast_info casts_p_ondrel__RectFProperty[] = {CastFrom(type_p_ondrel__RectFProperty), CastEnd()};
swig_cast_info casts_p_ondrel__SPTextureResource[] = {CastFrom(type_p_ondrel__SPTextureResource), CastEnd()};
swig_cast_info casts_p_ondrel__Scene[] = {CastFrom(type_p_ondrel__Scene), CastEnd()};
// Between Asset and Node, with 17 derived rows. Compared with Asset's 21 it leaves out
// SceneGraphObject, which is the type itself here, and Behavior, Sound and GLESTexture, which are
// assets outside the scene graph. The MovieClip family is included although it is not under Node.
swig_cast_info casts_p_ondrel__SceneGraphObject[] = {
    CastFrom(type_p_ondrel__SceneGraphObject),
    CastFrom<ondrel::Node, ondrel::SceneGraphObject>(type_p_ondrel__Node),
    CastFrom<ondrel::Group, ondrel::SceneGraphObject>(type_p_ondrel__Group),
    CastFrom<ondrel::MovieClip, ondrel::SceneGraphObject>(type_p_ondrel__MovieClip),
    CastFrom<ondrel::Scene, ondrel::SceneGraphObject>(type_p_ondrel__Scene),
    CastFrom<ondrel::Component, ondrel::SceneGraphObject>(type_p_ondrel__Component),
    CastFrom<ondrel::ComponentClip, ondrel::SceneGraphObject>(type_p_ondrel__ComponentClip),
    CastFrom<ondrel::GLESSprite2D, ondrel::SceneGraphObject>(type_p_ondrel__GLESSprite2D),
    CastFrom<ondrel::GLESBaseCamera, ondrel::SceneGraphObject>(type_p_ondrel__GLESBaseCamera),
    CastFrom<ondrel::GLESOrthographicCamera, ondrel::SceneGraphObject>(type_p_ondrel__GLESOrthographicCamera),
    CastFrom<ondrel::GLESPerspectiveCamera, ondrel::SceneGraphObject>(type_p_ondrel__GLESPerspectiveCamera),
    CastFrom<ondrel::IListItem, ondrel::SceneGraphObject>(type_p_ondrel__IListItem),
    CastFrom<ondrel::ComponentListItem, ondrel::SceneGraphObject>(type_p_ondrel__ComponentListItem),
    CastFrom<ondrel::GLESText, ondrel::SceneGraphObject>(type_p_ondrel__GLESText),
    CastFrom<ondrel::ListViewBase<ondrel::IItemGenerator, ondrel::IListLayout>, ondrel::SceneGraphObject>(
        type_p_ondrel__ListViewBaseTondrel__IItemGenerator_ondrel__IListLayout_t),
    CastFrom<ondrel::ListViewBase<ondrel::ISequentialItemGenerator, ondrel::ISequentialListLayout>, ondrel::SceneGraphObject>(
        type_p_ondrel__ListViewBaseTondrel__ISequentialItemGenerator_ondrel__ISequentialListLayout_t),
    CastFrom<ondrel::ListView, ondrel::SceneGraphObject>(type_p_ondrel__ListView),
    CastFrom<ondrel::SequentialListView, ondrel::SceneGraphObject>(type_p_ondrel__SequentialListView),
    CastEnd()};
swig_cast_info casts_p_ondrel__ScrollBehavior[] = {CastFrom(type_p_ondrel__ScrollBehavior), CastEnd()};
swig_cast_info casts_p_ondrel__Selection[] = {CastFrom(type_p_ondrel__Selection), CastEnd()};
// LUASequentialGenerator is registered for int only, so the one derived row is
// SequentialLibraryGenerator with the same LuaObjectRef element. The int list has both classes.
swig_cast_info casts_p_ondrel__SequentialItemGeneratorBaseTLuaObjectRef_t[] = {
    CastFrom(type_p_ondrel__SequentialItemGeneratorBaseTLuaObjectRef_t),
    CastFrom<ondrel::SequentialLibraryGenerator<tarnwell::LuaObjectRef>, ondrel::SequentialItemGeneratorBase<tarnwell::LuaObjectRef>>(
        type_p_ondrel__SequentialLibraryGeneratorTLuaObjectRef_t),
    CastEnd()};
// Both classes share the int element type but are siblings, so either fits this base while neither
// is accepted as the other.
swig_cast_info casts_p_ondrel__SequentialItemGeneratorBaseTint_t[] = {
    CastFrom(type_p_ondrel__SequentialItemGeneratorBaseTint_t),
    CastFrom<ondrel::SequentialLibraryGenerator<int>, ondrel::SequentialItemGeneratorBase<int>>(type_p_ondrel__SequentialLibraryGeneratorTint_t),
    CastFrom<ondrel::LUASequentialGenerator<int>, ondrel::SequentialItemGeneratorBase<int>>(type_p_ondrel__LUASequentialGeneratorTint_t),
    CastEnd()};
swig_cast_info casts_p_ondrel__SequentialLayout[] = {CastFrom(type_p_ondrel__SequentialLayout), CastEnd()};
swig_cast_info casts_p_ondrel__SequentialLibraryGeneratorTLuaObjectRef_t[] = {
    CastFrom(type_p_ondrel__SequentialLibraryGeneratorTLuaObjectRef_t), CastEnd()};
swig_cast_info casts_p_ondrel__SequentialLibraryGeneratorTint_t[] = {
    CastFrom(type_p_ondrel__SequentialLibraryGeneratorTint_t), CastEnd()};
// Accepted through rows in five other lists: its ListViewBase instantiation, IItemHost, Node,
// SceneGraphObject and Asset. ListView has a row in all of these too, except that it uses the
// other ListViewBase instantiation.
swig_cast_info casts_p_ondrel__SequentialListView[] = {CastFrom(type_p_ondrel__SequentialListView), CastEnd()};
swig_cast_info casts_p_ondrel__SizeProperty[] = {CastFrom(type_p_ondrel__SizeProperty), CastEnd()};
// Sound is listed under Asset and nowhere else besides here, like Behavior and GLESTexture.
swig_cast_info casts_p_ondrel__Sound[] = {CastFrom(type_p_ondrel__Sound), CastEnd()};
// PathLayout derives from TileLayout, so this list is not a leaf even though TileLayout is itself
// a usable layout. Sharing a base interface would not be enough: SequentialLayout is also an
// ILayout and has no row here.
swig_cast_info casts_p_ondrel__TileLayout[] = {
    CastFrom(type_p_ondrel__TileLayout), CastFrom<ondrel::PathLayout, ondrel::TileLayout>(type_p_ondrel__PathLayout),
    CastEnd()};
swig_cast_info casts_p_ondrel__Vector2[] = {CastFrom(type_p_ondrel__Vector2), CastEnd()};
swig_cast_info casts_p_ondrel__Vector2Property[] = {CastFrom(type_p_ondrel__Vector2Property), CastEnd()};
// Vector3 and Vector3F have no rows for each other, so the numeric form has to match the
// parameter. Being unrelated by inheritance, they could not be joined by an up-cast; turning one
// into the other would mean building a new value.
swig_cast_info casts_p_ondrel__Vector3[] = {CastFrom(type_p_ondrel__Vector3), CastEnd()};
swig_cast_info casts_p_ondrel__Vector3F[] = {CastFrom(type_p_ondrel__Vector3F), CastEnd()};
swig_cast_info casts_p_ondrel__Vector3Property[] = {CastFrom(type_p_ondrel__Vector3Property), CastEnd()};
swig_cast_info casts_p_out_paramTbool_t[] = {CastFrom(type_p_out_paramTbool_t), CastEnd()};
swig_cast_info casts_p_out_paramTfloat_t[] = {CastFrom(type_p_out_paramTfloat_t), CastEnd()};
// There is no row that relates this type to out_param<Node*>, although IListItem converts to Node.
// An out parameter is written to, and a function that stores some other Node in it would leave the
// caller holding a pointer to something that is not a list item.
swig_cast_info casts_p_out_paramTondrel__IListItem_p_t[] = {CastFrom(type_p_out_paramTondrel__IListItem_p_t),
                                                            CastEnd()};
swig_cast_info casts_p_out_paramTondrel__Node_p_t[] = {CastFrom(type_p_out_paramTondrel__Node_p_t), CastEnd()};
swig_cast_info casts_p_out_paramTondrel__RectFProperty_t[] = {CastFrom(type_p_out_paramTondrel__RectFProperty_t),
                                                              CastEnd()};
swig_cast_info casts_p_out_paramTondrel__Vector3F_t[] = {CastFrom(type_p_out_paramTondrel__Vector3F_t), CastEnd()};
swig_cast_info casts_p_out_paramTondrel__Vector3_t[] = {CastFrom(type_p_out_paramTondrel__Vector3_t), CastEnd()};
// The pointer-to-pointer lists hold only their own type, even where the classes are related. C++
// does not convert Group** to Node**: through such a pointer any other Node could be stored in a
// variable declared to hold a Group. An up-cast would also have to change the inner pointer, which
// the outer address cannot express.
swig_cast_info casts_p_p_ondrel__Asset[] = {CastFrom(type_p_p_ondrel__Asset), CastEnd()};
swig_cast_info casts_p_p_ondrel__Behavior[] = {CastFrom(type_p_p_ondrel__Behavior), CastEnd()};
swig_cast_info casts_p_p_ondrel__Component[] = {CastFrom(type_p_p_ondrel__Component), CastEnd()};
swig_cast_info casts_p_p_ondrel__ComponentListItem[] = {CastFrom(type_p_p_ondrel__ComponentListItem), CastEnd()};
swig_cast_info casts_p_p_ondrel__GLESSprite2D[] = {CastFrom(type_p_p_ondrel__GLESSprite2D), CastEnd()};
swig_cast_info casts_p_p_ondrel__GLESText[] = {CastFrom(type_p_p_ondrel__GLESText), CastEnd()};
swig_cast_info casts_p_p_ondrel__GLESTexture[] = {CastFrom(type_p_p_ondrel__GLESTexture), CastEnd()};
swig_cast_info casts_p_p_ondrel__Group[] = {CastFrom(type_p_p_ondrel__Group), CastEnd()};
swig_cast_info casts_p_p_ondrel__IListItem[] = {CastFrom(type_p_p_ondrel__IListItem), CastEnd()};
swig_cast_info casts_p_p_ondrel__Library[] = {CastFrom(type_p_p_ondrel__Library), CastEnd()};
swig_cast_info casts_p_p_ondrel__MovieClip[] = {CastFrom(type_p_p_ondrel__MovieClip), CastEnd()};
swig_cast_info casts_p_p_ondrel__Node[] = {CastFrom(type_p_p_ondrel__Node), CastEnd()};
swig_cast_info casts_p_p_ondrel__Scene[] = {CastFrom(type_p_p_ondrel__Scene), CastEnd()};
swig_cast_info casts_p_p_ondrel__SceneGraphObject[] = {CastFrom(type_p_p_ondrel__SceneGraphObject), CastEnd()};
// Only this exact vector type matches. Instantiations of std::vector with different elements are
// unrelated classes, so each one used by scripts would need a record and list of its own.
swig_cast_info casts_p_std__vectorTtarnwell__SwigScriptObject_t[] = {
    CastFrom(type_p_std__vectorTtarnwell__SwigScriptObject_t), CastEnd()};
swig_cast_info casts_p_string[] = {CastFrom(type_p_string), CastEnd()};
// WebURL is the only class derived from URL in this table. URLParameters, URLParts,
// URLRelationships and URLType share the prefix but have separate lists and are not accepted as a
// URL.
swig_cast_info casts_p_tarnwell__URL[] = {
    CastFrom(type_p_tarnwell__URL), CastFrom<tarnwell::WebURL, tarnwell::URL>(type_p_tarnwell__WebURL), CastEnd()};
swig_cast_info casts_p_tarnwell__URLParameters[] = {CastFrom(type_p_tarnwell__URLParameters), CastEnd()};
swig_cast_info casts_p_tarnwell__URLParts[] = {CastFrom(type_p_tarnwell__URLParts), CastEnd()};
swig_cast_info casts_p_tarnwell__URLRelationships[] = {CastFrom(type_p_tarnwell__URLRelationships), CastEnd()};
swig_cast_info casts_p_tarnwell__URLType[] = {CastFrom(type_p_tarnwell__URLType), CastEnd()};
swig_cast_info casts_p_tarnwell__WebURL[] = {CastFrom(type_p_tarnwell__WebURL), CastEnd()};
swig_cast_info casts_p_tarnwell__detail__ILuaEvent[] = {CastFrom(type_p_tarnwell__detail__ILuaEvent), CastEnd()};
swig_cast_info casts_p_tarnwell__fixed[] = {CastFrom(type_p_tarnwell__fixed), CastEnd()};

// Pairs a record with its cast list for each type, sorted by the record's mangled name. With 118
// rows a binary search needs at most seven steps, and a row out of place can be stepped over, so
// its type looks unregistered although the entry is there. The record and the list in a row must
// carry the same suffix. Nothing in their C++ types enforces this, since all records share one
// type and so do the rows of all lists, so a mix-up would compile. Unlike the cast lists and
// kClasses, the array has no end marker.
const swig_type_entry kTypes[] = {
    TypeEntry<ondrel::ICollection<tarnwell::LuaObjectRef>>(type_p_ICollectionTLuaObjectRef_t,
                                                           casts_p_ICollectionTLuaObjectRef_t),
    TypeEntry<ondrel::ICollection<int>>(type_p_ICollectionTint_t, casts_p_ICollectionTint_t),
    TypeEntry<ondrel::ICollection<Bstrlib::BString>>(type_p_ICollectionTstring_t, casts_p_ICollectionTstring_t),
    TypeEntry<tarnwell::LuaObjectRef>(type_p_LuaObjectRef, casts_p_LuaObjectRef),
    TypeEntry<ondrel::VectorNotify<tarnwell::LuaObjectRef>>(type_p_VectorNotifyTLuaObjectRef_t,
                                                            casts_p_VectorNotifyTLuaObjectRef_t),
    TypeEntry<ondrel::VectorNotify<int>>(type_p_VectorNotifyTint_t, casts_p_VectorNotifyTint_t),
    TypeEntry<ondrel::VectorNotify<Bstrlib::BString>>(type_p_VectorNotifyTstring_t, casts_p_VectorNotifyTstring_t),
    TypeEntry<bool>(type_p_bool, casts_p_bool),
    TypeEntry<boost::shared_ptr<ondrel::Language>>(type_p_boost__shared_ptrTondrel__Language_t,
                                                   casts_p_boost__shared_ptrTondrel__Language_t),
    TypeEntry<int>(type_p_int, casts_p_int),
    TypeEntry<ondrel::Alignment>(type_p_ondrel__Alignment, casts_p_ondrel__Alignment),
    TypeEntry<ondrel::Asset>(type_p_ondrel__Asset, casts_p_ondrel__Asset),
    TypeEntry<ondrel::Behavior>(type_p_ondrel__Behavior, casts_p_ondrel__Behavior),
    TypeEntry<ondrel::Color>(type_p_ondrel__Color, casts_p_ondrel__Color),
    TypeEntry<ondrel::Component>(type_p_ondrel__Component, casts_p_ondrel__Component),
    TypeEntry<ondrel::ComponentClip>(type_p_ondrel__ComponentClip, casts_p_ondrel__ComponentClip),
    TypeEntry<ondrel::ComponentListItem>(type_p_ondrel__ComponentListItem, casts_p_ondrel__ComponentListItem),
    TypeEntry<ondrel::ElapsedTimer>(type_p_ondrel__ElapsedTimer, casts_p_ondrel__ElapsedTimer),
    TypeEntry<ondrel::FilepathProperty>(type_p_ondrel__FilepathProperty, casts_p_ondrel__FilepathProperty),
    TypeEntry<ondrel::FixedProperty>(type_p_ondrel__FixedProperty, casts_p_ondrel__FixedProperty),
    TypeEntry<ondrel::GLESBaseCamera>(type_p_ondrel__GLESBaseCamera, casts_p_ondrel__GLESBaseCamera),
    TypeEntry<ondrel::GLESOrthographicCamera>(type_p_ondrel__GLESOrthographicCamera,
                                              casts_p_ondrel__GLESOrthographicCamera),
    TypeEntry<ondrel::GLESPerspectiveCamera>(type_p_ondrel__GLESPerspectiveCamera,
                                             casts_p_ondrel__GLESPerspectiveCamera),
    TypeEntry<ondrel::GLESSprite2D>(type_p_ondrel__GLESSprite2D, casts_p_ondrel__GLESSprite2D),
    TypeEntry<ondrel::GLESText>(type_p_ondrel__GLESText, casts_p_ondrel__GLESText),
    TypeEntry<ondrel::GLESTexture>(type_p_ondrel__GLESTexture, casts_p_ondrel__GLESTexture),
    TypeEntry<ondrel::Group>(type_p_ondrel__Group, casts_p_ondrel__Group),
    TypeEntry<ondrel::ICollectionNotify>(type_p_ondrel__ICollectionNotify, casts_p_ondrel__ICollectionNotify),
    TypeEntry<ondrel::IGenerator>(type_p_ondrel__IGenerator, casts_p_ondrel__IGenerator),
    TypeEntry<ondrel::IItemGenerator>(type_p_ondrel__IItemGenerator, casts_p_ondrel__IItemGenerator),
    TypeEntry<ondrel::IItemHost>(type_p_ondrel__IItemHost, casts_p_ondrel__IItemHost),
    TypeEntry<ondrel::ILayout>(type_p_ondrel__ILayout, casts_p_ondrel__ILayout),
    TypeEntry<ondrel::ILibraryGenerator>(type_p_ondrel__ILibraryGenerator, casts_p_ondrel__ILibraryGenerator),
    TypeEntry<ondrel::IListItem>(type_p_ondrel__IListItem, casts_p_ondrel__IListItem),
    TypeEntry<ondrel::IListLayout>(type_p_ondrel__IListLayout, casts_p_ondrel__IListLayout),
    TypeEntry<ondrel::INamespace>(type_p_ondrel__INamespace, casts_p_ondrel__INamespace),
    TypeEntry<ondrel::ISequentialItemGenerator>(type_p_ondrel__ISequentialItemGenerator,
                                                casts_p_ondrel__ISequentialItemGenerator),
    TypeEntry<ondrel::ISequentialListLayout>(type_p_ondrel__ISequentialListLayout,
                                             casts_p_ondrel__ISequentialListLayout),
    TypeEntry<ondrel::Image>(type_p_ondrel__Image, casts_p_ondrel__Image),
    TypeEntry<ondrel::Interpolate>(type_p_ondrel__Interpolate, casts_p_ondrel__Interpolate),
    TypeEntry<ondrel::ItemGeneratorBase<int>>(type_p_ondrel__ItemGeneratorBaseTint_t,
                                              casts_p_ondrel__ItemGeneratorBaseTint_t),
    TypeEntry<ondrel::ItemGeneratorBase<Bstrlib::BString>>(type_p_ondrel__ItemGeneratorBaseTstring_t,
                                                           casts_p_ondrel__ItemGeneratorBaseTstring_t),
    TypeEntry<ondrel::Key>(type_p_ondrel__Key, casts_p_ondrel__Key),
    TypeEntry<ondrel::KeyCode>(type_p_ondrel__KeyCode, casts_p_ondrel__KeyCode),
    TypeEntry<ondrel::Keyboard>(type_p_ondrel__Keyboard, casts_p_ondrel__Keyboard),
    TypeEntry<ondrel::KeyboardEvent>(type_p_ondrel__KeyboardEvent, casts_p_ondrel__KeyboardEvent),
    TypeEntry<ondrel::LUAObjectNamespace>(type_p_ondrel__LUAObjectNamespace, casts_p_ondrel__LUAObjectNamespace),
    TypeEntry<ondrel::LUASequentialGenerator<int>>(type_p_ondrel__LUASequentialGeneratorTint_t,
                                                   casts_p_ondrel__LUASequentialGeneratorTint_t),
    TypeEntry<ondrel::Language>(type_p_ondrel__Language, casts_p_ondrel__Language),
    TypeEntry<ondrel::Library>(type_p_ondrel__Library, casts_p_ondrel__Library),
    TypeEntry<ondrel::LibraryGenerator<int>>(type_p_ondrel__LibraryGeneratorTint_t,
                                             casts_p_ondrel__LibraryGeneratorTint_t),
    TypeEntry<ondrel::LibraryGenerator<Bstrlib::BString>>(type_p_ondrel__LibraryGeneratorTstring_t,
                                                          casts_p_ondrel__LibraryGeneratorTstring_t),
    TypeEntry<ondrel::ListAlignment>(type_p_ondrel__ListAlignment, casts_p_ondrel__ListAlignment),
    TypeEntry<ondrel::ListAlignmentOptions>(type_p_ondrel__ListAlignmentOptions, casts_p_ondrel__ListAlignmentOptions),
    TypeEntry<ondrel::ListView>(type_p_ondrel__ListView, casts_p_ondrel__ListView),
    TypeEntry<ondrel::ListViewBase<ondrel::IItemGenerator, ondrel::IListLayout>>(
        type_p_ondrel__ListViewBaseTondrel__IItemGenerator_ondrel__IListLayout_t,
        casts_p_ondrel__ListViewBaseTondrel__IItemGenerator_ondrel__IListLayout_t),
    TypeEntry<ondrel::ListViewBase<ondrel::ISequentialItemGenerator, ondrel::ISequentialListLayout>>(
        type_p_ondrel__ListViewBaseTondrel__ISequentialItemGenerator_ondrel__ISequentialListLayout_t,
        casts_p_ondrel__ListViewBaseTondrel__ISequentialItemGenerator_ondrel__ISequentialListLayout_t),
    TypeEntry<ondrel::Locale>(type_p_ondrel__Locale, casts_p_ondrel__Locale),
    TypeEntry<ondrel::Mouse>(type_p_ondrel__Mouse, casts_p_ondrel__Mouse),
    TypeEntry<ondrel::MouseButton>(type_p_ondrel__MouseButton, casts_p_ondrel__MouseButton),
    TypeEntry<ondrel::MouseButtonEvent>(type_p_ondrel__MouseButtonEvent, casts_p_ondrel__MouseButtonEvent),
    TypeEntry<ondrel::Movie>(type_p_ondrel__Movie, casts_p_ondrel__Movie),
    TypeEntry<ondrel::MovieClip>(type_p_ondrel__MovieClip, casts_p_ondrel__MovieClip),
    TypeEntry<ondrel::Node>(type_p_ondrel__Node, casts_p_ondrel__Node),
    TypeEntry<ondrel::ObjectNamespace>(type_p_ondrel__ObjectNamespace, casts_p_ondrel__ObjectNamespace),
    TypeEntry<ondrel::PathLayout>(type_p_ondrel__PathLayout, casts_p_ondrel__PathLayout),
    TypeEntry<ondrel::RectF>(type_p_ondrel__RectF, casts_p_ondrel__RectF),
    TypeEntry<ondrel::RectFProperty>(type_p_ondrel__RectFProperty, casts_p_ondrel__RectFProperty),
    TypeEntry<ondrel::SPTextureResource>(type_p_ondrel__SPTextureResource, casts_p_ondrel__SPTextureResource),
    TypeEntry<ondrel::Scene>(type_p_ondrel__Scene, casts_p_ondrel__Scene),
    TypeEntry<ondrel::SceneGraphObject>(type_p_ondrel__SceneGraphObject, casts_p_ondrel__SceneGraphObject),
    TypeEntry<ondrel::ScrollBehavior>(type_p_ondrel__ScrollBehavior, casts_p_ondrel__ScrollBehavior),
    TypeEntry<ondrel::Selection>(type_p_ondrel__Selection, casts_p_ondrel__Selection),
    TypeEntry<ondrel::SequentialItemGeneratorBase<tarnwell::LuaObjectRef>>(
        type_p_ondrel__SequentialItemGeneratorBaseTLuaObjectRef_t,
        casts_p_ondrel__SequentialItemGeneratorBaseTLuaObjectRef_t),
    TypeEntry<ondrel::SequentialItemGeneratorBase<int>>(type_p_ondrel__SequentialItemGeneratorBaseTint_t,
                                                        casts_p_ondrel__SequentialItemGeneratorBaseTint_t),
    TypeEntry<ondrel::SequentialLayout>(type_p_ondrel__SequentialLayout, casts_p_ondrel__SequentialLayout),
    TypeEntry<ondrel::SequentialLibraryGenerator<tarnwell::LuaObjectRef>>(
        type_p_ondrel__SequentialLibraryGeneratorTLuaObjectRef_t,
        casts_p_ondrel__SequentialLibraryGeneratorTLuaObjectRef_t),
    TypeEntry<ondrel::SequentialLibraryGenerator<int>>(type_p_ondrel__SequentialLibraryGeneratorTint_t,
                                                       casts_p_ondrel__SequentialLibraryGeneratorTint_t),
    TypeEntry<ondrel::SequentialListView>(type_p_ondrel__SequentialListView, casts_p_ondrel__SequentialListView),
    TypeEntry<ondrel::SizeProperty>(type_p_ondrel__SizeProperty, casts_p_ondrel__SizeProperty),
    TypeEntry<ondrel::Sound>(type_p_ondrel__Sound, casts_p_ondrel__Sound),
    TypeEntry<ondrel::TileLayout>(type_p_ondrel__TileLayout, casts_p_ondrel__TileLayout),
    TypeEntry<ondrel::Vector2>(type_p_ondrel__Vector2, casts_p_ondrel__Vector2),
    TypeEntry<ondrel::Vector2Property>(type_p_ondrel__Vector2Property, casts_p_ondrel__Vector2Property),
    TypeEntry<ondrel::Vector3>(type_p_ondrel__Vector3, casts_p_ondrel__Vector3),
    TypeEntry<ondrel::Vector3F>(type_p_ondrel__Vector3F, casts_p_ondrel__Vector3F),
    TypeEntry<ondrel::Vector3Property>(type_p_ondrel__Vector3Property, casts_p_ondrel__Vector3Property),
    TypeEntry<tarnwell::out_param<bool>>(type_p_out_paramTbool_t, casts_p_out_paramTbool_t),
    TypeEntry<tarnwell::out_param<float>>(type_p_out_paramTfloat_t, casts_p_out_paramTfloat_t),
    TypeEntry<tarnwell::out_param<ondrel::IListItem*>>(type_p_out_paramTondrel__IListItem_p_t,
                                                       casts_p_out_paramTondrel__IListItem_p_t),
    TypeEntry<tarnwell::out_param<ondrel::Node*>>(type_p_out_paramTondrel__Node_p_t,
                                                  casts_p_out_paramTondrel__Node_p_t),
    TypeEntry<tarnwell::out_param<ondrel::RectFProperty>>(type_p_out_paramTondrel__RectFProperty_t,
                                                          casts_p_out_paramTondrel__RectFProperty_t),
    TypeEntry<tarnwell::out_param<ondrel::Vector3F>>(type_p_out_paramTondrel__Vector3F_t,
                                                     casts_p_out_paramTondrel__Vector3F_t),
    TypeEntry<tarnwell::out_param<ondrel::Vector3>>(type_p_out_paramTondrel__Vector3_t,
                                                    casts_p_out_paramTondrel__Vector3_t),
    TypeEntry<ondrel::Asset*>(type_p_p_ondrel__Asset, casts_p_p_ondrel__Asset),
    TypeEntry<ondrel::Behavior*>(type_p_p_ondrel__Behavior, casts_p_p_ondrel__Behavior),
    TypeEntry<ondrel::Component*>(type_p_p_ondrel__Component, casts_p_p_ondrel__Component),
    TypeEntry<ondrel::ComponentListItem*>(type_p_p_ondrel__ComponentListItem, casts_p_p_ondrel__ComponentListItem),
    TypeEntry<ondrel::GLESSprite2D*>(type_p_p_ondrel__GLESSprite2D, casts_p_p_ondrel__GLESSprite2D),
    TypeEntry<ondrel::GLESText*>(type_p_p_ondrel__GLESText, casts_p_p_ondrel__GLESText),
    TypeEntry<ondrel::GLESTexture*>(type_p_p_ondrel__GLESTexture, casts_p_p_ondrel__GLESTexture),
    TypeEntry<ondrel::Group*>(type_p_p_ondrel__Group, casts_p_p_ondrel__Group),
    TypeEntry<ondrel::IListItem*>(type_p_p_ondrel__IListItem, casts_p_p_ondrel__IListItem),
    TypeEntry<ondrel::Library*>(type_p_p_ondrel__Library, casts_p_p_ondrel__Library),
    TypeEntry<ondrel::MovieClip*>(type_p_p_ondrel__MovieClip, casts_p_p_ondrel__MovieClip),
    TypeEntry<ondrel::Node*>(type_p_p_ondrel__Node, casts_p_p_ondrel__Node),
    TypeEntry<ondrel::Scene*>(type_p_p_ondrel__Scene, casts_p_p_ondrel__Scene),
    TypeEntry<ondrel::SceneGraphObject*>(type_p_p_ondrel__SceneGraphObject, casts_p_p_ondrel__SceneGraphObject),
    TypeEntry<std::vector<tarnwell::SwigScriptObject>>(type_p_std__vectorTtarnwell__SwigScriptObject_t,
                                                       casts_p_std__vectorTtarnwell__SwigScriptObject_t),
    TypeEntry<Bstrlib::BString>(type_p_string, casts_p_string),
    TypeEntry<tarnwell::URL>(type_p_tarnwell__URL, casts_p_tarnwell__URL),
    TypeEntry<tarnwell::URLParameters>(type_p_tarnwell__URLParameters, casts_p_tarnwell__URLParameters),
    TypeEntry<tarnwell::URLParts>(type_p_tarnwell__URLParts, casts_p_tarnwell__URLParts),
    TypeEntry<tarnwell::URLRelationships>(type_p_tarnwell__URLRelationships, casts_p_tarnwell__URLRelationships),
    TypeEntry<tarnwell::URLType>(type_p_tarnwell__URLType, casts_p_tarnwell__URLType),
    TypeEntry<tarnwell::WebURL>(type_p_tarnwell__WebURL, casts_p_tarnwell__WebURL),
    TypeEntry<tarnwell::detail::ILuaEvent>(type_p_tarnwell__detail__ILuaEvent, casts_p_tarnwell__detail__ILuaEvent),
    TypeEntry<tarnwell::fixed>(type_p_tarnwell__fixed, casts_p_tarnwell__fixed),
};

// Has to follow kTypes. Objects at namespace scope in one source file are initialised from top to
// bottom, and here each stage uses the one before: records, lists, entries, then this object. The
// unnamed namespace hides it, so other files reach it through TypeTable.
ModuleRecord g_module(kTypes);

}  // namespace

// Gives access to the one table of this module. g_module keeps ownership and has static storage,
// so callers must not free the result. The order of initialisation between source files is not
// fixed, so a call from another file's global initialiser could come before g_module is built;
// call it once the program or module is running.
swig_module_info* TypeTable() { return g_module.get(); }

// Null-ended list of the Lua class records. It follows the order of kTypes but leaves out types
// without a class: LuaObjectRef, bool, int, string, fixed and the 14 pointer-to-pointer types.
// That gives 99 classes for 118 types, so an index into one array does not fit the other. Only
// addresses are stored, so the class objects need not be initialised first. A const array at
// namespace scope is private to its file unless an extern declaration comes before it, so the
// declaration other files rely on must be visible here.
swig_lua_class* const kClasses[] = {&ICollectionLuaObject_class,
                                    &ICollectionint_class,
                                    &ICollectionstring_class,
                                    &VectorNotifyLuaObject_class,
                                    &VectorNotifyint_class,
                                    &VectorNotifystring_class,
                                    &shared_ptrLanguage_class,
                                    &Alignment_class,
                                    &Asset_class,
                                    &Behavior_class,
                                    &Color_class,
                                    &Component_class,
                                    &ComponentClip_class,
                                    &ComponentListItem_class,
                                    &ElapsedTimer_class,
                                    &FilepathProperty_class,
                                    &FixedProperty_class,
                                    &GLESBaseCamera_class,
                                    &GLESOrthographicCamera_class,
                                    &GLESPerspectiveCamera_class,
                                    &GLESSprite2D_class,
                                    &GLESText_class,
                                    &GLESTexture_class,
                                    &Group_class,
                                    &ICollectionNotify_class,
                                    &IGenerator_class,
                                    &IItemGenerator_class,
                                    &IItemHost_class,
                                    &ILayout_class,
                                    &ILibraryGenerator_class,
                                    &IListItem_class,
                                    &IListLayout_class,
                                    &INamespace_class,
                                    &ISequentialItemGenerator_class,
                                    &ISequentialListLayout_class,
                                    &Image_class,
                                    &Interpolate_class,
                                    &ItemGeneratorBaseint_class,
                                    &ItemGeneratorBasestring_class,
                                    &Key_class,
                                    &KeyCode_class,
                                    &Keyboard_class,
                                    &KeyboardEvent_class,
                                    &LUAObjectNamespace_class,
                                    &LUASequentialGeneratorint_class,
                                    &Language_class,
                                    &Library_class,
                                    &LibraryGeneratorint_class,
                                    &LibraryGeneratorstring_class,
                                    &ListAlignment_class,
                                    &ListAlignmentOptions_class,
                                    &ListView_class,
                                    &ListViewBase_IItemGenerator_IListLayout_class,
                                    &ListViewBase_ISequentialItemGenerator_ISequentialListLayout_class,
                                    &Locale_class,
                                    &Mouse_class,
                                    &MouseButton_class,
                                    &MouseButtonEvent_class,
                                    &Movie_class,
                                    &MovieClip_class,
                                    &Node_class,
                                    &ObjectNamespace_class,
                                    &PathLayout_class,
                                    &RectF_class,
                                    &RectFProperty_class,
                                    &SPTextureResource_class,
                                    &Scene_class,
                                    &SceneGraphObject_class,
                                    &ScrollBehavior_class,
                                    &Selection_class,
                                    &SequentialItemGeneratorBaseLuaObject_class,
                                    &SequentialItemGeneratorBaseint_class,
                                    &SequentialLayout_class,
                                    &SequentialLibraryGeneratorLuaObject_class,
                                    &SequentialLibraryGeneratorint_class,
                                    &SequentialListView_class,
                                    &Size_class,
                                    &Sound_class,
                                    &TileLayout_class,
                                    &Vector2_class,
                                    &Vector2Property_class,
                                    &Vector3_class,
                                    &Vector3F_class,
                                    &Vector3Property_class,
                                    &out_param_bool_class,
                                    &out_paramfloat_class,
                                    &out_paramIListItemp_class,
                                    &out_paramNodep_class,
                                    &out_paramRectFProperty_class,
                                    &out_paramVector3F_class,
                                    &out_paramVector3_class,
                                    &vector_SwigScriptObject_class,
                                    &URL_class,
                                    &URLParameters_class,
                                    &URLParts_class,
                                    &URLRelationships_class,
                                    &URLType_class,
                                    &WebURL_class,
                                    &ILuaEvent_class,
                                    nullptr};

}  // namespace ondrel::script
