#pragma once
// Top-level failures: an exception that nothing below the entry catches, and a processor fault (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT), end in TopLevelExceptionFilter. It writes a crash dump when dumps are on,
// frees the graphics memory, logs one line on "parvelmain"; then the process exits with
// kTopLevelFailureExitCode.
//
// The dump "\OrvoLog\Parvel_YYYYMMDD_hhmmss.dmp" (local time) lists this process only: the exception, the
// thread that failed, the program, its loaded modules, the call stack (at most 32 frames) and the memory figures.

#include "Bstrlib/BString.h"

#include <cstdint>
#include <exception>
#include <string>

namespace Parvel {

// The platform's exception codes that the filter and the dump report.
constexpr std::uint32_t kCppExceptionCode = 0xE06D7363;
constexpr std::uint32_t kAccessViolationCode = 0xC0000005;
constexpr std::uint32_t kInPageErrorCode = 0xC0000006;
constexpr std::uint32_t kNoMemoryCode = 0xC0000017;
constexpr std::uint32_t kIllegalInstructionCode = 0xC000001D;
constexpr std::uint32_t kDatatypeMisalignmentCode = 0x80000002;
constexpr std::uint32_t kFloatDivideByZeroCode = 0xC000008E;
constexpr std::uint32_t kFloatInexactResultCode = 0xC000008F;
constexpr std::uint32_t kFloatInvalidOperationCode = 0xC0000090;
constexpr std::uint32_t kFloatOverflowCode = 0xC0000091;
constexpr std::uint32_t kFloatUnderflowCode = 0xC0000093;
constexpr std::uint32_t kIntegerDivideByZeroCode = 0xC0000094;
constexpr std::uint32_t kIntegerOverflowCode = 0xC0000095;
constexpr std::uint32_t kPrivilegedInstructionCode = 0xC0000096;
constexpr std::uint32_t kFatalAppExitCode = 0x40000015;

// The exit code of a process that ended through the filter.
constexpr int kTopLevelFailureExitCode = 4;

// What the filter knows of one failure.
struct ExceptionPointers {
    // The instruction where it happened (for a thrown exception: where the program gave up on it).
    std::uintptr_t address = 0;
    // The thrown object for kCppExceptionCode; empty otherwise.
    std::exception_ptr thrown;
};

// The platform's code of a signal with its si_code (SIGSEGV: access violation, SIGFPE by kind, SIGABRT:
// fatal application exit, ...).
std::uint32_t ExceptionCodeOfSignal(int signal, int signalCode);

// Crash dumps are written only while on (off at start; the start-up turns them on from "EnableCrashDumps").
void EnableCrashDumps(bool on);
bool CrashDumpsEnabled();

// Which top-level failures end in the filter: thrown exceptions only, or processor faults too.
enum class FailureHandlers { ExceptionsOnly, ExceptionsAndFaults };

// Makes the top-level failures end in the filter: a terminate handler, and with ExceptionsAndFaults handlers
// of the fault signals on an alternate stack. Called once at the start of the program, on the UI thread.
void InstallTopLevelFailureHandlers(FailureHandlers handlers);

// The handlers the program installs. A build with AddressSanitizer leaves processor faults to the sanitizer:
// its report names the bad access and where the memory came from and went, where the shell's own handler would
// log only "Win32 exception thrown" and end the process before the sanitizer could speak.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr FailureHandlers kProgramFailureHandlers = FailureHandlers::ExceptionsOnly;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr FailureHandlers kProgramFailureHandlers = FailureHandlers::ExceptionsOnly;
#else
inline constexpr FailureHandlers kProgramFailureHandlers = FailureHandlers::ExceptionsAndFaults;
#endif
#else
inline constexpr FailureHandlers kProgramFailureHandlers = FailureHandlers::ExceptionsAndFaults;
#endif

// Writes the dump (when on), releases the texture cache and the EGL display, and logs the failure at level 3 on
// the application's "parvelmain" channel: std::bad_alloc as "BadAlloc" on the debug output, another
// std::exception by its text, anything else thrown as "an unknown c++ exception was thrown", a fault as
// "Win32 exception thrown". Always returns 1: the caller ends the process.
int TopLevelExceptionFilter(std::uint32_t code, const ExceptionPointers* pointers);

// Writes the dump file now; false when the folder or the file cannot be made.
bool WriteCrashDump(std::uint32_t code, const ExceptionPointers* pointers);

// The dump's file name for a local time: "\OrvoLog\Parvel_20080305_090407.dmp".
Bstrlib::BString CrashDumpFileName(int year, int month, int day, int hour, int minute, int second);

// 16 bytes as "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (a 32-bit, two 16-bit little-endian fields, eight bytes).
std::string FormatGuid(const unsigned char (&bytes)[16]);

}  // namespace Parvel
