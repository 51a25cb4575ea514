#pragma once
// RequestURL: the address a navigation request holds, which page scripts borrow as the request's URL. It
// retires with its request, so a script that kept it past the request's clean-up gets a script error, not a
// stale address.

#include "tarnwell/URL.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <utility>

namespace Parvel {

class RequestURL final : public tarnwell::URL, public tarnwell::ScriptVisible {
public:
    explicit RequestURL(tarnwell::URL address) : tarnwell::URL(std::move(address)) {}

    // Every script handle of this address, made before or after, fails from now on.
    void Retire() { RevokeScriptHandles(); }

    static void* s_pvSwigType;
};

}  // namespace Parvel
