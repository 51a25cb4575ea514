// The layouts: the interfaces ILayout, IListLayout and ISequentialListLayout, and the layouts that scripts
// make: SequentialLayout, TileLayout and PathLayout. A script-made layout belongs to its handle until a list
// view takes it (SetLayout); the view deletes it when it is replaced, and the handle then raises.

#include "Classes.h"
#include "ListMembers.h"
#include "NativeTypes.h"

#include "tarnwell/swig/Wrap.h"

#include <cstdint>

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;

// ---- ILayout ------------------------------------------------------------------------------------------

using JumpTo = void (ILayout::*)(std::int32_t);
using JumpToAligned = void (ILayout::*)(std::int32_t, std::int32_t, std::int32_t);
// Overloaded takes this name as a template argument, and a string literal cannot be one, so the
// text needs an array of its own with a fixed address.
constexpr char kJumpToIndex[] = "ILayout_JumpToIndex";

// Form counts include the object itself: `layout:JumpToIndex(5)` arrives with two arguments and
// takes the first form, `layout:JumpToIndex(5, 0, 0)` arrives with four and takes the second, and
// a call with three fits neither. The casts are needed because the member name alone stands for
// both C++ overloads. The null row ends the table, so new methods go above it.
const swig_lua_method ILayout_methods[] = {
    {"GetAllowScrollToEnd", Method<&ILayout::GetAllowScrollToEnd>},
    {"SetAllowScrollToEnd", Method<&ILayout::SetAllowScrollToEnd>},
    {"ResetScrolling", Method<&ILayout::ResetScrolling>},
    {"SupportsRelativeScrolling", Method<&ILayout::SupportsRelativeScrolling>},
    {"ApplyScrollDelta", Method<&ILayout::ApplyScrollDelta>},
    {"SupportsAbsoluteScrolling", Method<&ILayout::SupportsAbsoluteScrolling>},
    {"GetScrollOffset", Method<&ILayout::GetScrollOffset>},
    {"SetScrollOffset", Method<&ILayout::SetScrollOffset>},
    {"SupportsMomentum", Method<&ILayout::SupportsMomentum>},
    {"ApplyMomentum", Method<&ILayout::ApplyMomentum>},
    {"EnableMomentum", Method<&ILayout::EnableMomentum>},
    {"DisableMomentum", Method<&ILayout::DisableMomentum>},
    {"IsScrolling", Method<&ILayout::IsScrolling>},
    {"JumpToIndex", Overloaded<kJumpToIndex, Form<2, Method<static_cast<JumpTo>(&ILayout::JumpToIndex)>>,
                               Form<4, Method<static_cast<JumpToAligned>(&ILayout::JumpToIndex)>>>},
    {"JumpToFirstVisible", Method<&ILayout::JumpToFirstVisible>},
    {"GetDisableVirtualization", Method<&ILayout::GetDisableVirtualization>},
    {"SetDisableVirtualization", Method<&ILayout::SetDisableVirtualization>},
    {nullptr, nullptr}};
// Each row is a name, a getter and a setter. This one reuses the wrappers of the method pair, so
// `layout.DisableVirtualization = true` and `layout:SetDisableVirtualization(true)` do the same.
const swig_lua_attribute ILayout_attributes[] = {
    {"DisableVirtualization", Method<&ILayout::GetDisableVirtualization>, Method<&ILayout::SetDisableVirtualization>},
    {nullptr, nullptr, nullptr}};
// The root of the layout hierarchy: both base lists hold nothing but their terminator.
swig_lua_class* ILayout_bases[] = {nullptr};
const char* ILayout_base_names[] = {nullptr};

// Only what this interface adds. Scrolling, momentum and JumpToIndex are found in ILayout through
// the base list below.
const swig_lua_method IListLayout_methods[] = {{"IsInitialized", Method<&IListLayout::IsInitialized>},
                                               {"Initialize", Method<&IListLayout::Initialize>},
                                               {"Finalize", Method<&IListLayout::Finalize>},
                                               {"GetIndexAtPoint", Method<&IListLayout::GetIndexAtPoint>},
                                               {nullptr, nullptr}};
// One slot for each name in the list below, plus the terminator. The slot starts null, and SWIG's
// Lua runtime fills it when it resolves the name, which is why the array is not const. A second
// base would need another slot here as well as another name.
swig_lua_class* IListLayout_bases[] = {nullptr, nullptr};
// The base is matched by text, so the string has to be spelled exactly like the registered pointer
// type, namespace, space and asterisk included. The compiler does not check it; with a misspelling
// the slot above would stay null and the inherited members would not be found.
const char* IListLayout_base_names[] = {"ondrel::ILayout *", nullptr};

// A sibling of IListLayout, not derived from it in these tables: both name ILayout as their base.
// The hit test has a different name here, so a script that handles both kinds of layout has to
// call GetRealizedIndexAtPoint on a sequential layout and GetIndexAtPoint on a tile layout.
const swig_lua_method ISequentialListLayout_methods[] = {
    {"IsInitialized", Method<&ISequentialListLayout::IsInitialized>},
    {"Initialize", Method<&ISequentialListLayout::Initialize>},
    {"Finalize", Method<&ISequentialListLayout::Finalize>},
    {"GetRealizedIndexAtPoint", Method<&ISequentialListLayout::GetRealizedIndexAtPoint>},
    {nullptr, nullptr}};
// The same arrangement as for IListLayout: an empty slot for ILayout, then the terminator.
swig_lua_class* ISequentialListLayout_bases[] = {nullptr, nullptr};
const char* ISequentialListLayout_base_names[] = {"ondrel::ILayout *", nullptr};

// ---- SequentialLayout ---------------------------------------------------------------------------------

constexpr char kSequentialItemSize[] = "SequentialLayout_SetItemSize";
constexpr char kSequentialHeaderSize[] = "SequentialLayout_SetHeaderSize";
// Kept as constants because the method table and the attribute table both use them:
// `layout:GetItemSize()` and `layout.ItemSize` run the same wrapper and cannot drift apart.
constexpr lua_CFunction kSequentialGetItemSize = Function<&VectorCopy<&SequentialLayout::GetItemSize>::Of>;
constexpr lua_CFunction kSequentialGetHeaderSize = Function<&VectorCopy<&SequentialLayout::GetHeaderSize>::Of>;

// The two size setters accept either three numbers or one vector. `layout:SetItemSize(100, 40, 0)`
// has four arguments with the object and goes through VectorFromNumbers;
// `layout:SetItemSize(size)` has two and calls the member directly. Two numbers make three
// arguments, which no form accepts.
const swig_lua_method SequentialLayout_methods[] = {
    {"GetItemSize", kSequentialGetItemSize},
    {"SetItemSize",
     Overloaded<kSequentialItemSize, Form<4, Function<&VectorFromNumbers<&SequentialLayout::SetItemSize>::Call>>,
                Form<2, Method<&SequentialLayout::SetItemSize>>>},
    {"GetHeaderSize", kSequentialGetHeaderSize},
    {"SetHeaderSize",
     Overloaded<kSequentialHeaderSize, Form<4, Function<&VectorFromNumbers<&SequentialLayout::SetHeaderSize>::Call>>,
                Form<2, Method<&SequentialLayout::SetHeaderSize>>>},
    {"GetBringSelectedIntoView", Method<&SequentialLayout::GetBringSelectedIntoView>},
    {"SetBringSelectedIntoView", Method<&SequentialLayout::SetBringSelectedIntoView>},
    {"GetDisableScrollClamping", Method<&SequentialLayout::GetDisableScrollClamping>},
    {"SetDisableScrollClamping", Method<&SequentialLayout::SetDisableScrollClamping>},
    {"GetDragValue", Method<&SequentialLayout::GetDragValue>},
    {"SetDragValue", Method<&SequentialLayout::SetDragValue>},
    {"GetElasticity", Method<&SequentialLayout::GetElasticity>},
    {"SetElasticity", Method<&SequentialLayout::SetElasticity>},
    {"GetMaxElasticity", Method<&SequentialLayout::GetMaxElasticity>},
    {"SetMaxElasticity", Method<&SequentialLayout::SetMaxElasticity>},
    {"GetDampenFactor", Method<&SequentialLayout::GetDampenFactor>},
    {"SetDampenFactor", Method<&SequentialLayout::SetDampenFactor>},
    {"GetDampenDistance", Method<&SequentialLayout::GetDampenDistance>},
    {"SetDampenDistance", Method<&SequentialLayout::SetDampenDistance>},
    {nullptr, nullptr}};
// An assignment carries exactly one value, so ItemSize and HeaderSize bind the vector setter
// directly and need no Overloaded: the form with three numbers exists only as a method call. Every
// setting in this table can be both read and written.
const swig_lua_attribute SequentialLayout_attributes[] = {
    {"ItemSize", kSequentialGetItemSize, Method<&SequentialLayout::SetItemSize>},
    {"HeaderSize", kSequentialGetHeaderSize, Method<&SequentialLayout::SetHeaderSize>},
    {"BringSelectedIntoView", Method<&SequentialLayout::GetBringSelectedIntoView>,
     Method<&SequentialLayout::SetBringSelectedIntoView>},
    {"DisableScrollClamping", Method<&SequentialLayout::GetDisableScrollClamping>,
     Method<&SequentialLayout::SetDisableScrollClamping>},
    {"DragValue", Method<&SequentialLayout::GetDragValue>, Method<&SequentialLayout::SetDragValue>},
    {"Elasticity", Method<&SequentialLayout::GetElasticity>, Method<&SequentialLayout::SetElasticity>},
    {"MaxElasticity", Method<&SequentialLayout::GetMaxElasticity>, Method<&SequentialLayout::SetMaxElasticity>},
    {"DampenFactor", Method<&SequentialLayout::GetDampenFactor>, Method<&SequentialLayout::SetDampenFactor>},
    {"DampenDistance", Method<&SequentialLayout::GetDampenDistance>, Method<&SequentialLayout::SetDampenDistance>},
    {nullptr, nullptr, nullptr}};
// The chain runs from here to ISequentialListLayout and on to ILayout, so JumpToIndex on a
// sequential layout is found two steps up.
swig_lua_class* SequentialLayout_bases[] = {nullptr, nullptr};
const char* SequentialLayout_base_names[] = {"ondrel::ISequentialListLayout *", nullptr};

// ---- TileLayout ---------------------------------------------------------------------------------------

// The view hosts the selection node of a bound layout and deletes it with itself: once hosted, the node is
// no longer the script's, so a collected owned handle leaves it alone. An unbound layout only stores the node
// (nothing would delete it), and a refused node stays where it is: both keep their handle's ownership.
int SetSelectionNodeBody(lua_State* L) {
    TileLayout& layout = tarnwell::swig::detail::ConvertSelf<TileLayout>(L);
    // Flag 0 converts without touching ownership. Whether the handle has to give the node up is
    // known only after the layout has answered, so that is decided below.
    Node* node = tarnwell::swig::detail::ConvertObject<Node>(L, 2, 0);
    // This comes before any change of ownership: if the call fails, the handle still owns the node
    // and nothing is leaked.
    layout.SetSelectionNode(node);
    // All three tests must hold before the handle lets go. A null node has no ownership to pass
    // on; a getter that returns some other node means this one was refused; a layout that is not
    // initialized has no view to delete the node. For example, a node set on a freshly
    // constructed, unbound layout passes the first two tests at most and stays with its handle.
    if (node != nullptr && layout.GetSelectionNode() == node && layout.IsInitialized()) {
        void* disowned = nullptr;
        // Converts the same argument a second time purely for the flag, which clears the ownership
        // mark in the handle. The pointer it writes is not needed, as `node` already holds it, and
        // the result can be ignored because this argument has just been converted to the same
        // type.
        SWIG_Lua_ConvertPtr(L, 2, &disowned, TypeSlot<Node>, SWIG_POINTER_DISOWN);
    }
    // A setter leaves no results on the Lua stack.
    return 0;
}
// Shared by the method and the attribute. SWIG's Lua runtime calls an attribute setter with the
// object and the new value, so the node is argument 2 either way, and `layout.SelectionNode =
// node` hands over ownership just as the method call does.
constexpr lua_CFunction kTileSetSelectionNode = tarnwell::lua::Guarded<&SetSelectionNodeBody>;

constexpr char kTileItemSize[] = "TileLayout_SetItemSize";
constexpr lua_CFunction kTileGetItemSize = Function<&VectorCopy<&TileLayout::GetItemSize>::Of>;

// SetSelectionNode has to stay on its hand-written wrapper. A plain Method binding would leave the
// handle as owner, and a node hosted by a view would then be deleted twice, once by the view and
// once when the handle is collected.
const swig_lua_method TileLayout_methods[] = {
    {"GetItemSize", kTileGetItemSize},
    {"SetItemSize", Overloaded<kTileItemSize, Form<4, Function<&VectorFromNumbers<&TileLayout::SetItemSize>::Call>>,
                               Form<2, Method<&TileLayout::SetItemSize>>>},
    {"GetSelectionNode", Method<&TileLayout::GetSelectionNode>},
    {"SetSelectionNode", kTileSetSelectionNode},
    {"GetRenderSelectionFirst", Method<&TileLayout::GetRenderSelectionFirst>},
    {"SetRenderSelectionFirst", Method<&TileLayout::SetRenderSelectionFirst>},
    {"GetScrollBehavior", Method<&TileLayout::GetScrollBehavior>},
    {"SetScrollBehavior", Method<&TileLayout::SetScrollBehavior>},
    {"GetBringSelectedIntoView", Method<&TileLayout::GetBringSelectedIntoView>},
    {"SetBringSelectedIntoView", Method<&TileLayout::SetBringSelectedIntoView>},
    {"GetDisableScrollClamping", Method<&TileLayout::GetDisableScrollClamping>},
    {"SetDisableScrollClamping", Method<&TileLayout::SetDisableScrollClamping>},
    {"GetDragValue", Method<&TileLayout::GetDragValue>},
    {"SetDragValue", Method<&TileLayout::SetDragValue>},
    {"GetElasticity", Method<&TileLayout::GetElasticity>},
    {"SetElasticity", Method<&TileLayout::SetElasticity>},
    {"GetMaxElasticity", Method<&TileLayout::GetMaxElasticity>},
    {"SetMaxElasticity", Method<&TileLayout::SetMaxElasticity>},
    {"GetDampenFactor", Method<&TileLayout::GetDampenFactor>},
    {"SetDampenFactor", Method<&TileLayout::SetDampenFactor>},
    {"GetDampenDistance", Method<&TileLayout::GetDampenDistance>},
    {"SetDampenDistance", Method<&TileLayout::SetDampenDistance>},
    {nullptr, nullptr}};
// The settings pair the same getters and setters as the methods above. The last three rows are
// events held in fields of the layout: FieldEventAttribute builds the whole row from the member
// and its script name, and the two are written separately, so a renamed member needs its string
// changed by hand.
const swig_lua_attribute TileLayout_attributes[] = {
    {"ItemSize", kTileGetItemSize, Method<&TileLayout::SetItemSize>},
    {"SelectionNode", Method<&TileLayout::GetSelectionNode>, kTileSetSelectionNode},
    {"RenderSelectionFirst", Method<&TileLayout::GetRenderSelectionFirst>,
     Method<&TileLayout::SetRenderSelectionFirst>},
    {"ScrollBehavior", Method<&TileLayout::GetScrollBehavior>, Method<&TileLayout::SetScrollBehavior>},
    {"BringSelectedIntoView", Method<&TileLayout::GetBringSelectedIntoView>,
     Method<&TileLayout::SetBringSelectedIntoView>},
    {"DisableScrollClamping", Method<&TileLayout::GetDisableScrollClamping>,
     Method<&TileLayout::SetDisableScrollClamping>},
    {"DragValue", Method<&TileLayout::GetDragValue>, Method<&TileLayout::SetDragValue>},
    {"Elasticity", Method<&TileLayout::GetElasticity>, Method<&TileLayout::SetElasticity>},
    {"MaxElasticity", Method<&TileLayout::GetMaxElasticity>, Method<&TileLayout::SetMaxElasticity>},
    {"DampenFactor", Method<&TileLayout::GetDampenFactor>, Method<&TileLayout::SetDampenFactor>},
    {"DampenDistance", Method<&TileLayout::GetDampenDistance>, Method<&TileLayout::SetDampenDistance>},
    FieldEventAttribute<&TileLayout::ExtendShowSelector>("ExtendShowSelector"),
    FieldEventAttribute<&TileLayout::ExtendHideSelector>("ExtendHideSelector"),
    FieldEventAttribute<&TileLayout::onMomentumFinish>("onMomentumFinish"),
    {nullptr, nullptr, nullptr}};
// Resolves to IListLayout and from there to ILayout, which is how a tile layout gets
// GetIndexAtPoint and DisableVirtualization.
swig_lua_class* TileLayout_bases[] = {nullptr, nullptr};
const char* TileLayout_base_names[] = {"ondrel::IListLayout *", nullptr};

// ---- PathLayout ---------------------------------------------------------------------------------------

// A flag or factor of the path layout: a plain field access (no re-arrangement), nothing on a nil object.
template <auto Get, auto Set>
constexpr swig_lua_attribute PathField(const char* name) {
    // Only the setter is wrapped, so writing through a nil object is ignored while reading goes
    // straight to the getter's own checks. The row keeps the `name` pointer itself, not a copy of
    // the text, so callers must pass a string that outlives the table, such as a literal.
    return {name, Method<Get>, IgnoringNilSelf<Method<Set>>};
}

// The path settings have no Get and Set methods for scripts, unlike those of the tile layout; they
// can be reached only as attributes.
const swig_lua_method PathLayout_methods[] = {{"NotifyPathChanged", Method<&PathLayout::NotifyPathChanged>},
                                              {nullptr, nullptr}};
// Position, opacity, scale and rotation each have three rows: whether the path is used, whether it
// is smoothed, and the smoothing factor. That makes twelve fields, followed by the events. Another
// such quantity would need a row in each group, and its event.
const swig_lua_attribute PathLayout_attributes[] = {
    PathField<&PathLayout::GetUsePositionPath, &PathLayout::SetUsePositionPath>("UsePositionPath"),
    PathField<&PathLayout::GetUseOpacityPath, &PathLayout::SetUseOpacityPath>("UseOpacityPath"),
    PathField<&PathLayout::GetUseScalePath, &PathLayout::SetUseScalePath>("UseScalePath"),
    PathField<&PathLayout::GetUseRotationPath, &PathLayout::SetUseRotationPath>("UseRotationPath"),
    PathField<&PathLayout::GetSmoothPosition, &PathLayout::SetSmoothPosition>("SmoothPosition"),
    PathField<&PathLayout::GetSmoothOpacity, &PathLayout::SetSmoothOpacity>("SmoothOpacity"),
    PathField<&PathLayout::GetSmoothScale, &PathLayout::SetSmoothScale>("SmoothScale"),
    PathField<&PathLayout::GetSmoothRotation, &PathLayout::SetSmoothRotation>("SmoothRotation"),
    PathField<&PathLayout::GetPositionSmoothFactor, &PathLayout::SetPositionSmoothFactor>("PositionSmoothFactor"),
    PathField<&PathLayout::GetOpacitySmoothFactor, &PathLayout::SetOpacitySmoothFactor>("OpacitySmoothFactor"),
    PathField<&PathLayout::GetScaleSmoothFactor, &PathLayout::SetScaleSmoothFactor>("ScaleSmoothFactor"),
    PathField<&PathLayout::GetRotationSmoothFactor, &PathLayout::SetRotationSmoothFactor>("RotationSmoothFactor"),
    FieldEventAttribute<&PathLayout::ExtendGetRealizedViewport>("ExtendGetRealizedViewport"),
    FieldEventAttribute<&PathLayout::ExtendGetPositionAtPoint>("ExtendGetPositionAtPoint"),
    FieldEventAttribute<&PathLayout::ExtendGetOpacityAtPoint>("ExtendGetOpacityAtPoint"),
    FieldEventAttribute<&PathLayout::ExtendGetScaleAtPoint>("ExtendGetScaleAtPoint"),
    FieldEventAttribute<&PathLayout::ExtendGetRotationAtPoint>("ExtendGetRotationAtPoint"),
    FieldEventAttribute<&PathLayout::OnItemArranged>("OnItemArranged"),
    {nullptr, nullptr, nullptr}};
// The longest chain here: TileLayout, IListLayout, ILayout. SelectionNode on a path layout
// therefore runs the tile layout's setter, with the same ownership rule.
swig_lua_class* PathLayout_bases[] = {nullptr, nullptr};
const char* PathLayout_base_names[] = {"ondrel::TileLayout *", nullptr};

}  // namespace

// Interfaces: their handles never release a layout.
swig_lua_class ILayout_class = {"ILayout",     &TypeSlot<ILayout>, nullptr, nullptr, ILayout_methods, ILayout_attributes,
                                ILayout_bases, ILayout_base_names, nullptr};
// With no constructor, scripts cannot create an object of this type; they can only receive one. It
// adds no attributes of its own, hence the shared empty table, but still inherits those of
// ILayout.
swig_lua_class IListLayout_class = {"IListLayout",     &TypeSlot<IListLayout>, nullptr,
                                    nullptr,           IListLayout_methods,    kNoAttributes,
                                    IListLayout_bases, IListLayout_base_names, nullptr};
swig_lua_class ISequentialListLayout_class = {"ISequentialListLayout",
                                              &TypeSlot<ISequentialListLayout>,
                                              nullptr,
                                              nullptr,
                                              ISequentialListLayout_methods,
                                              kNoAttributes,
                                              ISequentialListLayout_bases,
                                              ISequentialListLayout_base_names,
                                              nullptr};

// The fields are positional, so their order must follow swig_lua_class. A handle made by the
// constructor owns its layout, and the destructor entry is what collecting such a handle runs. The
// last field is the address of the static member, not its value, so it does not depend on when
// that member is initialized.
swig_lua_class SequentialLayout_class = {"SequentialLayout",
                                         &TypeSlot<SequentialLayout>,
                                         Constructor<SequentialLayout>,
                                         Destructor<SequentialLayout>,
                                         SequentialLayout_methods,
                                         SequentialLayout_attributes,
                                         SequentialLayout_bases,
                                         SequentialLayout_base_names,
                                         &SequentialLayout::s_pvSwigType};
swig_lua_class TileLayout_class = {"TileLayout",
                                   &TypeSlot<TileLayout>,
                                   Constructor<TileLayout>,
                                   Destructor<TileLayout>,
                                   TileLayout_methods,
                                   TileLayout_attributes,
                                   TileLayout_bases,
                                   TileLayout_base_names,
                                   &TileLayout::s_pvSwigType};
// Needs its own constructor and destructor entries although it derives from TileLayout: they are
// instantiated for the concrete type, so a script creates and releases a whole PathLayout.
swig_lua_class PathLayout_class = {"PathLayout",
                                   &TypeSlot<PathLayout>,
                                   Constructor<PathLayout>,
                                   Destructor<PathLayout>,
                                   PathLayout_methods,
                                   PathLayout_attributes,
                                   PathLayout_bases,
                                   PathLayout_base_names,
                                   &PathLayout::s_pvSwigType};

}  // namespace ondrel::script
