#pragma once
// The script binding runtime shared by every script module: type records and their cast lists, the
// ring of modules of one script state, script proxies of native objects (with ownership, parent
// references, release functions and life tokens), class metatables and constants. The records follow
// the classic binding-generator layout; the modules fill them as static data and wrappers reach the
// runtime through the SWIG_Lua_* functions below (tarnwell/swig/Wrap.h builds wrappers over them).

#include <lua.hpp>

#include <cstddef>

namespace tarnwell {
class ScriptVisible;
class ScriptLifeToken;
}  // namespace tarnwell

struct swig_type_info;
struct swig_lua_class;

using swig_converter_func = void* (*)(void* object);
using swig_dycast_func = swig_type_info* (*)(void** object);
using swig_release_func = void (*)(void* object);
// The ScriptVisible base of an object of a type (null for types whose objects are not ScriptVisible).
using swig_visible_func = tarnwell::ScriptVisible* (*)(void* object);

// One entry of a type's cast list: a type whose pointers the owning type accepts.
struct swig_cast_info {
    swig_type_info* type;          // the accepted type
    swig_converter_func converter; // its pointer -> pointer to the owning type; null: no adjustment
    swig_cast_info* next;
    swig_cast_info* prev;
};

// One record per native type, shared by all modules of a script state that declare its mangled name.
struct swig_type_info {
    const char* name;            // mangled, such as "_p_tarnwell__timer"
    const char* str;             // readable names separated by '|', such as "tarnwell::timer *"
    swig_dycast_func dcast;      // always null
    swig_cast_info* cast;        // the cast list, most recently used first
    swig_lua_class* clientdata;  // the class record; null for types without a class
    int owndata;
    swig_release_func destroy;   // deletes an owned object of a type without class (null: cannot)
    swig_visible_func visible;   // gives objects of this type life tokens (null: none)
};

// A module's declaration of one type: its own record, its initial cast list (ended by an entry with a
// null type) and the slot that receives the record shared in the state.
struct swig_type_entry {
    swig_type_info* type;
    swig_cast_info* casts;
    swig_type_info** slot;
};

// One static record per module; the modules of a script state form a ring.
struct swig_module_info {
    swig_type_info** types;          // the shared records of this module's types, sorted by mangled name
    std::size_t size;
    swig_module_info* next;
    const swig_type_entry* initial;  // the initial type and cast tables, `size` entries
    void* clientdata;                // not used by the runtime
    bool initialized;                // types resolved (once per process, at the first open)
};

struct swig_lua_method {
    const char* name;
    lua_CFunction method;
};

// A field: a null setter (or SWIG_Lua_set_immutable) makes it read-only.
struct swig_lua_attribute {
    const char* name;
    lua_CFunction getmethod;
    lua_CFunction setmethod;
};

struct swig_lua_class {
    const char* name;                 // the script class name
    swig_type_info** type;            // address of the class's type-record pointer
    lua_CFunction constructor;        // installed as a global under the class name; null: none
    swig_release_func destructor;     // for owned proxies without release function; null: none
    const swig_lua_method* methods;   // ended by a null name
    const swig_lua_attribute* attributes;  // ended by a null name
    swig_lua_class** bases;           // ended by null; filled at module open from base_names
    const char** base_names;          // readable type names of the bases, ended by null
    void** type_holder;               // receives the type record at module open (s_pvSwigType); may be null
};

enum swig_lua_const_kind {
    SWIG_LUA_INT = 1,
    SWIG_LUA_FLOAT = 2,
    SWIG_LUA_STRING = 3,
    SWIG_LUA_POINTER = 4,
    SWIG_LUA_BINARY = 5,
    SWIG_LUA_CHAR = 6,
};

// A constant; a record with kind 0 ends a table. Strings are UTF-8 in pvalue.
struct swig_lua_const_info {
    int type;
    const char* name;
    long lvalue;
    double dvalue;
    const void* pvalue;
    swig_type_info** ptype;
};

// A script proxy of a native object: a full userdata that only this runtime creates. Scripts make and drop
// proxies by the thousand, and the collector's work grows with their size: the fields are packed.
struct swig_lua_userdata {
    swig_type_info* type;
    void* ptr;
    int own;                         // non-zero: collecting the proxy disposes of the object
    int parentRef;                   // registry reference keeping alive the proxy whose object contains this
                                     // one; LUA_NOREF when there is none
    swig_release_func release;       // when set, disposes of an owned object instead of the destructor
    void* releaseArg;
    tarnwell::ScriptLifeToken* life; // tells whether a ScriptVisible object still lives; null: not tracked
    std::size_t mark;                // private mark that tells proxies from every other userdata
};

// A packed value: a byte copy of a native value with its type (owned is always 0).
struct swig_lua_rawdata {
    swig_type_info* type;
    int own;
    std::size_t mark;
    std::size_t size;
    unsigned char data[1];
};

// Flag of SWIG_Lua_ConvertPtr: on success, native code takes ownership from the proxy.
constexpr int SWIG_POINTER_DISOWN = 1;

// The `own` of a proxy whose object is a value kept in the proxy's own block, after the proxy's fields;
// `releaseArg` then points at the value's swig_value_ops.
constexpr int SWIG_OWN_VALUE_IN_BLOCK = 2;

// What the runtime does with a value kept in its proxy's block.
struct swig_value_ops {
    void (*destroy)(void* object);    // ends the value in place
    void* (*relocate)(void* object);  // moves the value into a new heap object (native code takes it) and ends
                                      // the value in place; returns the heap object
};

// ---- the module ring and type lookup ---------------------------------------------------------------

// The first module opened in the state, or null.
swig_module_info* SWIG_Lua_GetModule(lua_State* L);
// Links the module into the state's ring; the first time in the process it also resolves the module's
// types against the ring, so that all modules of a state share one record per mangled name.
void SWIG_InitializeModule(lua_State* L, swig_module_info* module);
// Binary search by mangled name over each module of the ring from start up to (not including) end;
// the whole ring when start == end.
swig_type_info* SWIG_MangledTypeQueryModule(swig_module_info* start, swig_module_info* end, const char* name);
// By mangled name, else by any of the readable names (blanks ignored).
swig_type_info* SWIG_TypeQueryModule(swig_module_info* start, swig_module_info* end, const char* name);
// Gives the type (and the types it takes without conversion, recursively) the class record.
void SWIG_TypeClientData(swig_type_info* type, swig_lua_class* clss);

// ---- proxies ----------------------------------------------------------------------------------------

// The proxy at `index`, or null when the value is not a proxy of this runtime.
swig_lua_userdata* SWIG_Lua_ToProxy(lua_State* L, int index);
// Pushes a proxy of the object (nil for a null object) and returns it (null for nil).
swig_lua_userdata* SWIG_Lua_NewPointerObj(lua_State* L, void* ptr, swig_type_info* type, int own,
                                          swig_release_func release = nullptr, void* releaseArg = nullptr);
// Pushes a proxy with room for a value of `size` bytes (alignment up to 8) in its own block, and returns it: its
// object pointer null and nothing owned until SWIG_Lua_AdoptValue, so a value whose construction fails is
// never destroyed.
swig_lua_userdata* SWIG_Lua_NewValueObj(lua_State* L, std::size_t size, swig_type_info* type);
// The room of a proxy made by SWIG_Lua_NewValueObj.
inline void* SWIG_Lua_ValueRoom(swig_lua_userdata* proxy) { return proxy + 1; }
// The proxy owns the value now constructed in its room: collecting it ends the value in place, and native code
// that takes it (SWIG_POINTER_DISOWN, swig_disown) gets it moved to the heap.
void SWIG_Lua_AdoptValue(swig_lua_userdata* proxy, const swig_value_ops* ops);
// Pushes a non-owned proxy whose parent is the userdata at stack index 1 (kept alive while the new
// proxy lives). Raises "SWIG_Lua_NewDepPointerObj: invalid object at index 1" when index 1 holds none.
// A part of an object lives no longer than the object: without a life token of its own the new proxy
// shares its parent's.
swig_lua_userdata* SWIG_Lua_NewDepPointerObj(lua_State* L, void* ptr, swig_type_info* type);
// Ties the proxy to `life`, whose reference passes to the proxy (a token it held before is released):
// once the token is revoked, every use of the proxy fails as for a destroyed object.
void SWIG_Lua_SetLife(swig_lua_userdata* proxy, tarnwell::ScriptLifeToken* life);
// Pushes a packed copy of `size` bytes with the type.
void SWIG_Lua_NewPackedObj(lua_State* L, const void* bytes, std::size_t size, swig_type_info* type);

// 0 and the object pointer (adjusted to `type`) on success; -1 when the value is not a proxy, its
// object is gone, or its type is not in `type`'s cast list. nil gives a null pointer and 0; a null
// `type` accepts any proxy. With SWIG_POINTER_DISOWN a successful conversion clears the owned flag.
int SWIG_Lua_ConvertPtr(lua_State* L, int index, void** ptr, swig_type_info* type, int flags = 0);
// The conversion of a wrapper's object argument (as SWIG_Lua_ConvertPtr without flags).
int SWIG_Lua_ConvertSelfPtr(lua_State* L, int index, void** ptr, swig_type_info* type);
// As SWIG_Lua_ConvertPtr; on failure raises "Error in <function>, expected a <type> at argument
// number <argument>\n".
void* SWIG_Lua_MustGetPtr(lua_State* L, int index, swig_type_info* type, int argument, const char* function);

// ---- classes ----------------------------------------------------------------------------------------

// Pushes the class's metatable of this state, creating it on first use.
void SWIG_Lua_get_class_metatable(lua_State* L, const swig_lua_class* clss);
// "__index", "__newindex", "__gc" and "__eq" of proxies.
int SWIG_Lua_class_get(lua_State* L);
int SWIG_Lua_class_set(lua_State* L);
int SWIG_Lua_class_destruct(lua_State* L);
int SWIG_Lua_equal(lua_State* L);
// The setter of read-only fields; called directly it raises "This variable is immutable".
int SWIG_Lua_set_immutable(lua_State* L);
// The script functions "swig_type" and "swig_disown".
int SWIG_Lua_type(lua_State* L);
int SWIG_Lua_class_disown(lua_State* L);

// ---- modules ----------------------------------------------------------------------------------------

// Sets table[name] = value for every constant, in the table on top of the stack.
void SWIG_Lua_InstallConstants(lua_State* L, const swig_lua_const_info* constants);

// A module: its record and what it installs into the globals.
struct swig_lua_module {
    swig_module_info* module;
    const swig_lua_method* functions;        // ended by a null name
    swig_lua_class* const* classes;          // ended by null
    const swig_lua_const_info* constants;    // ended by kind 0
};
// Opens a module into the state's globals (the body of every luaopen_* function); returns 1.
int SWIG_Lua_OpenModule(lua_State* L, const swig_lua_module& module);

// Internal consistency checks of the runtime (a broken registry, a non-proxy where a proxy must be)
// are reported here and the call goes on. The default writes the expression, file and line to the
// debug output; the engine routes them into its own assertion report. A null handler restores the
// default; the previous handler is returned.
using swig_assert_handler = void (*)(const char* expression, const char* file, int line);
swig_assert_handler SWIG_Lua_SetAssertHandler(swig_assert_handler handler);
