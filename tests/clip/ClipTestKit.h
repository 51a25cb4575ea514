#pragma once
// What the clip tests share: a device root for script files and documents, a script type under which the
// engine's objects reach the scripts, properties set the way a document sets them, and script helpers.

#include "kit/TempDeviceRoot.h"
#include "kit/DocumentBuilder.h"
#include "kit/LuaEval.h"
#include "kit/TraceCapture.h"

#include "ondrel/Asset.h"
#include "ondrel/NameHash.h"
#include "ondrel/XmlDeserializer.h"
#include "tarnwell/swig/Runtime.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clip_test {

// A script type without a class: enough for proxies that native code reads back.
inline swig_type_info g_objectType{"_p_clip_test__Object", "clip_test::Object *", nullptr, nullptr, nullptr, 0,
                                   nullptr, nullptr};

// A script source file as the tools write it: FF FE, then UTF-16 little-endian units.
inline std::string Utf16File(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// The native object behind the proxy at the index; null for anything else.
inline void* ObjectAt(lua_State* state, int index) {
    void* object = nullptr;
    return SWIG_Lua_ConvertPtr(state, index, &object, nullptr) == 0 ? object : nullptr;
}

inline void* GlobalObject(lua_State* state, const char* name) {
    lua_getglobal(state, name);
    void* object = ObjectAt(state, -1);
    lua_pop(state, 1);
    return object;
}

using testkit::Eval;

class ClipTest : public TempDeviceRoot {
protected:
    // Sets text properties of the asset the way a document does.
    void SetText(ondrel::Asset& asset, const std::u16string& property, const std::u16string& value) {
        testkit::DocumentBuilder builder;
        builder.Node(u"Object").Property(property).String(u"Value", value);
        Load(asset, builder);
    }
    void SetInt(ondrel::Asset& asset, const std::u16string& property, std::int32_t value) {
        testkit::DocumentBuilder builder;
        builder.Node(u"Object").Property(property).Int(u"Value", value);
        Load(asset, builder);
    }

private:
    void Load(ondrel::Asset& asset, const testkit::DocumentBuilder& builder) {
        const std::string number = std::to_string(++documents_);
        const std::u16string path = u"\\properties" + std::u16string(number.begin(), number.end()) + u".odv";
        ASSERT_TRUE(builder.WriteXml(path));
        ondrel::XmlDeserializerDocument document;
        ASSERT_TRUE(document.Open(path.c_str()));
        ondrel::DeserializerNodePtr node;
        ASSERT_TRUE(document.GetNode(ondrel::NameHash(u"Object"), node));
        ASSERT_TRUE(asset.GetPropertyList()->Load(*node));
    }

    int documents_ = 0;
};

}  // namespace clip_test
