// Mouse: the pointer's events and its last position; Selection: which node holds the input focus.

#include "Classes.h"
#include "NativeTypes.h"

#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;

// ---- Mouse --------------------------------------------------------------------------------------------

template <Mouse::ButtonEvent Mouse::*Event>
tarnwell::detail::ILuaEvent* MouseEventOf(Mouse& mouse) {
    return &(mouse.*Event);
}

const swig_lua_method Mouse_methods[] = {{"GetX", Getter<&Mouse::x>}, {"GetY", Getter<&Mouse::y>}, {nullptr, nullptr}};
const swig_lua_attribute Mouse_attributes[] = {
    {"x", Getter<&Mouse::x>, nullptr},
    {"y", Getter<&Mouse::y>, nullptr},
    {"onDown", Function<&MouseEventOf<&Mouse::onDown>, Dependent>, nullptr},
    {"onUp", Function<&MouseEventOf<&Mouse::onUp>, Dependent>, nullptr},
    {"onDoubleClick", Function<&MouseEventOf<&Mouse::onDoubleClick>, Dependent>, nullptr},
    {"onMove", Function<&MouseEventOf<&Mouse::onMove>, Dependent>, nullptr},
    {nullptr, nullptr, nullptr}};
swig_lua_class* Mouse_bases[] = {nullptr};
const char* Mouse_base_names[] = {nullptr};

// ---- Selection ----------------------------------------------------------------------------------------

// The focus holder as a borrowed Node; a holder that is no node (a clip) as the scene graph object it is,
// never as a node it is not.
int GetFocusBody(lua_State* L) {
    SceneGraphObject* holder = tarnwell::swig::detail::ConvertSelf<Selection>(L).GetFocus();
    if (Node* node = dynamic_cast<Node*>(holder)) {
        SWIG_Lua_NewPointerObj(L, node, TypeSlot<Node>, 0);
    } else {
        SWIG_Lua_NewPointerObj(L, holder, TypeSlot<SceneGraphObject>, 0);
    }
    return 1;
}

// Moves the focus to the node (nil clears it), as code does: without a direction.
bool FocusOn(Selection& selection, Node* node) { return selection.Focus(node); }
tarnwell::detail::ILuaEvent* FocusChangeOf(Selection& selection) { return &selection.GetOnFocusChange(); }

const swig_lua_method Selection_methods[] = {
    {"GetFocus", tarnwell::lua::Guarded<&GetFocusBody>}, {"Focus", Function<&FocusOn>}, {nullptr, nullptr}};
const swig_lua_attribute Selection_attributes[] = {{"onFocusChange", Function<&FocusChangeOf, Dependent>, nullptr},
                                                   {nullptr, nullptr, nullptr}};
swig_lua_class* Selection_bases[] = {nullptr};
const char* Selection_base_names[] = {nullptr};

}  // namespace

// The movie's mouse and selection are globals that scripts never own; script-made ones are the script's,
// and nothing but the script touches them.
swig_lua_class Mouse_class = {"Mouse",           &TypeSlot<Mouse>, Constructor<Mouse>,
                              Destructor<Mouse>, Mouse_methods,    Mouse_attributes,
                              Mouse_bases,       Mouse_base_names, &Mouse::s_pvSwigType};

swig_lua_class Selection_class = {"Selection",           &TypeSlot<Selection>, Constructor<Selection>,
                                  Destructor<Selection>, Selection_methods,    Selection_attributes,
                                  Selection_bases,       Selection_base_names, &Selection::s_pvSwigType};

}  // namespace ondrel::script
