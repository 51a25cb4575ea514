/*
 * Declares the records that describe each script class to the runtime, together with the
 * null-ended list that gathers them. The wrapper files keep their method, attribute and base
 * tables in unnamed namespaces and let only the finished record out, so these globals are the one
 * link between a class's wrappers and the rest of the module. Records do not refer to each other
 * here: a derived class names its bases by type string in its own file. A new class therefore
 * needs a definition, a declaration here and an entry in the list.
 */
#pragma once
// The class records of the module, one per script class (each defined beside its wrappers).

#include "tarnwell/swig/Runtime.h"

namespace ondrel::script {

// The empty method and attribute lists of the classes that have none.
inline const swig_lua_method kNoMethods[] = {{nullptr, nullptr}};
// An empty list still needs its terminating row, since lists are ended by a null name and not by a
// count. Being inline, both arrays exist once in the program however many files include this
// header.
inline const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};

// The declarations are sorted by character code, capitals before the underscore and that before
// small letters: ICollectionNotify comes before ICollectionint, and out_param_bool before
// out_paramfloat. This is not the order of kClasses, which follows the type table. The records are
// not const, and extern only declares them, so one without a definition fails at link time as soon
// as it is used.
extern swig_lua_class Alignment_class;
extern swig_lua_class Asset_class;
extern swig_lua_class Behavior_class;
extern swig_lua_class Color_class;
extern swig_lua_class Component_class;
extern swig_lua_class ComponentClip_class;
extern swig_lua_class ComponentListItem_class;
extern swig_lua_class ElapsedTimer_class;
extern swig_lua_class FilepathProperty_class;
extern swig_lua_class FixedProperty_class;
// This record has no constructor: scripts make the orthographic or the perspective camera, which
// both name it as their base.
extern swig_lua_class GLESBaseCamera_class;
extern swig_lua_class GLESOrthographicCamera_class;
extern swig_lua_class GLESPerspectiveCamera_class;
extern swig_lua_class GLESSprite2D_class;
extern swig_lua_class GLESText_class;
extern swig_lua_class GLESTexture_class;
extern swig_lua_class Group_class;
extern swig_lua_class ICollectionLuaObject_class;
// The three ICollection records name this one as their base, so GetCount and the change events are
// described once for all of them.
extern swig_lua_class ICollectionNotify_class;
extern swig_lua_class ICollectionint_class;
extern swig_lua_class ICollectionstring_class;
extern swig_lua_class IGenerator_class;
extern swig_lua_class IItemGenerator_class;
extern swig_lua_class IItemHost_class;
extern swig_lua_class ILayout_class;
extern swig_lua_class ILibraryGenerator_class;
// A second base of ComponentListItem, beside Component; both of these name Node as their own base.
extern swig_lua_class IListItem_class;
extern swig_lua_class IListLayout_class;
extern swig_lua_class ILuaEvent_class;
extern swig_lua_class INamespace_class;
extern swig_lua_class ISequentialItemGenerator_class;
extern swig_lua_class ISequentialListLayout_class;
extern swig_lua_class Image_class;
extern swig_lua_class Interpolate_class;
extern swig_lua_class ItemGeneratorBaseint_class;
extern swig_lua_class ItemGeneratorBasestring_class;
extern swig_lua_class Key_class;
extern swig_lua_class KeyCode_class;
extern swig_lua_class Keyboard_class;
extern swig_lua_class KeyboardEvent_class;
extern swig_lua_class LUAObjectNamespace_class;
extern swig_lua_class LUASequentialGeneratorint_class;
extern swig_lua_class Language_class;
extern swig_lua_class Library_class;
extern swig_lua_class LibraryGeneratorint_class;
extern swig_lua_class LibraryGeneratorstring_class;
extern swig_lua_class ListAlignment_class;
extern swig_lua_class ListAlignmentOptions_class;
extern swig_lua_class ListView_class;
extern swig_lua_class ListViewBase_IItemGenerator_IListLayout_class;
extern swig_lua_class ListViewBase_ISequentialItemGenerator_ISequentialListLayout_class;
extern swig_lua_class Locale_class;
extern swig_lua_class Mouse_class;
extern swig_lua_class MouseButton_class;
extern swig_lua_class MouseButtonEvent_class;
extern swig_lua_class Movie_class;
extern swig_lua_class MovieClip_class;
extern swig_lua_class Node_class;
extern swig_lua_class ObjectNamespace_class;
extern swig_lua_class PathLayout_class;
extern swig_lua_class RectF_class;
extern swig_lua_class RectFProperty_class;
extern swig_lua_class SPTextureResource_class;
extern swig_lua_class Scene_class;
extern swig_lua_class SceneGraphObject_class;
extern swig_lua_class ScrollBehavior_class;
extern swig_lua_class Selection_class;
extern swig_lua_class SequentialItemGeneratorBaseLuaObject_class;
extern swig_lua_class SequentialItemGeneratorBaseint_class;
extern swig_lua_class SequentialLayout_class;
extern swig_lua_class SequentialLibraryGeneratorLuaObject_class;
extern swig_lua_class SequentialLibraryGeneratorint_class;
extern swig_lua_class SequentialListView_class;
extern swig_lua_class Size_class;
extern swig_lua_class Sound_class;
extern swig_lua_class TileLayout_class;
extern swig_lua_class URL_class;
extern swig_lua_class URLParameters_class;
extern swig_lua_class URLParts_class;
extern swig_lua_class URLRelationships_class;
extern swig_lua_class URLType_class;
extern swig_lua_class Vector2_class;
extern swig_lua_class Vector2Property_class;
extern swig_lua_class Vector3_class;
extern swig_lua_class Vector3F_class;
extern swig_lua_class Vector3Property_class;
// Each of the three VectorNotify records names the ICollection of the same element type as its
// base and adds the methods that change the content.
extern swig_lua_class VectorNotifyLuaObject_class;
extern swig_lua_class VectorNotifyint_class;
extern swig_lua_class VectorNotifystring_class;
extern swig_lua_class WebURL_class;
extern swig_lua_class out_paramIListItemp_class;
extern swig_lua_class out_paramNodep_class;
extern swig_lua_class out_paramRectFProperty_class;
extern swig_lua_class out_paramVector3_class;
extern swig_lua_class out_paramVector3F_class;
extern swig_lua_class out_param_bool_class;
extern swig_lua_class out_paramfloat_class;
extern swig_lua_class shared_ptrLanguage_class;
extern swig_lua_class vector_SwigScriptObject_class;

// Every class record, in the order of the type table; ended by null.
extern swig_lua_class* const kClasses[];

}  // namespace ondrel::script
