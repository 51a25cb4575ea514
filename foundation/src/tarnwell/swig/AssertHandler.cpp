// Reports of the runtime's internal consistency checks.

#include "ProxyMark.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

namespace {

void WriteToDebugOutput(const char* expression, const char* file, int line) {
    constexpr const char16_t* format = u"ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - %hs in %hs at line %i\n";
    platform::OutputDebugString(platform::Format(format, expression, file, line));
}

// Never null: it starts with the default and the setter swaps null for it, so ReportAssert calls
// it unchecked.
swig_assert_handler g_assertHandler = &WriteToDebugOutput;

}  // namespace

// Returns the handler it replaces, so that a caller can put it back later; null brings back the
// debug output.
swig_assert_handler SWIG_Lua_SetAssertHandler(swig_assert_handler handler) {
    swig_assert_handler previous = g_assertHandler;
    g_assertHandler = handler != nullptr ? handler : &WriteToDebugOutput;
    return previous;
}

namespace tarnwell::swig::detail {

void ReportAssert(const char* expression, const char* file, int line) {
    g_assertHandler(expression, file, line);
}

}  // namespace tarnwell::swig::detail
