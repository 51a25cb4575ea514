#pragma once
// The list code's invariant check: reports the condition's text (as the reports have always worded it) under
// the source name and goes on with the safe result. Evaluates to `ok`.

#include "ondrel/Debug.h"

namespace ondrel::lists {

inline bool Check(bool ok, const char16_t* condition, const char16_t* source, int line) {
    if (!ok) {
        Debug::AssertFailure(condition, source, line);
    }
    return ok;
}

}  // namespace ondrel::lists
