#pragma once
// LuaNamespace: the namespace of a clip's script state. Every named asset in it is also the script global of
// that name: entering a name sets the global to the asset's script object, removing it sets the global to nil.

#include "ondrel/INamespace.h"

#include <string>
#include <unordered_map>

struct lua_State;

namespace ondrel::script {

class LuaNamespace final : public INamespace {
public:
    explicit LuaNamespace(lua_State* state) : state_(state) {}

    bool Add(const Bstrlib::BString& name, Asset* asset) override;
    bool Remove(const Bstrlib::BString& name, Asset* asset) override;
    bool Find(const Bstrlib::BString& name, Asset*& out) override;
    tarnwell::SwigScriptObject FindScriptObject(const Bstrlib::BString& name) override;

    // The state is being closed: keep the names, touch the globals no more.
    void ReleaseState() { state_ = nullptr; }

private:
    void SetGlobal(const std::u16string& name, const tarnwell::SwigScriptObject& value);

    lua_State* state_;
    std::unordered_map<std::u16string, Asset*> entries_;
};

}  // namespace ondrel::script
