#pragma once
// AssetPlugin: turns a type name written in a movie document into a new engine object. Each plug-in answers
// to its own name only (exact, case-sensitive, whole string); the platform asks its plug-ins in the order it
// registered them and keeps the first object made. The caller owns and loads the object.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/PluginOf.h"

namespace ondrel {

class Asset;

class ONDREL_API AssetPlugin {
public:
    using Product = Asset;
    static constexpr const char16_t* kReportSource = u"AssetPlugin";
    static constexpr int kReportLine = 39;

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
using AssetPluginOf = PluginOf<AssetPlugin, T>;

}  // namespace ondrel
