#pragma once
// The camera album's script module "camera_album_svc": the camera album service as the script class
// OrvoCameraAlbum, a global of the script state that requires it. The composition root registers the open
// function with the core script module, which preloads it in every script state.

#include <lua.hpp>

// Opens the module into the state's globals (there is no module table); returns 1.
extern "C" int luaopen_camera_album_svc(lua_State* L);
