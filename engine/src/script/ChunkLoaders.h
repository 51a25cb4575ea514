#pragma once
// The base library's chunk loaders as clip states have them: dofile and loadfile read script files through
// the device's file layer (as `require` does), and loadstring and load refuse precompiled chunks.

struct lua_State;

namespace ondrel::script {

// Replaces dofile, loadfile, loadstring and load of the table of globals. The base library must be open.
void InstallChunkLoaders(lua_State* state);

}  // namespace ondrel::script
