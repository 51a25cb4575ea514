#pragma once
// INamespace: the table of named assets of one script state, shared by intrusive pointer. Scripts reach it
// as "RegisterName", "UnregisterName" and "FindName".

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>

namespace ondrel {

class Asset;

// Scripts see a name space without holding it: once it is destroyed (with the last clip that shares it), every
// handle of it raises a script error.
class ONDREL_API INamespace : public tarnwell::ScriptVisible {
public:
    INamespace() = default;
    INamespace(const INamespace&) = delete;
    INamespace& operator=(const INamespace&) = delete;
    virtual ~INamespace();

    // Enters the name; false when the name is null or already present.
    virtual bool Add(const Bstrlib::BString& name, Asset* asset) = 0;
    // Removes the entry only when the name maps to that very asset; whether it did.
    virtual bool Remove(const Bstrlib::BString& name, Asset* asset) = 0;
    // Whether the name is present; `out` receives its asset.
    virtual bool Find(const Bstrlib::BString& name, Asset*& out) = 0;
    // The named asset's script object; empty when the name is absent.
    virtual tarnwell::SwigScriptObject FindScriptObject(const Bstrlib::BString& name) = 0;

private:
    friend ONDREL_API void intrusive_ptr_add_ref(INamespace* names) noexcept;
    friend ONDREL_API void intrusive_ptr_release(INamespace* names) noexcept;

    std::atomic<std::int32_t> references_{0};
};

ONDREL_API void intrusive_ptr_add_ref(INamespace* names) noexcept;
ONDREL_API void intrusive_ptr_release(INamespace* names) noexcept;

using NamespacePtr = boost::intrusive_ptr<INamespace>;

}  // namespace ondrel
