/*
 * Serves library loads and entry point lookups from two sources: modules registered by this
 * process and plugins opened with dlopen. A load first takes a pending injected failure, then
 * tries the registered modules, then the plugin table, and hands out the address of a ModuleObject
 * as the handle. Later calls compare that address with the loader's list before they use it. One
 * process-wide Loader holds the modules and failures under a single mutex; its call log is used
 * outside that mutex.
 */
#include "platform/Library.h"

#include "../devices/CallLog.h"
#include "PluginTable.h"
#include "platform/Errors.h"
#include "platform/LastError.h"
#include "platform/Settings.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace platform {

struct ModuleObject {
    void* shared = nullptr;  // the plugin's dlopen handle; null for a built-in module
    // Set for plugins only; GetProcAddress walks it up to the entry with a null name.
    const plugins::OrdinalName* ordinals = nullptr;
    // Consulted only while shared is null. Its entries map names to entry points, its ordinals map
    // numbers to those names.
    library_simulation::BuiltInModule builtIn;
};

namespace {

namespace fs = std::filesystem;

struct InjectedFailure {
    std::u16string name;
    LONG error;
    int count;
};

struct Loader {
    std::mutex mutex;
    // Every module ever loaded, never freed: an entry point handed out stays callable.
    std::vector<std::unique_ptr<ModuleObject>> modules;
    // The pointers are borrowed from modules. They stay good when that vector grows, because each
    // object has its own heap allocation.
    std::vector<std::pair<std::u16string, ModuleObject*>> builtIns;
    std::vector<InjectedFailure> failures;
    devices::CallLog calls;

    // This and the methods below take no lock themselves: the caller must hold mutex.
    ModuleObject* FindBuiltIn(std::u16string_view name) {
        for (auto& [builtInName, module] : builtIns) {
            if (plugins::SameLibraryName(builtInName, name)) return module;
        }
        return nullptr;
    }

    // Compares addresses and never reads through module, so a stray handle can be tested without
    // dereferencing it.
    bool Known(HMODULE module) {
        for (const auto& owned : modules) {
            if (owned.get() == module) return true;
        }
        return false;
    }

    // The injected error for this load, if one is pending.
    LONG TakeFailure(std::u16string_view name) {
        // The earliest matching record is used first. A count of 2 fails two loads: it drops to 1,
        // then to 0, where the record is erased. A count of 0 or less still fails one load. The
        // error is copied out first because erase ends the iterator's life.
        for (auto it = failures.begin(); it != failures.end(); ++it) {
            if (plugins::SameLibraryName(it->name, name)) {
                const LONG error = it->error;
                if (--it->count <= 0) failures.erase(it);
                return error;
            }
        }
        return ERROR_SUCCESS;
    }

    // The plugin's module, opened by absolute path; the same object for the same dlopen handle.
    ModuleObject* OpenPlugin(const plugins::PluginEntry& entry) {
        const std::optional<fs::path> folder = settings::PluginFolder();
        if (!folder) return nullptr;
        std::error_code error;
        // An absolute path contains a slash, so dlopen opens this very file instead of searching
        // its library paths.
        const fs::path file = fs::absolute(*folder / entry.fileName, error);
        if (error || !fs::is_regular_file(file, error)) return nullptr;
        // RTLD_NOW makes a plugin with unresolved functions fail here rather than at a later call;
        // RTLD_LOCAL keeps its symbols from serving libraries loaded after it.
        void* shared = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (shared == nullptr) return nullptr;
        for (const auto& module : modules) {
            if (module->shared == shared) {
                // dlopen counted the handle again; the module is never closed, so one count is enough.
                ::dlclose(shared);
                return module.get();
            }
        }
        auto module = std::make_unique<ModuleObject>();
        module->shared = shared;
        module->ordinals = entry.ordinals;
        modules.push_back(std::move(module));
        return modules.back().get();
    }
};

Loader& TheLoader() {
    // Never destroyed, so handles still work while other static objects are torn down at exit.
    static Loader* const loader = new Loader;
    return *loader;
}

HMODULE Fail(LONG error) {
    SetLastError(static_cast<DWORD>(error));
    return nullptr;
}

// Expects a module that Known has accepted and a name that is not null.
FARPROC FindEntry(HMODULE module, const char* name) {
    if (module->shared == nullptr) {
        const auto found = module->builtIn.entries.find(name);
        return found == module->builtIn.entries.end() ? nullptr : found->second;
    }
    return reinterpret_cast<FARPROC>(::dlsym(module->shared, name));
}

}  // namespace

HMODULE LoadLibrary(const char16_t* name) {
    Loader& loader = TheLoader();
    loader.calls.Add(u"load " + devices::TextOrNull(name));
    if (name == nullptr) return Fail(ERROR_MOD_NOT_FOUND);
    std::lock_guard<std::mutex> lock(loader.mutex);
    // Failures come before both lookups, so an injected error also hits registered modules and
    // names that nothing provides. An injected ERROR_SUCCESS uses up one count but lets the load
    // go on.
    if (const LONG injected = loader.TakeFailure(name); injected != ERROR_SUCCESS) return Fail(injected);
    if (ModuleObject* builtIn = loader.FindBuiltIn(name)) return builtIn;
    // Only the table's bare names resolve: a path of any kind names no plugin.
    const plugins::PluginEntry* entry = plugins::FindPlugin(name);
    if (entry == nullptr) return Fail(ERROR_MOD_NOT_FOUND);
    ModuleObject* module = loader.OpenPlugin(*entry);
    // A missing folder, a missing file and a refusal by dlopen all end in the same error code.
    return module != nullptr ? module : Fail(ERROR_MOD_NOT_FOUND);
}

// Only checks the handle. Nothing is unloaded or counted, so a module can be freed repeatedly and
// its handle still works.
BOOL FreeLibrary(HMODULE module) {
    Loader& loader = TheLoader();
    loader.calls.Add(u"free " +
                     (module == nullptr ? std::u16string(u"null") : devices::Hex(reinterpret_cast<std::uintptr_t>(module))));
    std::lock_guard<std::mutex> lock(loader.mutex);
    if (module == nullptr || !loader.Known(module)) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
        return 0;
    }
    return 1;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    if (module == nullptr || !loader.Known(module)) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
        return nullptr;
    }
    FARPROC entry = name != nullptr ? FindEntry(module, name) : nullptr;
    if (entry == nullptr) SetLastError(static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    return entry;
}

FARPROC GetProcAddress(HMODULE module, WORD ordinal) {
    Loader& loader = TheLoader();
    // A copy of the name, so that it can be used after the lock is released.
    std::string name;
    {
        std::lock_guard<std::mutex> lock(loader.mutex);
        if (module == nullptr || !loader.Known(module)) {
            SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
            return nullptr;
        }
        if (module->shared == nullptr) {
            const auto found = module->builtIn.ordinals.find(ordinal);
            if (found != module->builtIn.ordinals.end()) name = found->second;
        } else {
            // The loop does not stop at a match, so if an ordinal were listed twice the last name
            // would count.
            for (const plugins::OrdinalName* entry = module->ordinals; entry->name != nullptr; ++entry) {
                if (entry->ordinal == ordinal) name = entry->name;
            }
        }
    }
    if (name.empty()) {
        SetLastError(static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        return nullptr;
    }
    // Called with the lock released: this overload locks the same mutex, which is not recursive,
    // and checks the handle again.
    return GetProcAddress(module, name.c_str());
}

namespace library_simulation {

void RegisterBuiltInModule(std::u16string_view name, BuiltInModule module) {
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    // Registering a name again, in whatever case, replaces the contents in place, so handles given
    // out earlier stay valid and see the new entries.
    if (ModuleObject* existing = loader.FindBuiltIn(name)) {
        existing->builtIn = std::move(module);
        return;
    }
    auto object = std::make_unique<ModuleObject>();
    object->builtIn = std::move(module);
    // The raw pointer is taken before the next line moves ownership away and leaves object empty.
    loader.builtIns.emplace_back(std::u16string(name), object.get());
    loader.modules.push_back(std::move(object));
}

void FailLoads(std::u16string_view name, LONG error, int count) {
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    loader.failures.push_back({std::u16string(name), error, count});
}

std::vector<std::u16string> Calls() { return TheLoader().calls.Calls(); }
void ClearCalls() { TheLoader().calls.Clear(); }

}  // namespace library_simulation

}  // namespace platform
