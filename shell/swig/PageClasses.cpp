// Pages, page groups and the cursor over a group's pages in order.
//
// Pages and groups belong to the configuration: handles of them are borrowed. Addresses read from them are
// new copies that the script owns. A cursor is counted: each handle holds one reference of it.

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {
namespace {

using Bstrlib::BString;
using OrderedPages = PageGroup::OrderedPages;

// ---- Page ---------------------------------------------------------------------------------------------

// Scripts attach under a group; the page's own operation takes any node.
ondrel::Component* AttachUnder(Page& page, const BString& name, ondrel::Group& parent) {
    return page.Attach(name, parent);
}
bool DetachFrom(Page& page, const BString& name, ondrel::Group& parent) { return page.Detach(name, parent); }

const swig_lua_method Page_methods[] = {{"Attach", Function<&AttachUnder>},
                                        {"Detach", Function<&DetachFrom>},
                                        {"ComponentExists", Method<&Page::ComponentExists>},
                                        {"GetPath", Method<&Page::GetPath>},
                                        {"GetTitle", Method<&Page::GetTitle>},
                                        {"GetVisibility", Method<&Page::GetVisibility>},
                                        {nullptr, nullptr}};
const swig_lua_attribute Page_attributes[] = {
    {"Path", Method<&Page::GetPath>, nullptr},
    {"Title", Method<&Page::GetTitle>, nullptr},
    {"Visibility", Method<&Page::GetVisibility>, nullptr},
    EventAttribute<&Page::OnVisibilityChanged>("OnVisibilityChanged"),
    {nullptr, nullptr, nullptr}};

// ---- PageGroup ----------------------------------------------------------------------------------------

const swig_lua_method PageGroup_methods[] = {{"GetOrderedPages", Method<&PageGroup::GetOrderedPages>},
                                             {"GetLevel", Method<&PageGroup::GetLevel>},
                                             {"GetPath", Method<&PageGroup::GetPath>},
                                             {nullptr, nullptr}};
const swig_lua_attribute PageGroup_attributes[] = {{"Pages", Method<&PageGroup::GetOrderedPages>, nullptr},
                                                   {"Level", Method<&PageGroup::GetLevel>, nullptr},
                                                   {"Path", Method<&PageGroup::GetPath>, nullptr},
                                                   {nullptr, nullptr, nullptr}};

// ---- the ordered-page cursor --------------------------------------------------------------------------

// Before the first page there is no current page: key and value are nil, not a made-up order number.
int CurrentKey(lua_State* L) {
    const OrderedPages& cursor = tarnwell::swig::detail::ConvertSelf<OrderedPages>(L);
    if (cursor.IsOnEntry()) {
        tarnwell::lua::PushInteger(L, cursor.GetKey());
    } else {
        lua_pushnil(L);
    }
    return 1;
}

const swig_lua_method ILUAMapIteratorIntPage_methods[] = {{"First", Method<&OrderedPages::First>},
                                                          {"Next", Method<&OrderedPages::Next>},
                                                          {"GetKey", tarnwell::lua::Guarded<&CurrentKey>},
                                                          {"GetValue", Method<&OrderedPages::GetValue>},
                                                          {"GetCount", Method<&OrderedPages::GetCount>},
                                                          {nullptr, nullptr}};

}  // namespace

// Pages and groups belong to the configuration: handles never release them.
swig_lua_class Page_class = {"Page",   &TypeSlot<Page>, nullptr,
                             nullptr,  Page_methods,    Page_attributes,
                             kNoBases, kNoBaseNames,    &Page::s_pvSwigType};

swig_lua_class PageGroup_class = {"PageGroup", &TypeSlot<PageGroup>, nullptr,
                                  nullptr,     PageGroup_methods,    PageGroup_attributes,
                                  kNoBases,    kNoBaseNames,         &PageGroup::s_pvSwigType};

// Handles of a cursor hold counted references and release them themselves; nothing deletes a cursor directly.
swig_lua_class ILUAMapIteratorIntPage_class = {"ILUAMapIteratorIntPage",
                                               &TypeSlot<OrderedPages>,
                                               nullptr,
                                               nullptr,
                                               ILUAMapIteratorIntPage_methods,
                                               kNoAttributes,
                                               kNoBases,
                                               kNoBaseNames,
                                               nullptr};

}  // namespace Parvel::script
