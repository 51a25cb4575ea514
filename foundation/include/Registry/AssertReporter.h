#pragma once
// Where the watched registry values report a broken precondition (condition, source, line); the caller goes on.

namespace Parvel::Services {

using AssertReporter = void (*)(const char16_t* condition, const char16_t* source, int line);

// Installs the reporter (the engine installs its assertion trace when it is loaded); null restores the default,
// the debug line "ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - <condition> in <source> at line <line>". Returns
// the previous reporter. UI thread, before the values are used.
AssertReporter SetAssertReporter(AssertReporter reporter);

namespace detail {

// Reports through the installed reporter.
void ReportAssertFailure(const char16_t* condition, const char16_t* source, int line);

}  // namespace detail
}  // namespace Parvel::Services
