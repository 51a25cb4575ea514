// The collections and library generators of dialog items and XML nodes. Stub records until they get their
// members.

#include "Classes.h"
#include "Conventions.h"
#include "NativeTypes.h"

namespace Parvel::script {

swig_lua_class ICollectionDialogItem_class =
    MemberlessClass("ICollectionDialogItem", &TypeSlot<ondrel::ICollection<DialogItem>>);
swig_lua_class ItemGeneratorBaseDialogItem_class =
    MemberlessClass("ItemGeneratorBaseDialogItem", &TypeSlot<ondrel::ItemGeneratorBase<DialogItem>>);
swig_lua_class LibraryGeneratorDialogItem_class =
    MemberlessClass("LibraryGeneratorDialogItem", &TypeSlot<ondrel::LibraryGenerator<DialogItem>>);
swig_lua_class ICollectionXmlNode_class =
    MemberlessClass("ICollectionXmlNode", &TypeSlot<ondrel::ICollection<tarnwell::XmlNode>>);
swig_lua_class SimpleCollectionXmlNode_class =
    MemberlessClass("SimpleCollectionXmlNode", &TypeSlot<SimpleCollection<tarnwell::XmlNode>>);
swig_lua_class ItemGeneratorBaseXmlNode_class =
    MemberlessClass("ItemGeneratorBaseXmlNode", &TypeSlot<ondrel::ItemGeneratorBase<tarnwell::XmlNode>>);
swig_lua_class LibraryGeneratorXmlNode_class =
    MemberlessClass("LibraryGeneratorXmlNode", &TypeSlot<ondrel::LibraryGenerator<tarnwell::XmlNode>>);

}  // namespace Parvel::script
