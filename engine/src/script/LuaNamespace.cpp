/*
 * Keeps a map from names to assets and mirrors its changes into the globals of the script state.
 * Add and Remove update the map first and the global second, while lookups read only the map, so a
 * script that overwrites a global does not change what Find returns. With state_ null the map goes
 * on working alone.
 */
#include "LuaNamespace.h"

#include "ProtectedGlobal.h"

#include "ondrel/Asset.h"
#include "platform/Text.h"

#include <lua.hpp>

namespace ondrel::script {

namespace {

std::u16string EntryKey(const Bstrlib::BString& name) {
    return std::u16string(name.data(), static_cast<std::size_t>(name.length()));
}

}  // namespace

bool LuaNamespace::Add(const Bstrlib::BString& name, Asset* asset) {
    if (name.length() == 0) {
        return false;
    }
    const std::u16string key = EntryKey(name);
    // The first holder of a name keeps it: a duplicate is refused and the global stays untouched.
    // A null asset still occupies its name, with nil as the global.
    if (!entries_.emplace(key, asset).second) {
        return false;
    }
    SetGlobal(key, asset != nullptr ? asset->GetScriptObject() : tarnwell::SwigScriptObject());
    return true;
}

bool LuaNamespace::Remove(const Bstrlib::BString& name, Asset* asset) {
    const std::u16string key = EntryKey(name);
    const auto it = entries_.find(key);
    // The asset must be the one entered. If A holds a name and B was refused it, B's later Remove
    // returns false and leaves A's entry and global alone.
    if (it == entries_.end() || it->second != asset) {
        return false;
    }
    entries_.erase(it);
    SetGlobal(key, tarnwell::SwigScriptObject());
    return true;
}

bool LuaNamespace::Find(const Bstrlib::BString& name, Asset*& out) {
    const auto it = entries_.find(EntryKey(name));
    if (it == entries_.end()) {
        return false;
    }
    out = it->second;
    return true;
}

tarnwell::SwigScriptObject LuaNamespace::FindScriptObject(const Bstrlib::BString& name) {
    Asset* asset = nullptr;
    if (!Find(name, asset) || asset == nullptr) {
        return tarnwell::SwigScriptObject();
    }
    return asset->GetScriptObject();
}

void LuaNamespace::SetGlobal(const std::u16string& name, const tarnwell::SwigScriptObject& value) {
    if (state_ == nullptr) {
        return;
    }
    SetGlobalProtected(state_, platform::Utf16ToUtf8(name).c_str(), value);
}

}  // namespace ondrel::script
