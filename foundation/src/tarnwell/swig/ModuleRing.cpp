// The ring of modules of a script state and the process-wide resolution of their types, through which
// all modules of a state agree on one type record per mangled name.

#include "tarnwell/swig/Runtime.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kModuleKey = "swig_runtime_data_type_pointer3";

// Tests the head before moving on, so a ring of one module works; the walk ends at a null link or
// back at the head.
bool InRing(swig_module_info* head, const swig_module_info* module) {
    swig_module_info* iter = head;
    do {
        if (iter == module) {
            return true;
        }
        iter = iter->next;
    } while (iter != nullptr && iter != head);
    return false;
}

// A binary search, so `types` must already be sorted by name. ResolveTypes sorts a module's table
// only at its end and until then searches just the other modules.
swig_type_info* FindInModule(const swig_module_info* module, const char* name) {
    swig_type_info* const* begin = module->types;
    swig_type_info* const* end = module->types + module->size;
    swig_type_info* const* found = std::lower_bound(
        begin, end, name, [](const swig_type_info* type, const char* key) { return std::strcmp(type->name, key) < 0; });
    return found != end && std::strcmp((*found)->name, name) == 0 ? *found : nullptr;
}

// Whether `wanted` equals one of the '|'-separated names in `names`, blanks ignored.
bool ReadableNameMatches(const char* names, const char* wanted) {
    // Example: for names "A|B *" and wanted "B*", 'A' differs from 'B', so the search moves past
    // the '|'. There 'B' matches, the blank is skipped, '*' matches, and both sides end together.
    const char* alternative = names;
    while (true) {
        const char* candidate = alternative;
        const char* key = wanted;
        while (true) {
            while (*candidate == ' ') {
                ++candidate;
            }
            while (*key == ' ') {
                ++key;
            }
            const bool candidateEnds = *candidate == '\0' || *candidate == '|';
            // Both must end at once: "B" is no match for "B *", as the wanted name ends while '*'
            // is left.
            if (candidateEnds || *key == '\0') {
                if (candidateEnds && *key == '\0') {
                    return true;
                }
                break;
            }
            if (*candidate != *key) {
                break;
            }
            ++candidate;
            ++key;
        }
        alternative = std::strchr(alternative, '|');
        if (alternative == nullptr) {
            return false;
        }
        ++alternative;
    }
}

// Compares record addresses, not names, so `other` has to be the resolved record.
bool Accepts(const swig_type_info* type, const swig_type_info* other) {
    for (const swig_cast_info* cast = type->cast; cast != nullptr; cast = cast->next) {
        if (cast->type == other) {
            return true;
        }
    }
    return false;
}

// Links the module's own cast entry into the list without copying it, so the entry must live as
// long as the type record. Adding at the tail keeps the order of declaration.
void AppendCast(swig_type_info* type, swig_cast_info* cast) {
    cast->next = nullptr;
    cast->prev = nullptr;
    if (type->cast == nullptr) {
        type->cast = cast;
        return;
    }
    swig_cast_info* last = type->cast;
    while (last->next != nullptr) {
        last = last->next;
    }
    last->next = cast;
    cast->prev = last;
}

// The record that the module's own record `type` stands for after resolution.
swig_type_info* Resolved(const swig_module_info* module, swig_type_info* type) {
    // Relies on `types` and `initial` having the same order, which holds only until ResolveTypes
    // sorts `types`.
    for (std::size_t i = 0; i < module->size; ++i) {
        if (module->initial[i].type == type) {
            return module->types[i];
        }
    }
    // The target is not among the module's own types, so the other modules are asked by name. The
    // walk stops before `module`, whose table is not sorted yet.
    swig_type_info* shared = module->next != module
                                 ? SWIG_MangledTypeQueryModule(module->next, const_cast<swig_module_info*>(module),
                                                               type->name)
                                 : nullptr;
    return shared != nullptr ? shared : type;
}

// Once per process: every type of the module takes the record that another module of the ring already
// has for its mangled name (giving it this module's class when there is one), else its own record;
// the cast lists are merged so that each accepted type appears once.
void ResolveTypes(swig_module_info* module) {
    for (std::size_t i = 0; i < module->size; ++i) {
        swig_type_info* own = module->initial[i].type;
        swig_type_info* shared =
            module->next != module ? SWIG_MangledTypeQueryModule(module->next, module, own->name) : nullptr;
        if (shared != nullptr && own->clientdata != nullptr) {
            shared->clientdata = own->clientdata;
        }
        module->types[i] = shared != nullptr ? shared : own;
    }
    // A second pass, because a cast may name a type further down the table, whose entry in `types`
    // must be filled first.
    for (std::size_t i = 0; i < module->size; ++i) {
        swig_type_info* type = module->types[i];
        for (swig_cast_info* cast = module->initial[i].casts; cast != nullptr && cast->type != nullptr; ++cast) {
            swig_type_info* accepted = Resolved(module, cast->type);
            if (!Accepts(type, accepted)) {
                // The cast is redirected to the shared record, since later checks compare
                // addresses. A cast the type already accepts is left out of the list.
                cast->type = accepted;
                AppendCast(type, cast);
            }
        }
    }
    // Runs before the sort, while slot i still belongs to type i. A slot that already holds a
    // record keeps it.
    for (std::size_t i = 0; i < module->size; ++i) {
        swig_type_info** slot = module->initial[i].slot;
        if (slot != nullptr && *slot == nullptr) {
            *slot = module->types[i];
        }
    }
    // Must come last: it makes FindInModule usable on this module but ends the pairing of `types`
    // with `initial` by index.
    std::sort(module->types, module->types + module->size,
              [](const swig_type_info* a, const swig_type_info* b) { return std::strcmp(a->name, b->name) < 0; });
}

}  // namespace

// Returns the module registered first in this state, which stays the head of the ring, or null
// when none has been opened.
swig_module_info* SWIG_Lua_GetModule(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kModuleKey);
    void* module = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 1);
    return static_cast<swig_module_info*>(module);
}

void SWIG_InitializeModule(lua_State* L, swig_module_info* module) {
    // A lone module is a ring of its own, which ResolveTypes recognizes by `next` pointing back to
    // the module.
    if (module->next == nullptr) {
        module->next = module;
    }
    swig_module_info* head = SWIG_Lua_GetModule(L);
    if (head == nullptr) {
        lua_pushlightuserdata(L, module);
        lua_setfield(L, LUA_REGISTRYINDEX, kModuleKey);
    } else if (!InRing(head, module)) {
        // Inserts right behind the head: with A alone, adding B gives A, B and then adding C gives
        // A, C, B, back to A.
        module->next = head->next;
        head->next = module;
    }
    // Follows the linking, because ResolveTypes reaches the other modules through `next`. A
    // further state that opens the module finds the flag set and reuses the resolved types.
    if (!module->initialized) {
        module->initialized = true;
        ResolveTypes(module);
    }
}

// Searches from `start` up to but not including `end`; when both are the same module, the whole
// ring is searched once.
swig_type_info* SWIG_MangledTypeQueryModule(swig_module_info* start, swig_module_info* end, const char* name) {
    swig_module_info* iter = start;
    do {
        if (swig_type_info* type = FindInModule(iter, name)) {
            return type;
        }
        iter = iter->next;
    } while (iter != nullptr && iter != end);
    return nullptr;
}

swig_type_info* SWIG_TypeQueryModule(swig_module_info* start, swig_module_info* end, const char* name) {
    // Mangled names are tried in all the modules first, so such a match wins over a readable name
    // in an earlier module.
    if (swig_type_info* type = SWIG_MangledTypeQueryModule(start, end, name)) {
        return type;
    }
    swig_module_info* iter = start;
    do {
        // A linear scan, as the table is sorted by `name` and not by `str`.
        for (std::size_t i = 0; i < iter->size; ++i) {
            swig_type_info* type = iter->types[i];
            if (type->str != nullptr && ReadableNameMatches(type->str, name)) {
                return type;
            }
        }
        iter = iter->next;
    } while (iter != nullptr && iter != end);
    return nullptr;
}

void SWIG_TypeClientData(swig_type_info* type, swig_lua_class* clss) {
    // Set before the recursion, so that with a non-null class two types that cast to each other do
    // not recurse forever.
    type->clientdata = clss;
    for (swig_cast_info* cast = type->cast; cast != nullptr; cast = cast->next) {
        // A cast with a converter is not followed, and a type that already has a class keeps it.
        if (cast->converter == nullptr && cast->type->clientdata == nullptr) {
            SWIG_TypeClientData(cast->type, clss);
        }
    }
}
