#pragma once
// PluginOf: the plug-in of interface `Plugin` that makes a T with its default constructor under one name.
// `Plugin` declares `Product` (what its Create makes) and where a failed allocation is reported
// (`kReportSource`, `kReportLine`). A failed allocation is reported and then passed on as std::bad_alloc, so
// that a load never mistakes an object it could not make for a type nobody knows.

#include "Bstrlib/BString.h"
#include "ondrel/Debug.h"

#include <new>

namespace ondrel {

template <class Plugin, class T>
class PluginOf final : public Plugin {
public:
    // `name` is a literal: it is not copied.
    explicit PluginOf(const char16_t* name) : name_(name) {}

    bool Create(const Bstrlib::BString& typeName, typename Plugin::Product** out) override {
        if (typeName != name_) {
            return false;
        }
        T* created = nullptr;
        try {
            created = new T();
        } catch (const std::bad_alloc&) {
            ONDREL_ASSERT(false, Plugin::kReportSource, Plugin::kReportLine);
            throw;
        }
        *out = created;
        return true;
    }

private:
    const char16_t* name_;
};

}  // namespace ondrel
