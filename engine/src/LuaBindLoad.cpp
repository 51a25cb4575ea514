// Loading script files: UTF-16 source read once per process through the file layer, compiled as UTF-8.

#include "ondrel/Debug.h"
#include "ondrel/LuaBind.h"
#include "platform/Text.h"
#include "tarnwell/FileStream.h"
#include "tarnwell/lua/Convert.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ondrel {

namespace {

using Bytes = std::vector<std::uint8_t>;

// What a compiled script begins with: ESC "Lua" in 16-bit units.
constexpr std::uint8_t kCompiledSignature[] = {0x1B, 0x00, 0x4C, 0x00, 0x75, 0x00, 0x61, 0x00};
constexpr std::uint8_t kByteOrderMark[] = {0xFF, 0xFE};
// Lua's loader takes any chunk that starts with this byte for precompiled code.
constexpr char kPrecompiledMark = '\x1B';

// The bytes of every script file read so far, by the upper-cased path. Keyed by the whole path, not by a
// hash of it: two paths whose hashes collide must never run each other's code.
std::map<std::u16string, Bytes>& ScriptFileCache() {
    static std::map<std::u16string, Bytes> cache;
    return cache;
}

std::u16string UpperCased(std::u16string text) {
    for (char16_t& unit : text) {
        unit = platform::ToUpper(unit);
    }
    return text;
}

bool StartsWith(const Bytes& bytes, const std::uint8_t* prefix, std::size_t size) {
    return bytes.size() >= size && std::memcmp(bytes.data(), prefix, size) == 0;
}

// The whole file; no value when it cannot be opened, an empty byte block when it is empty or unreadable.
std::optional<Bytes> ReadScriptFile(const char16_t* path) {
    ::FileStream file;
    if (!file.Open(path)) {
        return std::nullopt;
    }
    const std::int32_t length = file.GetLength();
    Bytes bytes(static_cast<std::size_t>(length > 0 ? length : 0));
    if (bytes.empty() || file.Read(bytes.data(), length) != length) {
        return Bytes();
    }
    return bytes;
}

// The UTF-16 little-endian text behind the byte-order mark as UTF-8; an odd last byte is no unit and is
// dropped.
std::string SourceText(const Bytes& bytes) {
    const std::size_t units = (bytes.size() - sizeof kByteOrderMark) / 2;
    std::string source(platform::MaxUtf8Bytes(units), '\0');
    source.resize(platform::LittleEndianUtf16ToUtf8(bytes.data() + sizeof kByteOrderMark, units, source.data()));
    return source;
}

}  // namespace

int LuaLoadBuffer(lua_State* state, std::string_view source, const char* chunkName) {
    if (!source.empty() && source.front() == kPrecompiledMark) {
        lua_pushfstring(state, "%s: precompiled chunks are not run", chunkName != nullptr ? chunkName : "?");
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(state, source.data(), source.size(), chunkName);
}

bool LuaLoadFile(lua_State* state, const char16_t* path) {
    const std::u16string devicePath = path != nullptr ? path : u"";
    const std::u16string key = UpperCased(devicePath);
    auto& cache = ScriptFileCache();
    auto cached = cache.find(key);
    if (cached == cache.end()) {
        std::optional<Bytes> read = ReadScriptFile(devicePath.c_str());
        if (!read) {
            Debug::Trace(u"External Lua file \"%s\" not found\n", devicePath);
            return false;
        }
        if (read->empty()) {
            return false;
        }
        cached = cache.emplace(key, std::move(*read)).first;
    }
    const Bytes& bytes = cached->second;

    if (StartsWith(bytes, kCompiledSignature, sizeof kCompiledSignature)) {
        Debug::Trace(u"External Lua file \"%s\" is a precompiled chunk; only source files are run\n", devicePath);
        return false;
    }
    if (!StartsWith(bytes, kByteOrderMark, sizeof kByteOrderMark)) {
        Debug::Trace(u"External Lua file \"%s\" is not a valid unicode file type\n", devicePath);
        return false;
    }
    const std::string chunkName = platform::Utf16ToUtf8(devicePath);
    if (LuaLoadBuffer(state, SourceText(bytes), chunkName.c_str()) != 0) {
        Debug::Trace(u"Lua Compile Error: %s\n", tarnwell::lua::ToText(state, -1));
        lua_pop(state, 1);
        return false;
    }
    return true;
}

}  // namespace ondrel
