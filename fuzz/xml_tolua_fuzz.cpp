// Fuzzes the foundation's XML documents (UTF-16 files behind a byte-order mark): any bytes must load (or give
// an empty node), walk, and convert into a script table without a fault or a leak.

#include "FuzzDevice.h"

#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/URL.h"
#include "tarnwell/XmlDocument.h"
#include "tarnwell/lua/LuaState.h"

#include <lua.hpp>

namespace {

// Reads every name, value and attribute of the tree, siblings by loop and children by recursion (the
// document's nesting is bounded).
void Walk(const tarnwell::XmlNode& first) {
    for (tarnwell::XmlNode node = first; node.IsValid(); node = node.GetNextSibling()) {
        (void)node.GetName();
        (void)node.GetValue();
        for (tarnwell::XmlAttribute attribute = node.FindAttribute(Bstrlib::BString()); attribute.IsValid();
             attribute = attribute.GetNextAttribute()) {
            (void)attribute.GetName();
            (void)attribute.GetValue();
        }
        Walk(node.GetChild());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzDevice device;
    device.Write("input.xml", data, size);
    const tarnwell::XmlNode root = tarnwell::XmlDocument::Create(tarnwell::URL(u"\\input.xml"));
    Walk(root);

    const tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    if (state != nullptr) {
        lua_newtable(state.get());
        const tarnwell::LuaObjectRef table(state.get(), -1);
        lua_pop(state.get(), 1);
        tarnwell::XmlDocument::ToLuaTable(root, table);
    }
    return 0;
}
