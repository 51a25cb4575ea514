/*
 * Routes assertion failures to one replaceable, process-wide reporter, which starts out as debug
 * output. SetAssertReporter returns the previous reporter so that a caller can put it back.
 */
#include "Registry/RegistryValue.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

namespace Parvel::Services {
namespace {

void WriteToDebugOutput(const char16_t* condition, const char16_t* source, int line) {
    platform::OutputDebugString(platform::Format(u"ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - %ls in %ls at line %i\n",
                                                 condition, source, line));
}

AssertReporter g_reporter = &WriteToDebugOutput;

}  // namespace

AssertReporter SetAssertReporter(AssertReporter reporter) {
    const AssertReporter previous = g_reporter;
    // Null selects the default, so ReportAssertFailure can call the reporter without a test.
    g_reporter = reporter != nullptr ? reporter : &WriteToDebugOutput;
    return previous;
}

namespace detail {

void ReportAssertFailure(const char16_t* condition, const char16_t* source, int line) {
    g_reporter(condition, source, line);
}

}  // namespace detail
}  // namespace Parvel::Services
