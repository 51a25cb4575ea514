// Class records of the layout, generator and list view classes (and the two name space classes, which add
// nothing to INamespace): their names, bases and type holders, so that their
// handles are typed and convert to their bases. Their members join as their wrappers are written.

#include "Classes.h"
#include "NativeTypes.h"
#include "tarnwell/swig/Types.h"

namespace ondrel::script {
namespace {

using tarnwell::swig::TypeSlot;

const swig_lua_method kNoMethods[] = {{nullptr, nullptr}};
const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};

}  // namespace

// ObjectNamespace
swig_lua_class* ObjectNamespace_bases[] = {nullptr, nullptr};
const char* ObjectNamespace_base_names[] = {"ondrel::INamespace *", nullptr};
swig_lua_class ObjectNamespace_class = {
    "ObjectNamespace",     &TypeSlot<ondrel::ObjectNamespace>, nullptr, nullptr, kNoMethods, kNoAttributes,
    ObjectNamespace_bases, ObjectNamespace_base_names,         nullptr};

// LUAObjectNamespace
swig_lua_class* LUAObjectNamespace_bases[] = {nullptr, nullptr};
const char* LUAObjectNamespace_base_names[] = {"ondrel::ObjectNamespace *", nullptr};
swig_lua_class LUAObjectNamespace_class = {
    "LUAObjectNamespace",     &TypeSlot<ondrel::LUAObjectNamespace>, nullptr, nullptr, kNoMethods, kNoAttributes,
    LUAObjectNamespace_bases, LUAObjectNamespace_base_names,         nullptr};

// ILayout
swig_lua_class* ILayout_bases[] = {nullptr};
const char* ILayout_base_names[] = {nullptr};
swig_lua_class ILayout_class = {"ILayout",     &TypeSlot<ondrel::ILayout>, nullptr, nullptr, kNoMethods, kNoAttributes,
                                ILayout_bases, ILayout_base_names,         nullptr};

// IListLayout
swig_lua_class* IListLayout_bases[] = {nullptr, nullptr};
const char* IListLayout_base_names[] = {"ondrel::ILayout *", nullptr};
swig_lua_class IListLayout_class = {
    "IListLayout",     &TypeSlot<ondrel::IListLayout>, nullptr, nullptr, kNoMethods, kNoAttributes,
    IListLayout_bases, IListLayout_base_names,         nullptr};

// ISequentialListLayout
swig_lua_class* ISequentialListLayout_bases[] = {nullptr, nullptr};
const char* ISequentialListLayout_base_names[] = {"ondrel::ILayout *", nullptr};
swig_lua_class ISequentialListLayout_class = {
    "ISequentialListLayout",     &TypeSlot<ondrel::ISequentialListLayout>, nullptr, nullptr, kNoMethods, kNoAttributes,
    ISequentialListLayout_bases, ISequentialListLayout_base_names,         nullptr};

// SequentialLayout
swig_lua_class* SequentialLayout_bases[] = {nullptr, nullptr};
const char* SequentialLayout_base_names[] = {"ondrel::ISequentialListLayout *", nullptr};
swig_lua_class SequentialLayout_class = {"SequentialLayout",
                                         &TypeSlot<ondrel::SequentialLayout>,
                                         nullptr,
                                         tarnwell::swig::detail::DeleterOf<ondrel::SequentialLayout>(),
                                         kNoMethods,
                                         kNoAttributes,
                                         SequentialLayout_bases,
                                         SequentialLayout_base_names,
                                         &ondrel::SequentialLayout::s_pvSwigType};

// TileLayout
swig_lua_class* TileLayout_bases[] = {nullptr, nullptr};
const char* TileLayout_base_names[] = {"ondrel::IListLayout *", nullptr};
swig_lua_class TileLayout_class = {
    "TileLayout",     &TypeSlot<ondrel::TileLayout>, nullptr, nullptr, kNoMethods, kNoAttributes,
    TileLayout_bases, TileLayout_base_names,         nullptr};

// PathLayout
swig_lua_class* PathLayout_bases[] = {nullptr, nullptr};
const char* PathLayout_base_names[] = {"ondrel::TileLayout *", nullptr};
swig_lua_class PathLayout_class = {
    "PathLayout",     &TypeSlot<ondrel::PathLayout>, nullptr, nullptr, kNoMethods, kNoAttributes,
    PathLayout_bases, PathLayout_base_names,         nullptr};

// IGenerator
swig_lua_class* IGenerator_bases[] = {nullptr, nullptr};
const char* IGenerator_base_names[] = {"ondrel::ICollectionNotify *", nullptr};
swig_lua_class IGenerator_class = {
    "IGenerator",     &TypeSlot<ondrel::IGenerator>, nullptr, nullptr, kNoMethods, kNoAttributes,
    IGenerator_bases, IGenerator_base_names,         nullptr};

// IItemGenerator
swig_lua_class* IItemGenerator_bases[] = {nullptr, nullptr};
const char* IItemGenerator_base_names[] = {"ondrel::IGenerator *", nullptr};
swig_lua_class IItemGenerator_class = {
    "IItemGenerator",     &TypeSlot<ondrel::IItemGenerator>, nullptr, nullptr, kNoMethods, kNoAttributes,
    IItemGenerator_bases, IItemGenerator_base_names,         nullptr};

// ISequentialItemGenerator
swig_lua_class* ISequentialItemGenerator_bases[] = {nullptr, nullptr};
const char* ISequentialItemGenerator_base_names[] = {"ondrel::IGenerator *", nullptr};
swig_lua_class ISequentialItemGenerator_class = {"ISequentialItemGenerator",
                                                 &TypeSlot<ondrel::ISequentialItemGenerator>,
                                                 nullptr,
                                                 nullptr,
                                                 kNoMethods,
                                                 kNoAttributes,
                                                 ISequentialItemGenerator_bases,
                                                 ISequentialItemGenerator_base_names,
                                                 nullptr};

// ILibraryGenerator
swig_lua_class* ILibraryGenerator_bases[] = {nullptr};
const char* ILibraryGenerator_base_names[] = {nullptr};
swig_lua_class ILibraryGenerator_class = {
    "ILibraryGenerator",     &TypeSlot<ondrel::ILibraryGenerator>, nullptr, nullptr, kNoMethods, kNoAttributes,
    ILibraryGenerator_bases, ILibraryGenerator_base_names,         nullptr};

// ItemGeneratorBaseint
swig_lua_class* ItemGeneratorBaseint_bases[] = {nullptr, nullptr};
const char* ItemGeneratorBaseint_base_names[] = {"ondrel::IItemGenerator *", nullptr};
swig_lua_class ItemGeneratorBaseint_class = {
    "ItemGeneratorBaseint",     &TypeSlot<ondrel::ItemGeneratorBase<int>>, nullptr, nullptr, kNoMethods, kNoAttributes,
    ItemGeneratorBaseint_bases, ItemGeneratorBaseint_base_names,           nullptr};

// ItemGeneratorBasestring
swig_lua_class* ItemGeneratorBasestring_bases[] = {nullptr, nullptr};
const char* ItemGeneratorBasestring_base_names[] = {"ondrel::IItemGenerator *", nullptr};
swig_lua_class ItemGeneratorBasestring_class = {"ItemGeneratorBasestring",
                                                &TypeSlot<ondrel::ItemGeneratorBase<Bstrlib::BString>>,
                                                nullptr,
                                                nullptr,
                                                kNoMethods,
                                                kNoAttributes,
                                                ItemGeneratorBasestring_bases,
                                                ItemGeneratorBasestring_base_names,
                                                nullptr};

// LibraryGeneratorint
swig_lua_class* LibraryGeneratorint_bases[] = {nullptr, nullptr, nullptr};
const char* LibraryGeneratorint_base_names[] = {"ondrel::ItemGeneratorBase< int > *", "ondrel::ILibraryGenerator *",
                                                nullptr};
swig_lua_class LibraryGeneratorint_class = {
    "LibraryGeneratorint",     &TypeSlot<ondrel::LibraryGenerator<int>>, nullptr, nullptr, kNoMethods, kNoAttributes,
    LibraryGeneratorint_bases, LibraryGeneratorint_base_names,           nullptr};

// LibraryGeneratorstring
swig_lua_class* LibraryGeneratorstring_bases[] = {nullptr, nullptr, nullptr};
const char* LibraryGeneratorstring_base_names[] = {"ondrel::ItemGeneratorBase< string > *",
                                                   "ondrel::ILibraryGenerator *", nullptr};
swig_lua_class LibraryGeneratorstring_class = {"LibraryGeneratorstring",
                                               &TypeSlot<ondrel::LibraryGenerator<Bstrlib::BString>>,
                                               nullptr,
                                               nullptr,
                                               kNoMethods,
                                               kNoAttributes,
                                               LibraryGeneratorstring_bases,
                                               LibraryGeneratorstring_base_names,
                                               nullptr};

// SequentialItemGeneratorBaseint
swig_lua_class* SequentialItemGeneratorBaseint_bases[] = {nullptr, nullptr};
const char* SequentialItemGeneratorBaseint_base_names[] = {"ondrel::ISequentialItemGenerator *", nullptr};
swig_lua_class SequentialItemGeneratorBaseint_class = {"SequentialItemGeneratorBaseint",
                                                       &TypeSlot<ondrel::SequentialItemGeneratorBase<int>>,
                                                       nullptr,
                                                       nullptr,
                                                       kNoMethods,
                                                       kNoAttributes,
                                                       SequentialItemGeneratorBaseint_bases,
                                                       SequentialItemGeneratorBaseint_base_names,
                                                       nullptr};

// SequentialItemGeneratorBaseLuaObject
swig_lua_class* SequentialItemGeneratorBaseLuaObject_bases[] = {nullptr, nullptr};
const char* SequentialItemGeneratorBaseLuaObject_base_names[] = {"ondrel::ISequentialItemGenerator *", nullptr};
swig_lua_class SequentialItemGeneratorBaseLuaObject_class = {
    "SequentialItemGeneratorBaseLuaObject",
    &TypeSlot<ondrel::SequentialItemGeneratorBase<tarnwell::LuaObjectRef>>,
    nullptr,
    nullptr,
    kNoMethods,
    kNoAttributes,
    SequentialItemGeneratorBaseLuaObject_bases,
    SequentialItemGeneratorBaseLuaObject_base_names,
    nullptr};

// SequentialLibraryGeneratorint
swig_lua_class* SequentialLibraryGeneratorint_bases[] = {nullptr, nullptr};
const char* SequentialLibraryGeneratorint_base_names[] = {"ondrel::SequentialItemGeneratorBase< int > *", nullptr};
swig_lua_class SequentialLibraryGeneratorint_class = {"SequentialLibraryGeneratorint",
                                                      &TypeSlot<ondrel::SequentialLibraryGenerator<int>>,
                                                      nullptr,
                                                      nullptr,
                                                      kNoMethods,
                                                      kNoAttributes,
                                                      SequentialLibraryGeneratorint_bases,
                                                      SequentialLibraryGeneratorint_base_names,
                                                      nullptr};

// SequentialLibraryGeneratorLuaObject
swig_lua_class* SequentialLibraryGeneratorLuaObject_bases[] = {nullptr, nullptr};
const char* SequentialLibraryGeneratorLuaObject_base_names[] = {"ondrel::SequentialItemGeneratorBase< LuaObjectRef > *",
                                                                nullptr};
swig_lua_class SequentialLibraryGeneratorLuaObject_class = {
    "SequentialLibraryGeneratorLuaObject",
    &TypeSlot<ondrel::SequentialLibraryGenerator<tarnwell::LuaObjectRef>>,
    nullptr,
    nullptr,
    kNoMethods,
    kNoAttributes,
    SequentialLibraryGeneratorLuaObject_bases,
    SequentialLibraryGeneratorLuaObject_base_names,
    nullptr};

// LUASequentialGeneratorint
swig_lua_class* LUASequentialGeneratorint_bases[] = {nullptr, nullptr};
const char* LUASequentialGeneratorint_base_names[] = {"ondrel::SequentialItemGeneratorBase< int > *", nullptr};
swig_lua_class LUASequentialGeneratorint_class = {"LUASequentialGeneratorint",
                                                  &TypeSlot<ondrel::LUASequentialGenerator<int>>,
                                                  nullptr,
                                                  nullptr,
                                                  kNoMethods,
                                                  kNoAttributes,
                                                  LUASequentialGeneratorint_bases,
                                                  LUASequentialGeneratorint_base_names,
                                                  nullptr};

// ListViewBase_IItemGenerator_IListLayout
swig_lua_class* ListViewBase_IItemGenerator_IListLayout_bases[] = {nullptr, nullptr, nullptr};
const char* ListViewBase_IItemGenerator_IListLayout_base_names[] = {"ondrel::Node *", "ondrel::IItemHost *", nullptr};
swig_lua_class ListViewBase_IItemGenerator_IListLayout_class = {
    "ListViewBase_IItemGenerator_IListLayout",
    &TypeSlot<ondrel::ListViewBase<ondrel::IItemGenerator, ondrel::IListLayout>>,
    nullptr,
    nullptr,
    kNoMethods,
    kNoAttributes,
    ListViewBase_IItemGenerator_IListLayout_bases,
    ListViewBase_IItemGenerator_IListLayout_base_names,
    nullptr};

// ListViewBase_ISequentialItemGenerator_ISequentialListLayout
swig_lua_class* ListViewBase_ISequentialItemGenerator_ISequentialListLayout_bases[] = {nullptr, nullptr, nullptr};
const char* ListViewBase_ISequentialItemGenerator_ISequentialListLayout_base_names[] = {"ondrel::Node *",
                                                                                        "ondrel::IItemHost *", nullptr};
swig_lua_class ListViewBase_ISequentialItemGenerator_ISequentialListLayout_class = {
    "ListViewBase_ISequentialItemGenerator_ISequentialListLayout",
    &TypeSlot<ondrel::ListViewBase<ondrel::ISequentialItemGenerator, ondrel::ISequentialListLayout>>,
    nullptr,
    nullptr,
    kNoMethods,
    kNoAttributes,
    ListViewBase_ISequentialItemGenerator_ISequentialListLayout_bases,
    ListViewBase_ISequentialItemGenerator_ISequentialListLayout_base_names,
    nullptr};

// ListView
swig_lua_class* ListView_bases[] = {nullptr, nullptr};
const char* ListView_base_names[] = {"ondrel::ListViewBase< ondrel::IItemGenerator,ondrel::IListLayout > *", nullptr};
swig_lua_class ListView_class = {
    "ListView",     &TypeSlot<ondrel::ListView>, nullptr, nullptr, kNoMethods, kNoAttributes,
    ListView_bases, ListView_base_names,         nullptr};

// SequentialListView
swig_lua_class* SequentialListView_bases[] = {nullptr, nullptr};
const char* SequentialListView_base_names[] = {
    "ondrel::ListViewBase< ondrel::ISequentialItemGenerator,ondrel::ISequentialListLayout > *", nullptr};
swig_lua_class SequentialListView_class = {
    "SequentialListView",     &TypeSlot<ondrel::SequentialListView>, nullptr, nullptr, kNoMethods, kNoAttributes,
    SequentialListView_bases, SequentialListView_base_names,         nullptr};

}  // namespace ondrel::script
