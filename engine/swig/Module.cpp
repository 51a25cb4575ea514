// Opening the engine's script module and the host's push of engine objects.

#include "ondrel/ScriptModule.h"

#include "Classes.h"
#include "Constants.h"
#include "Functions.h"
#include "NativeTypes.h"
#include "TypeTable.h"

#include "tarnwell/lua/LuaStateContext.h"

int luaopen_ondrel(lua_State* L) {
    const swig_lua_module module{ondrel::script::TypeTable(), ondrel::script::kFunctions,
                                 ondrel::script::kClasses, ondrel::script::kConstants};
    return SWIG_Lua_OpenModule(L, module);
}

void ondrel::SwigPushListItem(tarnwell::LuaStateContext& context, IListItem* item) {
    // The final 0 means the handle does not own the item, so collecting it in Lua leaves the item
    // alive.
    SwigPushNewObject_ondrel(context.GetState(), item, static_cast<swig_type_info*>(IListItem::s_pvSwigType), 0);
}

swig_lua_userdata* SwigPushNewObject_ondrel(lua_State* L, void* object, swig_type_info* type, int owned) {
    // Without a type no handle can be made; nil still goes on the stack, so a caller finds one
    // value there either way, and the null result says there is no userdata.
    if (type == nullptr) {
        lua_pushnil(L);
        return nullptr;
    }
    return SWIG_Lua_NewPointerObj(L, object, type, owned);
}
