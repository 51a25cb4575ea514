// The list views: ListViewBase over item generators and tile layouts (ListView) and over sequential
// generators and layouts (SequentialListView). Movies make the views; scripts give them a generator and a
// layout, scroll them and map points to items. The two view classes add nothing to their bases.

#include "Classes.h"
#include "MemberHandles.h"
#include "NativeTypes.h"

#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/ScriptVisible.h"
#include "tarnwell/swig/Wrap.h"

#include <type_traits>

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;

// The view takes the companion (argument 2, or nil) from its handle: the handle stays usable but no longer
// deletes it. A companion that another view owns is refused with "Invalid argument 2", and its handle keeps
// what it owned.
template <class View, class Companion, bool (View::*Set)(Companion*)>
int SetCompanionBody(lua_State* L) {
    // Restoring `own` is right only for a companion on the heap, which a handle of an object with a life token
    // always holds (a value in a handle's own block would have moved when the view took it).
    static_assert(std::is_base_of_v<tarnwell::ScriptVisible, Companion>, "a companion's handle keeps it on the heap");
    View& view = tarnwell::swig::detail::ConvertSelf<View>(L);
    swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L, 2);
    const int owned = proxy != nullptr ? proxy->own : 0;
    Companion* companion = tarnwell::swig::detail::ConvertObject<Companion>(L, 2, SWIG_POINTER_DISOWN);
    if (!(view.*Set)(companion)) {
        proxy->own = owned;
        RaiseArgumentError(L, 2);
    }
    return 0;
}

// The companion's own script object (a handle of its most derived class, not owned), or nil.
template <class View, tarnwell::SwigScriptObject (View::*Get)()>
int GetCompanionBody(lua_State* L) {
    (tarnwell::swig::detail::ConvertSelf<View>(L).*Get)().Push(L);
    return 1;
}

template <class Generator, class Layout>
struct ViewTables {
    using View = ListViewBase<Generator, Layout>;

    static constexpr lua_CFunction kSetGenerator =
        tarnwell::lua::Guarded<&SetCompanionBody<View, Generator, &View::SetGenerator>>;
    static constexpr lua_CFunction kSetLayout = tarnwell::lua::Guarded<&SetCompanionBody<View, Layout, &View::SetLayout>>;
    static constexpr lua_CFunction kGetGenerator = tarnwell::lua::Guarded<&GetCompanionBody<View, &View::GetGenerator>>;
    static constexpr lua_CFunction kGetLayout = tarnwell::lua::Guarded<&GetCompanionBody<View, &View::GetLayout>>;

    static inline const swig_lua_method methods[] = {
        {"SetGenerator", kSetGenerator},
        {"GetGenerator", kGetGenerator},
        {"HasGenerator", Method<&View::HasGenerator>},
        {"SetLayout", kSetLayout},
        {"GetLayout", kGetLayout},
        {"HasLayout", Method<&View::HasLayout>},
        {"HasComponent", Method<&View::HasComponent>},
        {"GetComponentLibraryName", Method<&View::GetComponentLibraryName>},
        {"GetComponentLibraryID", Method<&View::GetComponentLibraryID>},
        {"ApplyScrollDelta", Method<&View::ApplyScrollDelta>},
        {"ApplyMomentum", Method<&View::ApplyMomentum>},
        {"GetMomentum", Method<&View::GetMomentum>},
        {"ClearMomentum", Method<&View::ClearMomentum>},
        {"EnableMomentum", Method<&View::EnableMomentum>},
        {"DisableMomentum", Method<&View::DisableMomentum>},
        {"IsScrolling", Method<&View::IsScrolling>},
        {"FocusItems", Method<&View::FocusItems>},
        {"ForceLayout", Method<&View::ForceLayout>},
        {"JumpToIndex", Method<&View::JumpToIndex>},
        {"JumpToFirstVisible", Method<&View::JumpToFirstVisible>},
        {"GetIndexAtPoint", Method<&View::GetIndexAtPoint>},
        {"GetIndexAtMousePoint", Method<&View::GetIndexAtMousePoint>},
        {"GetVerticalScrollOffset", Method<&View::GetVerticalScrollOffset>},
        {"SetVerticalScrollOffset", Method<&View::SetVerticalScrollOffset>},
        {"GetHorizontalScrollOffset", Method<&View::GetHorizontalScrollOffset>},
        {"SetHorizontalScrollOffset", Method<&View::SetHorizontalScrollOffset>},
        {"GetAllowScrollToEnd", Method<&View::GetAllowScrollToEnd>},
        {"SetAllowScrollToEnd", Method<&View::SetAllowScrollToEnd>},
        {nullptr, nullptr}};
    static inline const swig_lua_attribute attributes[] = {
        PropertyAttribute<&View::GetViewportProperty>("Viewport"),
        {"VerticalScroll", Method<&View::GetVerticalScrollOffset>, Method<&View::SetVerticalScrollOffset>},
        {"HorizontalScroll", Method<&View::GetHorizontalScrollOffset>, Method<&View::SetHorizontalScrollOffset>},
        {"AllowScrollToEnd", Method<&View::GetAllowScrollToEnd>, Method<&View::SetAllowScrollToEnd>},
        {"ComponentLibraryName", Method<&View::GetComponentLibraryName>, nullptr},
        {"ComponentLibraryID", Method<&View::GetComponentLibraryID>, nullptr},
        {nullptr, nullptr, nullptr}};
    static inline swig_lua_class* bases[] = {nullptr, nullptr, nullptr};
};
const char* kViewBaseNames[] = {"ondrel::Node *", "ondrel::IItemHost *", nullptr};

using ItemViewTables = ViewTables<IItemGenerator, IListLayout>;
using SequentialViewTables = ViewTables<ISequentialItemGenerator, ISequentialListLayout>;

swig_lua_class* ListView_bases[] = {nullptr, nullptr};
const char* ListView_base_names[] = {"ondrel::ListViewBase< ondrel::IItemGenerator,ondrel::IListLayout > *", nullptr};
swig_lua_class* SequentialListView_bases[] = {nullptr, nullptr};
const char* SequentialListView_base_names[] = {
    "ondrel::ListViewBase< ondrel::ISequentialItemGenerator,ondrel::ISequentialListLayout > *", nullptr};

}  // namespace

// Views belong to their movie's tree: a handle never releases one.
swig_lua_class ListViewBase_IItemGenerator_IListLayout_class = {
    "ListViewBase_IItemGenerator_IListLayout",
    &TypeSlot<ItemViewTables::View>,
    nullptr,
    nullptr,
    ItemViewTables::methods,
    ItemViewTables::attributes,
    ItemViewTables::bases,
    kViewBaseNames,
    nullptr};
swig_lua_class ListViewBase_ISequentialItemGenerator_ISequentialListLayout_class = {
    "ListViewBase_ISequentialItemGenerator_ISequentialListLayout",
    &TypeSlot<SequentialViewTables::View>,
    nullptr,
    nullptr,
    SequentialViewTables::methods,
    SequentialViewTables::attributes,
    SequentialViewTables::bases,
    kViewBaseNames,
    nullptr};
swig_lua_class ListView_class = {"ListView",        &TypeSlot<ListView>, nullptr, nullptr, kNoMethods, kNoAttributes,
                                 ListView_bases,    ListView_base_names, &ListView::s_pvSwigType};
swig_lua_class SequentialListView_class = {"SequentialListView",
                                           &TypeSlot<SequentialListView>,
                                           nullptr,
                                           nullptr,
                                           kNoMethods,
                                           kNoAttributes,
                                           SequentialListView_bases,
                                           SequentialListView_base_names,
                                           &SequentialListView::s_pvSwigType};

}  // namespace ondrel::script
