// Property change values as scripts receive them: new script-owned copies, typed by the module's records.

#include "NativeTypes.h"

#include "ondrel/PropertyValueScript.h"

namespace ondrel::detail {
namespace {

// Holder is the class the script sees and T the value at hand. They differ only for SizePair,
// which is wrapped in a SizeProperty.
template <class Holder, class T>
void PushCopy(lua_State* state, void* type, const T& value) {
    // Without a type record no handle can be made. Testing before the `new` leaks nothing, and one
    // value is pushed either way.
    if (type == nullptr) {
        lua_pushnil(state);
        return;
    }
    // The final 1 makes the script the owner, so collecting the handle deletes the copy.
    SWIG_Lua_NewPointerObj(state, new Holder(value), static_cast<swig_type_info*>(type), 1);
}

}  // namespace

void PushValueCopy(lua_State* state, const Color& value) { PushCopy<Color>(state, Color::s_pvSwigType, value); }
void PushValueCopy(lua_State* state, const Vector2& value) { PushCopy<Vector2>(state, Vector2::s_pvSwigType, value); }
void PushValueCopy(lua_State* state, const Vector3& value) { PushCopy<Vector3>(state, Vector3::s_pvSwigType, value); }
void PushValueCopy(lua_State* state, const Vector3F& value) {
    PushCopy<Vector3F>(state, Vector3F::s_pvSwigType, value);
}
void PushValueCopy(lua_State* state, const RectF& value) { PushCopy<RectF>(state, RectF::s_pvSwigType, value); }
void PushValueCopy(lua_State* state, const SizePair& value) {
    PushCopy<SizeProperty>(state, SizeProperty::s_pvSwigType, value);
}

}  // namespace ondrel
