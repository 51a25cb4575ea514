#pragma once
// Test doubles for the engine's scene: a namespace that keeps names in a map and records every call.
// Header-only: the kit library itself does not link the engine.

#include "Bstrlib/BString.h"
#include "ondrel/Asset.h"
#include "ondrel/INamespace.h"

#include <map>
#include <string>
#include <vector>

namespace testkit {

class NamespaceDouble : public ondrel::INamespace {
public:
    bool Add(const Bstrlib::BString& name, ondrel::Asset* asset) override {
        calls.push_back(u"Add " + Text(name));
        return entries.emplace(name, asset).second;
    }
    bool Remove(const Bstrlib::BString& name, ondrel::Asset* asset) override {
        calls.push_back(u"Remove " + Text(name));
        const auto it = entries.find(name);
        if (it == entries.end() || it->second != asset) {
            return false;
        }
        entries.erase(it);
        return true;
    }
    bool Find(const Bstrlib::BString& name, ondrel::Asset*& out) override {
        const auto it = entries.find(name);
        if (it == entries.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    tarnwell::SwigScriptObject FindScriptObject(const Bstrlib::BString& name) override {
        ondrel::Asset* asset = nullptr;
        return Find(name, asset) ? asset->GetScriptObject() : tarnwell::SwigScriptObject();
    }

    std::map<Bstrlib::BString, ondrel::Asset*> entries;
    std::vector<std::u16string> calls;

private:
    static std::u16string Text(const Bstrlib::BString& name) { return std::u16string(name.data(), name.length()); }
};

}  // namespace testkit
