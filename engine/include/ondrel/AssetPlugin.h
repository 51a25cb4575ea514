#pragma once
// AssetPlugin: turns a type name written in a movie document into a new engine object. Each plug-in answers
// to its own name only (exact, case-sensitive, whole string); the platform asks its plug-ins in the order it
// registered them and keeps the first object made. The caller owns and loads the object.

#include "Bstrlib/BString.h"
#include "ondrel/Debug.h"
#include "ondrel/Export.h"

#include <new>

namespace ondrel {

class Asset;

class ONDREL_API AssetPlugin {
public:
    AssetPlugin() = default;
    AssetPlugin(const AssetPlugin&) = delete;
    AssetPlugin& operator=(const AssetPlugin&) = delete;
    virtual ~AssetPlugin();

    // For the plug-in's own name: a new object in `out` and true, or false (reported) when it can't be
    // allocated. For any other name: false, `out` untouched.
    virtual bool Create(const Bstrlib::BString& typeName, Asset** out) = 0;
};

// The asset plug-in that makes a T with its default constructor under `name` (a literal: it is not copied).
template <class T>
class AssetPluginOf final : public AssetPlugin {
public:
    explicit AssetPluginOf(const char16_t* name) : name_(name) {}

    bool Create(const Bstrlib::BString& typeName, Asset** out) override {
        if (typeName != name_) {
            return false;
        }
        T* created = nullptr;
        try {
            created = new T();
        } catch (const std::bad_alloc&) {
            ONDREL_ASSERT(false, u"AssetPlugin", 39);
            return false;
        }
        *out = created;
        return true;
    }

private:
    const char16_t* name_;
};

}  // namespace ondrel
