#pragma once
// PlatformPlugin: turns the platform name of a movie document into the movie's platform object. A plug-in
// answers to its own name only (exact, case-sensitive, whole string); the movie keeps the first platform
// made and owns it.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/PluginOf.h"

namespace ondrel {

class Platform;

class ONDREL_API PlatformPlugin {
public:
    using Product = Platform;
    static constexpr const char16_t* kReportSource = u"PlatformPlugin";
    static constexpr int kReportLine = 38;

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
using PlatformPluginOf = PluginOf<PlatformPlugin, T>;

}  // namespace ondrel
