/*
 * Builds a fresh plug-in table for each call, offers it the type name and returns the first
 * platform made. The table dies on return, so a platform has to outlive the plug-in that created
 * it.
 */
#include "PlatformTable.h"

#include "ondrel/Debug.h"
#include "ondrel/GLESPlatform.h"
#include "ondrel/PlatformPlugin.h"

#include <new>
#include <vector>

namespace ondrel {

namespace {

// Adds a plug-in to the table; one that cannot be allocated is reported and left out.
template <class T>
void AddPlugin(std::vector<std::unique_ptr<PlatformPlugin>>& table, const char16_t* name) {
    // The nothrow form yields null for the check below; growing the table can still throw.
    std::unique_ptr<PlatformPlugin> plugin(new (std::nothrow) PlatformPluginOf<T>(name));
    if (plugin == nullptr) {
        ONDREL_ASSERT(false, u"PlatformPlugin", 54);
        return;
    }
    table.push_back(std::move(plugin));
}

}  // namespace

std::unique_ptr<Platform> CreatePlatform(const Bstrlib::BString& typeName) {
    std::vector<std::unique_ptr<PlatformPlugin>> table;
    AddPlugin<GLESPlatform>(table, u"GLESPlatform");
    for (const std::unique_ptr<PlatformPlugin>& plugin : table) {
        Platform* created = nullptr;
        if (plugin->Create(typeName, &created) && created != nullptr) {
            return std::unique_ptr<Platform>(created);
        }
    }
    return nullptr;
}

}  // namespace ondrel
