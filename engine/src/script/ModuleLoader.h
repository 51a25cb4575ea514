#pragma once
// `require` through the device's file layer: the loaders of the package library that read files by host
// path (Lua source files, native libraries) are replaced by one that reads source modules with LuaLoadFile.

struct lua_State;

namespace ondrel::script {

// Replaces package.loaders[2..] with the file-layer loader and removes package.loadlib. The package
// library must be open.
void InstallModuleLoader(lua_State* state);

}  // namespace ondrel::script
