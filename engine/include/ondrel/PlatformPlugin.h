#pragma once
// PlatformPlugin: turns the platform name of a movie document into the movie's platform object. A plug-in
// answers to its own name only (exact, case-sensitive, whole string); the movie keeps the first platform
// made and owns it.

#include "Bstrlib/BString.h"
#include "ondrel/Debug.h"
#include "ondrel/Export.h"

#include <new>

namespace ondrel {

class Platform;

class ONDREL_API PlatformPlugin {
public:
    PlatformPlugin() = default;
    PlatformPlugin(const PlatformPlugin&) = delete;
    PlatformPlugin& operator=(const PlatformPlugin&) = delete;
    virtual ~PlatformPlugin();

    // For the plug-in's own name: a new platform in `out` and true, or false (reported) when it can't be
    // allocated. For any other name: false, `out` untouched.
    virtual bool Create(const Bstrlib::BString& typeName, Platform** out) = 0;
};

// The platform plug-in that makes a T with its default constructor under `name` (a literal: it is not
// copied).
template <class T>
class PlatformPluginOf final : public PlatformPlugin {
public:
    explicit PlatformPluginOf(const char16_t* name) : name_(name) {}

    bool Create(const Bstrlib::BString& typeName, Platform** out) override {
        if (typeName != name_) {
            return false;
        }
        T* created = nullptr;
        try {
            created = new T();
        } catch (const std::bad_alloc&) {
            ONDREL_ASSERT(false, u"PlatformPlugin", 38);
            return false;
        }
        *out = created;
        return true;
    }

private:
    const char16_t* name_;
};

}  // namespace ondrel
