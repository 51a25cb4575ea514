// Movie, INamespace, Asset, SceneGraphObject and Behavior: the movie, the name spaces through which
// scripts find objects, and the bases of every object of the scene graph.

#include "Classes.h"
#include "MemberHandles.h"
#include "NativeTypes.h"
#include "OwnedAsset.h"

#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;
using Bstrlib::BString;

// ---- Movie --------------------------------------------------------------------------------------------

const swig_lua_method Movie_methods[] = {{"UpdateReset", Method<&Movie::UpdateReset>}, {nullptr, nullptr}};
// The terminating row alone makes an empty list: a movie offers scripts its one method and no
// attributes.
const swig_lua_attribute Movie_attributes[] = {{nullptr, nullptr, nullptr}};
// Movie names no base, so this array and the name array below hold just their closing null.
swig_lua_class* Movie_bases[] = {nullptr};
const char* Movie_base_names[] = {nullptr};

// ---- INamespace ---------------------------------------------------------------------------------------

// The registered object's own script object, with the type and owned flag it carries; nil when none.
int FindNameBody(lua_State* L) {
    // With a call such as names:FindName("hud"), Lua places the object at position 1 and the text
    // at 2, which is why the name is read from index 2.
    INamespace& names = tarnwell::swig::detail::ConvertSelf<INamespace>(L);
    const BString name = ScriptValue<BString>::Get(L, 2);
    // Push has to leave exactly one value on the Lua stack, nil included, because the function
    // reports one result.
    names.FindScriptObject(name).Push(L);
    return 1;
}

// Scripts say RegisterName and UnregisterName where C++ has Add and Remove. FindName works on the
// raw Lua state and pushes its own result, so it is wrapped by Guarded directly instead of being
// built by Method.
const swig_lua_method INamespace_methods[] = {{"RegisterName", Method<&INamespace::Add>},
                                              {"UnregisterName", Method<&INamespace::Remove>},
                                              {"FindName", tarnwell::lua::Guarded<&FindNameBody>},
                                              {nullptr, nullptr}};
const swig_lua_attribute INamespace_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* INamespace_bases[] = {nullptr};
const char* INamespace_base_names[] = {nullptr};

// ---- Asset --------------------------------------------------------------------------------------------

bool TypeOf(Asset& asset, const BString& name) { return name.data() != nullptr && asset.TypeOf(name.data()); }
// A null type name becomes a default-made BString, so the converting constructor is not handed a
// null pointer.
BString TypeName(Asset& asset) { return asset.GetTypeName() != nullptr ? BString(asset.GetTypeName()) : BString(); }

// The getters that also appear in the attribute table below use the same member functions, so
// asset:GetTag() and asset.Tag read the same value. SetVisible has no row here: scripts change
// visibility through _visible. TypeOf goes through the free function above, which passes the
// script's text on as a char pointer and answers false when the text has no data.
const swig_lua_method Asset_methods[] = {
    {"Attach", Method<&Asset::Attach>},
    {"Detach", Method<&Asset::Detach>},
    {"GetMovie", Method<&Asset::GetMovie>},
    {"GetMovieClip", Method<&Asset::GetMovieClip>},
    {"TypeOf", Function<&TypeOf>},
    {"GetVisible", Method<&Asset::GetVisible>},
    {"GetNamespace", Method<&Asset::GetNamespace>},
    {"GetInFrame", Method<&Asset::GetInFrame>},
    {"SetInFrame", Method<&Asset::SetInFrame>},
    {"GetDuration", Method<&Asset::GetDuration>},
    {"SetDuration", Method<&Asset::SetDuration>},
    {"GetParent", Method<&Asset::GetParent>},
    {"GetMouseX", Method<&Asset::GetMouseX>},
    {"GetMouseY", Method<&Asset::GetMouseY>},
    {"GetInstanceName", Method<&Asset::GetInstanceName>},
    {"GetTag", Method<&Asset::GetTag>},
    {"SetTag", Method<&Asset::SetTag>},
    {nullptr, nullptr}};
// Each row is a name, a getter and a setter; a null setter leaves an attribute that scripts can
// read but not assign, such as _parent. Type uses the free function so that a null name reads as
// an empty text. The four events are members reached through the asset, so Dependent ties their
// handles to the asset's handle.
const swig_lua_attribute Asset_attributes[] = {
    {"Type", Function<&TypeName>, nullptr},
    {"_visible", Method<&Asset::GetVisible>, Method<&Asset::SetVisible>},
    {"Namespace", Method<&Asset::GetNamespace>, nullptr},
    {"InFrame", Method<&Asset::GetInFrame>, Method<&Asset::SetInFrame>},
    {"Duration", Method<&Asset::GetDuration>, Method<&Asset::SetDuration>},
    {"_parent", Method<&Asset::GetParent>, nullptr},
    {"_xmouse", Method<&Asset::GetMouseX>, nullptr},
    {"_ymouse", Method<&Asset::GetMouseY>, nullptr},
    {"InstanceName", Method<&Asset::GetInstanceName>, nullptr},
    {"Tag", Method<&Asset::GetTag>, Method<&Asset::SetTag>},
    {"onLoad", Function<&MemberEvent<&Asset::GetOnLoad_Script>::Of, Dependent>, nullptr},
    {"onUpdate", Function<&MemberEvent<&Asset::GetOnUpdate>::Of, Dependent>, nullptr},
    {"onUnload", Function<&MemberEvent<&Asset::GetOnUnload_Script>::Of, Dependent>, nullptr},
    {"onDetached", Function<&MemberEvent<&Asset::GetOnDetached_Script>::Of, Dependent>, nullptr},
    {nullptr, nullptr, nullptr}};
// Asset is a root: it has no base of its own, and both SceneGraphObject and Behavior below name it
// as theirs.
swig_lua_class* Asset_bases[] = {nullptr};
const char* Asset_base_names[] = {nullptr};

// ---- SceneGraphObject ---------------------------------------------------------------------------------

using FocusWithoutDirection = bool (SceneGraphObject::*)();

// Focus is overloaded, so its address alone would be ambiguous; the cast picks the form without
// arguments, the only one given to scripts here.
const swig_lua_method SceneGraphObject_methods[] = {
    {"Focus", Method<static_cast<FocusWithoutDirection>(&SceneGraphObject::Focus)>},
    {"HasFocus", Method<&SceneGraphObject::HasFocus>},
    {nullptr, nullptr}};
// Both setters are null: a script can work with the event but cannot put another in its place.
const swig_lua_attribute SceneGraphObject_attributes[] = {
    {"onFocusIn", Function<&MemberEvent<&SceneGraphObject::GetOnFocusIn>::Of, Dependent>, nullptr},
    {"onFocusOut", Function<&MemberEvent<&SceneGraphObject::GetOnFocusOut>::Of, Dependent>, nullptr},
    {nullptr, nullptr, nullptr}};
// One empty slot for the base named below, then the closing null; the two arrays must keep the
// same length. In SWIG's Lua runtime such slots are filled from the names at load time, so the
// array cannot be const.
swig_lua_class* SceneGraphObject_bases[] = {nullptr, nullptr};
// The base is given by its type string, namespace, space and star included, so the spelling
// matters.
const char* SceneGraphObject_base_names[] = {"ondrel::Asset *", nullptr};

// ---- Behavior -----------------------------------------------------------------------------------------

const swig_lua_method Behavior_methods[] = {{nullptr, nullptr}};
// Behavior adds no methods or attributes; what a script can use on one comes from its Asset base.
const swig_lua_attribute Behavior_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* Behavior_bases[] = {nullptr, nullptr};
const char* Behavior_base_names[] = {"ondrel::Asset *", nullptr};

}  // namespace

// The movie and its name spaces belong to the engine: their handles never release them.
swig_lua_class Movie_class = {"Movie",     &TypeSlot<Movie>, nullptr,          nullptr, Movie_methods,
                              Movie_attributes, Movie_bases, Movie_base_names, &Movie::s_pvSwigType};

// The last field is null, where the other four records of this file give the address of their
// class's s_pvSwigType.
swig_lua_class INamespace_class = {"INamespace",       &TypeSlot<INamespace>, nullptr,
                                   nullptr,            INamespace_methods,    INamespace_attributes,
                                   INamespace_bases,   INamespace_base_names, nullptr};

// The fields are positional: name, type slot, constructor, release function, methods, attributes,
// base slots, base names and type variable. Constructor and release function go together: scripts
// can make an Asset, so an owning handle also needs a way to give it up.
swig_lua_class Asset_class = {"Asset",
                              &TypeSlot<Asset>,
                              Constructor<Asset>,
                              &ReleaseOwnedAsset<Asset>,
                              Asset_methods,
                              Asset_attributes,
                              Asset_bases,
                              Asset_base_names,
                              &Asset::s_pvSwigType};

// Keep the class the same in every template argument: the function fields have one type for all
// classes, so a release function made for another class would still compile.
swig_lua_class SceneGraphObject_class = {"SceneGraphObject",
                                         &TypeSlot<SceneGraphObject>,
                                         Constructor<SceneGraphObject>,
                                         &ReleaseOwnedAsset<SceneGraphObject>,
                                         SceneGraphObject_methods,
                                         SceneGraphObject_attributes,
                                         SceneGraphObject_bases,
                                         SceneGraphObject_base_names,
                                         &SceneGraphObject::s_pvSwigType};

// Even without members of its own, Behavior needs its own type slot, constructor and release
// function, so that scripts can make one and its type stays distinct from Asset.
swig_lua_class Behavior_class = {"Behavior",
                                 &TypeSlot<Behavior>,
                                 Constructor<Behavior>,
                                 &ReleaseOwnedAsset<Behavior>,
                                 Behavior_methods,
                                 Behavior_attributes,
                                 Behavior_bases,
                                 Behavior_base_names,
                                 &Behavior::s_pvSwigType};

}  // namespace ondrel::script
