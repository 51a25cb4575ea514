// The widget record and the widget list classes from the record-list template: the collection interface, the
// manager's collection, the two generators. A widget handle shares the widget, so it outlives a refill of the
// list; its icon is handed out counted.

#include "LunetModuleTypes.h"

#include "Parvel/script/Conventions.h"

#include "ondrel/script/CountedImage.h"

namespace Parvel::Services::Lunet::script {
namespace {

using namespace Parvel::script;

ondrel::Image* IconOf(Widget& widget) { return widget.icon.get(); }

const swig_lua_method Widget_methods[] = {{"GetIcon", Function<&IconOf, ondrel::script::CountedImage>},
                                          {nullptr, nullptr}};

const char* kWidgetCollectionBaseNames[] = {"ondrel::ICollection< Parvel::Services::Lunet::Widget > *", nullptr};
const char* kLibraryGeneratorBaseNames[] = {"ondrel::ItemGeneratorBase< Parvel::Services::Lunet::Widget > *",
                                            "ondrel::ILibraryGenerator *", nullptr};

}  // namespace

swig_lua_class Widget_class = {"Widget",       &TypeSlot<Widget>, nullptr,      Destructor<Widget>, Widget_methods,
                               kNoAttributes, kNoBases,          kNoBaseNames, nullptr};
swig_lua_class ICollectionWidget_class = CollectionClass<Widget>("ICollectionWidget");
swig_lua_class WidgetCollection_class =
    OwnCollectionClass<WidgetCollection>("WidgetCollection", kWidgetCollectionBaseNames);
swig_lua_class ItemGeneratorBaseWidget_class = ItemGeneratorClass<Widget>("ItemGeneratorBaseWidget");
swig_lua_class LibraryGeneratorWidget_class =
    LibraryGeneratorClass<Widget>("LibraryGeneratorWidget", kLibraryGeneratorBaseNames);

}  // namespace Parvel::Services::Lunet::script
