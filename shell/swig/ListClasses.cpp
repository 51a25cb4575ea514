// The lists of dialog items and of XML nodes: their collection interfaces, the collection of XML nodes that
// scripts make and fill, and the item generators that show either in a list view, made from the record-list
// template that the service modules use for their records (Parvel/script/RecordListClasses.h).

#include "Classes.h"
#include "NativeTypes.h"

#include "Parvel/script/RecordListClasses.h"

namespace Parvel::script {
namespace {

const char* kDialogItemLibraryBaseNames[] = {"ondrel::ItemGeneratorBase< Parvel::DialogItem > *",
                                             "ondrel::ILibraryGenerator *", nullptr};
const char* kXmlNodeCollectionBaseNames[] = {"ICollection< tarnwell::XmlNode > *", nullptr};
const char* kXmlNodeLibraryBaseNames[] = {"ondrel::ItemGeneratorBase< tarnwell::XmlNode > *",
                                          "ondrel::ILibraryGenerator *", nullptr};

}  // namespace

swig_lua_class ICollectionDialogItem_class = CollectionClass<DialogItem>("ICollectionDialogItem");
swig_lua_class ItemGeneratorBaseDialogItem_class = ItemGeneratorClass<DialogItem>("ItemGeneratorBaseDialogItem");
swig_lua_class LibraryGeneratorDialogItem_class =
    LibraryGeneratorClass<DialogItem>("LibraryGeneratorDialogItem", kDialogItemLibraryBaseNames);

swig_lua_class ICollectionXmlNode_class = CollectionClass<tarnwell::XmlNode>("ICollectionXmlNode");
swig_lua_class SimpleCollectionXmlNode_class =
    SimpleCollectionClass<tarnwell::XmlNode>("SimpleCollectionXmlNode", kXmlNodeCollectionBaseNames);
swig_lua_class ItemGeneratorBaseXmlNode_class = ItemGeneratorClass<tarnwell::XmlNode>("ItemGeneratorBaseXmlNode");
swig_lua_class LibraryGeneratorXmlNode_class =
    LibraryGeneratorClass<tarnwell::XmlNode>("LibraryGeneratorXmlNode", kXmlNodeLibraryBaseNames);

}  // namespace Parvel::script
