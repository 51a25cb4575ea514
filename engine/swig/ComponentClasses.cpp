// Component, ComponentClip, ComponentListItem and Library: swappable content from a library; the cameras;
// IListItem and IItemHost, through which list views host their items.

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

// ---- Component ----------------------------------------------------------------------------------------

// Play and stop reach the hosted clip; a component without one does nothing.
void PlayHostedClip(Component& component) {
    // The clip is looked up on every call and not remembered, so after the content is swapped the
    // call reaches the clip hosted now.
    if (MovieClip* clip = component.GetComponentClip()) {
        clip->Play();
    }
}
void StopHostedClip(Component& component) {
    // The same lookup and null test as for play, so stopping a component before it has content is
    // harmless.
    if (MovieClip* clip = component.GetComponentClip()) {
        clip->Stop();
    }
}

// The hosted clip's own script object, with its type and owned flag.
int GetComponentClipBody(lua_State* L) {
    // GetComponentClipLUA supplies the script object itself, so nothing is wrapped anew from the
    // MovieClip pointer that GetComponentClip returns.
    tarnwell::swig::detail::ConvertSelf<Component>(L).GetComponentClipLUA().Push(L);
    // One result for Lua, matching the single value pushed above.
    return 1;
}

using ByName = bool (Component::*)(const BString&);
using ByLibraryAndName = bool (Component::*)(const BString&, const BString&);

// A template argument cannot be a string literal, so the name given to Overloaded needs an array
// with static storage.
constexpr char kSetComponentClipCharacter[] = "Component_SetComponentClipCharacter";
// Overloaded chooses by the number of arguments, and the component itself counts as one:
// component:SetComponentClipCharacter("Door") has two and takes the form by name, while a call
// with a library and a name has three. The casts select the matching C++ overload for each form.
// GetComponentClip pushes its own result and so goes through Guarded, not Method.
const swig_lua_method Component_methods[] = {
    {"play", Function<&PlayHostedClip>},
    {"stop", Function<&StopHostedClip>},
    {"GetComponentClip", tarnwell::lua::Guarded<&GetComponentClipBody>},
    {"SetComponentClipCharacter",
     Overloaded<kSetComponentClipCharacter,
                Form<2, Method<static_cast<ByName>(&Component::SetComponentClipCharacter)>>,
                Form<3, Method<static_cast<ByLibraryAndName>(&Component::SetComponentClipCharacter)>>>},
    {nullptr, nullptr}};
// Component has no attributes of its own; scripts use the methods above and whatever Node offers.
const swig_lua_attribute Component_attributes[] = {{nullptr, nullptr, nullptr}};
// One slot for Node and the closing null, in step with the name list below.
swig_lua_class* Component_bases[] = {nullptr, nullptr};
const char* Component_base_names[] = {"ondrel::Node *", nullptr};

// A clip of no character: its type name is "ComponentClip".
ComponentClip* NewComponentClip() { return new ComponentClip(nullptr, false, false); }

// ComponentClip has one base and no tables of its own: its record uses the shared empty lists, so
// its members come from MovieClip.
swig_lua_class* ComponentClip_bases[] = {nullptr, nullptr};
const char* ComponentClip_base_names[] = {"ondrel::MovieClip *", nullptr};
// Two bases need two slots before the closing null; with one slot fewer the array would no longer
// match its names.
swig_lua_class* ComponentListItem_bases[] = {nullptr, nullptr, nullptr};
// Slots and names pair up by position, Component first and IListItem second. Both lead on to Node,
// so the members of Node can be reached along either path.
const char* ComponentListItem_base_names[] = {"ondrel::Component *", "ondrel::IListItem *", nullptr};
// Library stands outside the scene graph classes: it names no base.
swig_lua_class* Library_bases[] = {nullptr};
const char* Library_base_names[] = {nullptr};

// ---- cameras ------------------------------------------------------------------------------------------

const swig_lua_attribute GLESBaseCamera_attributes[] = {
    PropertyAttribute<&GLESBaseCamera::GetViewportProperty>("Viewport"), {nullptr, nullptr, nullptr}};
// Cameras are nodes, so this base brings them the members of Node beside the Viewport attribute
// above.
swig_lua_class* GLESBaseCamera_bases[] = {nullptr, nullptr};
const char* GLESBaseCamera_base_names[] = {"ondrel::Node *", nullptr};

// The orthographic camera adds nothing to its base; Viewport reaches it through GLESBaseCamera.
swig_lua_class* GLESOrthographicCamera_bases[] = {nullptr, nullptr};
const char* GLESOrthographicCamera_base_names[] = {"ondrel::GLESBaseCamera *", nullptr};

// Each row is made by PropertyAttribute from the getter of one property, so a new property needs
// only its getter and its script name here. Viewport is not repeated, since it comes from the
// base.
const swig_lua_attribute GLESPerspectiveCamera_attributes[] = {
    PropertyAttribute<&GLESPerspectiveCamera::GetCameraPositionProperty>("CameraPosition"),
    PropertyAttribute<&GLESPerspectiveCamera::GetLookAtPositionProperty>("LookAtPosition"),
    PropertyAttribute<&GLESPerspectiveCamera::GetUpVectorProperty>("UpVector"),
    PropertyAttribute<&GLESPerspectiveCamera::GetViewAngleProperty>("ViewAngle"),
    {nullptr, nullptr, nullptr}};
// The base is GLESBaseCamera and not Node directly; Node follows from there.
swig_lua_class* GLESPerspectiveCamera_bases[] = {nullptr, nullptr};
const char* GLESPerspectiveCamera_base_names[] = {"ondrel::GLESBaseCamera *", nullptr};

// ---- IListItem and IItemHost --------------------------------------------------------------------------

using ItemEvent = MemberEvent<&IListItem::GetOnSelected>;
using ItemDeselectEvent = MemberEvent<&IListItem::GetOnDeselected>;

// Each event can be had by method or by attribute, and both use the same MemberEvent function.
// Dependent is needed in both places, since the event is a member of the item and its handle must
// not outlast the item's handle.
const swig_lua_method IListItem_methods[] = {{"GetOnSelected", Function<&ItemEvent::Of, Dependent>},
                                             {"GetOnDeselected", Function<&ItemDeselectEvent::Of, Dependent>},
                                             {"GetSelected", Method<&IListItem::GetSelected>},
                                             {nullptr, nullptr}};
// Selected has no setter, so a script can ask whether an item is selected but cannot select it by
// assigning this attribute.
const swig_lua_attribute IListItem_attributes[] = {{"OnSelected", Function<&ItemEvent::Of, Dependent>, nullptr},
                                                   {"OnDeselected", Function<&ItemDeselectEvent::Of, Dependent>, nullptr},
                                                   {"Selected", Method<&IListItem::GetSelected>, nullptr},
                                                   {nullptr, nullptr, nullptr}};
// A slot for Node: an item handle also offers what every node has.
swig_lua_class* IListItem_bases[] = {nullptr, nullptr};
const char* IListItem_base_names[] = {"ondrel::Node *", nullptr};

// These are the calls through which a host takes in an item, lets it go and tells of its viewport
// and object. They bind directly to the members of IItemHost, so a script can use a host without
// knowing which list view it is.
const swig_lua_method IItemHost_methods[] = {{"HostItem", Method<&IItemHost::HostItem>},
                                             {"UnhostItem", Method<&IItemHost::UnhostItem>},
                                             {"GetViewport", Method<&IItemHost::GetViewport>},
                                             {"GetHostObject", Method<&IItemHost::GetHostObject>},
                                             {nullptr, nullptr}};
// IItemHost names no base, so a handle of this type offers only the four methods above.
swig_lua_class* IItemHost_bases[] = {nullptr};
const char* IItemHost_base_names[] = {nullptr};

}  // namespace

// Scripts can make a Component, and an owning handle gives it up through ReleaseOwnedAsset, as for
// the other node classes of this file.
swig_lua_class Component_class = {"Component",
                                  &TypeSlot<Component>,
                                  Constructor<Component>,
                                  &ReleaseOwnedAsset<Component>,
                                  Component_methods,
                                  Component_attributes,
                                  Component_bases,
                                  Component_base_names,
                                  &Component::s_pvSwigType};

// The C++ constructor takes three arguments that scripts do not supply, so NewComponentClip takes
// the place of the Constructor template. The Owned policy marks the new handle as the owner, which
// makes the release function below apply to it.
swig_lua_class ComponentClip_class = {"ComponentClip",
                                      &TypeSlot<ComponentClip>,
                                      Function<&NewComponentClip, Owned>,
                                      &ReleaseOwnedAsset<ComponentClip>,
                                      kNoMethods,
                                      kNoAttributes,
                                      ComponentClip_bases,
                                      ComponentClip_base_names,
                                      &ComponentClip::s_pvSwigType};

// The record has no members of its own: playing and swapping content come from Component, the
// selection state and events from IListItem.
swig_lua_class ComponentListItem_class = {"ComponentListItem",
                                          &TypeSlot<ComponentListItem>,
                                          Constructor<ComponentListItem>,
                                          &ReleaseOwnedAsset<ComponentListItem>,
                                          kNoMethods,
                                          kNoAttributes,
                                          ComponentListItem_bases,
                                          ComponentListItem_base_names,
                                          &ComponentListItem::s_pvSwigType};

// Library uses the plain Destructor where the node classes use ReleaseOwnedAsset: it is not an
// asset, so its handle has only an object to delete.
swig_lua_class Library_class = {"Library",          &TypeSlot<Library>, Constructor<Library>,
                                Destructor<Library>, kNoMethods,         kNoAttributes,
                                Library_bases,      Library_base_names, &Library::s_pvSwigType};

// There is no constructor, but there is a release function: a handle of this base type may still
// own a camera made as one of the derived classes.
swig_lua_class GLESBaseCamera_class = {"GLESBaseCamera",
                                       &TypeSlot<GLESBaseCamera>,
                                       nullptr,
                                       &ReleaseOwnedAsset<GLESBaseCamera>,
                                       kNoMethods,
                                       GLESBaseCamera_attributes,
                                       GLESBaseCamera_bases,
                                       GLESBaseCamera_base_names,
                                       &GLESBaseCamera::s_pvSwigType};

// The attribute list is empty, yet the type needs its own constructor and type slot to be told
// apart from the perspective camera.
swig_lua_class GLESOrthographicCamera_class = {"GLESOrthographicCamera",
                                               &TypeSlot<GLESOrthographicCamera>,
                                               Constructor<GLESOrthographicCamera>,
                                               &ReleaseOwnedAsset<GLESOrthographicCamera>,
                                               kNoMethods,
                                               kNoAttributes,
                                               GLESOrthographicCamera_bases,
                                               GLESOrthographicCamera_base_names,
                                               &GLESOrthographicCamera::s_pvSwigType};

// Four attributes of its own are added to the Viewport of its base; otherwise the record is built
// like that of the orthographic camera.
swig_lua_class GLESPerspectiveCamera_class = {"GLESPerspectiveCamera",
                                              &TypeSlot<GLESPerspectiveCamera>,
                                              Constructor<GLESPerspectiveCamera>,
                                              &ReleaseOwnedAsset<GLESPerspectiveCamera>,
                                              kNoMethods,
                                              GLESPerspectiveCamera_attributes,
                                              GLESPerspectiveCamera_bases,
                                              GLESPerspectiveCamera_base_names,
                                              &GLESPerspectiveCamera::s_pvSwigType};

// An item cannot be made through this interface; scripts make a ComponentListItem instead. Unlike
// IItemHost below, the record does have a release function, since an item handle can be an owner.
swig_lua_class IListItem_class = {"IListItem",
                                  &TypeSlot<IListItem>,
                                  nullptr,
                                  &ReleaseOwnedAsset<IListItem>,
                                  IListItem_methods,
                                  IListItem_attributes,
                                  IListItem_bases,
                                  IListItem_base_names,
                                  &IListItem::s_pvSwigType};

// List views are hosts and belong to the tree: a host handle never releases it.
swig_lua_class IItemHost_class = {"IItemHost",        &TypeSlot<IItemHost>, nullptr,
                                  nullptr,            IItemHost_methods,    kNoAttributes,
                                  IItemHost_bases,    IItemHost_base_names, nullptr};

}  // namespace ondrel::script
