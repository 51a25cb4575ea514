// Node and Group: the drawable part of the scene graph, with its transform, focus names, pointer and key
// events; MovieClip and Scene: the timelines that play them.

#include "Classes.h"
#include "MemberHandles.h"
#include "NativeTypes.h"
#include "OwnedAsset.h"

#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;

// ---- Node ---------------------------------------------------------------------------------------------

const swig_lua_method Node_methods[] = {{"GetLuaNodes", Method<&Node::GetLuaNodes>},
                                        {"GetFocusable", Method<&Node::GetFocusable>},
                                        {"SetFocusable", Method<&Node::SetFocusable>},
                                        {"GetFocusUpName", Method<&Node::GetFocusUpName>},
                                        {"SetFocusUpName", Method<&Node::SetFocusUpName>},
                                        {"GetFocusDownName", Method<&Node::GetFocusDownName>},
                                        {"SetFocusDownName", Method<&Node::SetFocusDownName>},
                                        {"GetFocusLeftName", Method<&Node::GetFocusLeftName>},
                                        {"SetFocusLeftName", Method<&Node::SetFocusLeftName>},
                                        {"GetFocusRightName", Method<&Node::GetFocusRightName>},
                                        {"SetFocusRightName", Method<&Node::SetFocusRightName>},
                                        {"PlayAll", Method<&Node::PlayAll>},
                                        {"StopAll", Method<&Node::StopAll>},
                                        {"SetFrameAll", Method<&Node::SetFrameAll>},
                                        {"MoveAssetToEnd", Method<&Node::MoveAssetToEnd>},
                                        {"MoveAssetToBeginning", Method<&Node::MoveAssetToBeginning>},
                                        {nullptr, nullptr}};
// Rows run name, getter, setter, up to the all-null row that ends the table. The five transform
// rows go through MemberProperty: after `a.Position = b.Position` the two nodes still have
// separate properties, because Assign copies the value into a's own member. The focus rows use the
// same wrappers as the Get and Set methods above, so both spellings act alike and must be changed
// together. Nodes and the event rows have a null setter, which makes them read-only; a script
// works on an event through the handle that reading it returns.
const swig_lua_attribute Node_attributes[] = {
    PropertyAttribute<&Node::GetPositionProperty>("Position"),
    PropertyAttribute<&Node::GetRotationProperty>("Rotation"),
    PropertyAttribute<&Node::GetScaleProperty>("Scale"),
    PropertyAttribute<&Node::GetCenterProperty>("Center"),
    PropertyAttribute<&Node::GetOpacityProperty>("Opacity"),
    {"Nodes", Method<&Node::GetLuaNodes>, nullptr},
    {"Focusable", Method<&Node::GetFocusable>, Method<&Node::SetFocusable>},
    {"FocusUpName", Method<&Node::GetFocusUpName>, Method<&Node::SetFocusUpName>},
    {"FocusDownName", Method<&Node::GetFocusDownName>, Method<&Node::SetFocusDownName>},
    {"FocusLeftName", Method<&Node::GetFocusLeftName>, Method<&Node::SetFocusLeftName>},
    {"FocusRightName", Method<&Node::GetFocusRightName>, Method<&Node::SetFocusRightName>},
    EventAttribute<&Node::GetOnMouseDown>("onMouseDown"),
    EventAttribute<&Node::GetOnMouseMove>("onMouseMove"),
    EventAttribute<&Node::GetOnMouseUp>("onMouseUp"),
    EventAttribute<&Node::GetOnPress>("onPress"),
    EventAttribute<&Node::GetOnRelease>("onRelease"),
    EventAttribute<&Node::GetOnReleaseOutside>("onReleaseOutside"),
    EventAttribute<&Node::GetOnRollOver>("onRollOver"),
    EventAttribute<&Node::GetOnRollOut>("onRollOut"),
    EventAttribute<&Node::GetOnKeyDown>("onKeyDown"),
    EventAttribute<&Node::GetOnKeyUp>("onKeyUp"),
    {nullptr, nullptr, nullptr}};
// One slot for each name in the list below plus the closing null. The slots start out null and the
// array is not const, so the base's record can be filled in once it is known. A second base needs
// another slot here as well as another name.
swig_lua_class* Node_bases[] = {nullptr, nullptr};
// The base is given as text, in the registered type's exact spelling including the space and star,
// so the compiler cannot catch a mistake in it.
const char* Node_base_names[] = {"ondrel::SceneGraphObject *", nullptr};

// Group adds no members to Node. The table still needs its null row, since that row is what marks
// the end.
const swig_lua_method Group_methods[] = {{nullptr, nullptr}};
const swig_lua_attribute Group_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* Group_bases[] = {nullptr, nullptr};
// Naming Node as the base is what gives a Group the transform, focus and event members:
// `group.Position` is not in Group's own table and is found in Node's.
const char* Group_base_names[] = {"ondrel::Node *", nullptr};

// ---- MovieClip ----------------------------------------------------------------------------------------

const swig_lua_method MovieClip_methods[] = {{"play", Method<&MovieClip::Play>},
                                             {"stop", Method<&MovieClip::Stop>},
                                             {"RequestUpdate", Method<&MovieClip::RequestUpdate>},
                                             {"GetCurrentFrame", Method<&MovieClip::GetCurrentFrame>},
                                             {"SetCurrentFrame", Method<&MovieClip::SetCurrentFrame>},
                                             {"GetLuaNodes", Method<&MovieClip::GetLuaNodes>},
                                             {"GetPlaying", Method<&MovieClip::GetPlaying>},
                                             {"PlayAll", Method<&MovieClip::PlayAll>},
                                             {"StopAll", Method<&MovieClip::StopAll>},
                                             {"SetFrameAll", Method<&MovieClip::SetFrameAll>},
                                             {nullptr, nullptr}};
// Frame reads and writes through the same pair as GetCurrentFrame and SetCurrentFrame. IsPlaying
// has no setter, so a script changes it by calling the play and stop methods, whose script names
// are lower case, unlike PlayAll and StopAll.
const swig_lua_attribute MovieClip_attributes[] = {
    {"Frame", Method<&MovieClip::GetCurrentFrame>, Method<&MovieClip::SetCurrentFrame>},
    {"Nodes", Method<&MovieClip::GetLuaNodes>, nullptr},
    {"IsPlaying", Method<&MovieClip::GetPlaying>, nullptr},
    {nullptr, nullptr, nullptr}};
swig_lua_class* MovieClip_bases[] = {nullptr, nullptr};
// MovieClip sits beside Node, not under it: both name SceneGraphObject as their base. It therefore
// gets none of Node's rows, such as Position or onPress, and PlayAll, StopAll, SetFrameAll and
// GetLuaNodes are listed again in its own table, bound to MovieClip's functions.
const char* MovieClip_base_names[] = {"ondrel::SceneGraphObject *", nullptr};

const swig_lua_method Scene_methods[] = {{nullptr, nullptr}};
const swig_lua_attribute Scene_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* Scene_bases[] = {nullptr, nullptr};
// The chain is Scene, MovieClip, SceneGraphObject, so `scene.Frame` resolves in MovieClip's table,
// while Node's members stay out of reach.
const char* Scene_base_names[] = {"ondrel::MovieClip *", nullptr};

}  // namespace

// The fields are positional: name, type, constructor, destructor, methods, attributes, bases, base
// names and the published type. The type is passed as the address of its slot, so the slot may be
// filled after this record is initialised. ReleaseOwnedAsset stands where a plain class such as
// Locale has Destructor. The last field points at the class's static type holder, the kind of
// holder that SwigPushListItem reads for IListItem.
swig_lua_class Node_class = {"Node",
                             &TypeSlot<Node>,
                             Constructor<Node>,
                             &ReleaseOwnedAsset<Node>,
                             Node_methods,
                             Node_attributes,
                             Node_bases,
                             Node_base_names,
                             &Node::s_pvSwigType};

// Constructor and release function are instantiated for Group itself, not taken from Node, so a
// Group made by a script is created and released as a Group.
swig_lua_class Group_class = {"Group",
                              &TypeSlot<Group>,
                              Constructor<Group>,
                              &ReleaseOwnedAsset<Group>,
                              Group_methods,
                              Group_attributes,
                              Group_bases,
                              Group_base_names,
                              &Group::s_pvSwigType};

// The list views have null in the constructor and destructor fields because their movie owns them;
// a MovieClip has both, so scripts can make one and an owning handle can release it.
swig_lua_class MovieClip_class = {"MovieClip",
                                  &TypeSlot<MovieClip>,
                                  Constructor<MovieClip>,
                                  &ReleaseOwnedAsset<MovieClip>,
                                  MovieClip_methods,
                                  MovieClip_attributes,
                                  MovieClip_bases,
                                  MovieClip_base_names,
                                  &MovieClip::s_pvSwigType};

// Even without members of its own, Scene needs its own record: the record types its handles and
// carries the link to MovieClip that lets them be used as one.
swig_lua_class Scene_class = {"Scene",
                              &TypeSlot<Scene>,
                              Constructor<Scene>,
                              &ReleaseOwnedAsset<Scene>,
                              Scene_methods,
                              Scene_attributes,
                              Scene_bases,
                              Scene_base_names,
                              &Scene::s_pvSwigType};

}  // namespace ondrel::script
