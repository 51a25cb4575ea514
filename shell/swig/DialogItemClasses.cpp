// Dialog, DialogItem and DialogItemCollection: a dialog's definition and the item tree of a simple dialog, all read
// from the configuration and kept by the manager. A children collection is reached through its item: its handle keeps
// the item's handle and fails once the item is gone.

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {
namespace {

const swig_lua_method Dialog_methods[] = {{"GetPath", Method<&Dialog::GetPath>}, {nullptr, nullptr}};
const swig_lua_attribute Dialog_attributes[] = {{"URL", Method<&Dialog::GetPath>, nullptr},
                                                {nullptr, nullptr, nullptr}};

const swig_lua_method DialogItem_methods[] = {{"GetHasChildren", Method<&DialogItem::GetHasChildren>},
                                              {"GetName", Method<&DialogItem::GetName>},
                                              {"GetTitle", Method<&DialogItem::GetTitle>},
                                              {"GetChildren", Method<&DialogItem::GetChildren, Dependent>},
                                              {nullptr, nullptr}};
const swig_lua_attribute DialogItem_attributes[] = {{"HasChildren", Method<&DialogItem::GetHasChildren>, nullptr},
                                                    {"Name", Method<&DialogItem::GetName>, nullptr},
                                                    {"Title", Method<&DialogItem::GetTitle>, nullptr},
                                                    {nullptr, nullptr, nullptr}};

}  // namespace

swig_lua_class Dialog_class = {"Dialog",          &TypeSlot<Dialog>, nullptr,      nullptr, Dialog_methods,
                               Dialog_attributes, kNoBases,          kNoBaseNames, nullptr};
swig_lua_class DialogItem_class = {"DialogItem", &TypeSlot<DialogItem>, nullptr,
                                   nullptr,      DialogItem_methods,    DialogItem_attributes,
                                   kNoBases,     kNoBaseNames,          &DialogItem::s_pvSwigType};
// Scripts only hand it on: to a generator, which takes it as an ICollection<DialogItem>.
swig_lua_class DialogItemCollection_class = MemberlessClass("DialogItemCollection", &TypeSlot<DialogItemCollection>);

}  // namespace Parvel::script
