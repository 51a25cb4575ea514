// The handlers that turn every top-level failure into one run of the filter and a fixed exit code.

#include "Parvel/CrashDump.h"

#include "Parvel/Application.h"

#include "ondrel/ResourceCache.h"
#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <EGL/egl.h>
#include <csignal>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>

namespace Parvel {

namespace {

std::atomic<bool> g_crashDumpsOn{false};
std::atomic_flag g_inFilter = ATOMIC_FLAG_INIT;

// The filter runs on this stack for faults of the thread that installed the handlers, so a stack overflow is
// reported too.
constexpr std::size_t kAlternateStackSize = 256 * 1024;
alignas(16) char g_alternateStack[kAlternateStackSize];

// A filter that waits on a lock the failed code held (the allocator's, say) must not keep the process alive.
constexpr unsigned kFilterTimeLimitSeconds = 30;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::uintptr_t InstructionAddress(void* context) {
    const auto* machine = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(machine->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(machine->uc_mcontext.pc);
#else
    static_cast<void>(machine);
    return 0;
#endif
}

void LogFailure(std::uint32_t code, const ExceptionPointers* pointers) {
    Application* application = Application::Find();
    if (application == nullptr) return;
    const Log::ScopedLogPtr log = application->GetLog(Bstrlib::BString(u"parvelmain"));
    if (code == kNoMemoryCode) return;
    if (code != kCppExceptionCode) {
        log->Stream(3)->GetStream() << u"Win32 exception thrown";
        return;
    }
    if (pointers == nullptr || !pointers->thrown) return;
    try {
        std::rethrow_exception(pointers->thrown);
    } catch (const std::bad_alloc&) {
        if (log->IsEnabled(3)) platform::OutputDebugString(u"BadAlloc");
    } catch (const std::exception& failure) {
        const std::u16string text = platform::Utf8ToUtf16(failure.what());
        log->Stream(3)->GetStream() << text.c_str();
    } catch (...) {
        log->Stream(3)->GetStream() << u"an unknown c++ exception was thrown";
    }
}

// Runs the filter once and ends the process; a failure inside the filter ends it at once.
[[noreturn]] __attribute__((noinline)) void RunFilterAndExit(std::uint32_t code, const ExceptionPointers& pointers) {
    if (g_inFilter.test_and_set()) std::_Exit(kTopLevelFailureExitCode);
    std::signal(SIGALRM, SIG_DFL);
    // The project's threads block the asynchronous signals (platform/ThreadStart.h): this one takes its alarm.
    sigset_t alarmSignal;
    sigemptyset(&alarmSignal);
    sigaddset(&alarmSignal, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarmSignal, nullptr);
    alarm(kFilterTimeLimitSeconds);
    TopLevelExceptionFilter(code, &pointers);
    std::_Exit(kTopLevelFailureExitCode);
}

[[noreturn]] __attribute__((noinline)) void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    ExceptionPointers pointers;
    pointers.address = InstructionAddress(context);
    RunFilterAndExit(ExceptionCodeOfSignal(signal, info != nullptr ? info->si_code : 0), pointers);
}

// Reached for an exception that nothing catches (the stack is not unwound, so the dump's call stack still
// shows where it was thrown) and for std::terminate called directly (no object: nothing is logged).
[[noreturn]] __attribute__((noinline)) void OnTerminate() {
    ExceptionPointers pointers;
    pointers.address = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    pointers.thrown = std::current_exception();
    RunFilterAndExit(kCppExceptionCode, pointers);
}

}  // namespace

std::uint32_t ExceptionCodeOfSignal(int signal, int signalCode) {
    switch (signal) {
        case SIGSEGV:
            return kAccessViolationCode;
        case SIGBUS:
            return signalCode == BUS_ADRALN ? kDatatypeMisalignmentCode : kInPageErrorCode;
        case SIGILL:
            return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? kPrivilegedInstructionCode
                                                                        : kIllegalInstructionCode;
        case SIGFPE:
            switch (signalCode) {
                case FPE_INTDIV:
                    return kIntegerDivideByZeroCode;
                case FPE_INTOVF:
                    return kIntegerOverflowCode;
                case FPE_FLTDIV:
                    return kFloatDivideByZeroCode;
                case FPE_FLTOVF:
                    return kFloatOverflowCode;
                case FPE_FLTUND:
                    return kFloatUnderflowCode;
                case FPE_FLTRES:
                    return kFloatInexactResultCode;
                default:
                    return kFloatInvalidOperationCode;
            }
        default:
            return kFatalAppExitCode;
    }
}

void EnableCrashDumps(bool on) { g_crashDumpsOn = on; }

bool CrashDumpsEnabled() { return g_crashDumpsOn; }

void InstallTopLevelFailureHandlers(FailureHandlers handlers) {
    std::set_terminate(&OnTerminate);
    if (handlers == FailureHandlers::ExceptionsOnly) return;
    // The first backtrace loads the unwinder, which allocates: do it here rather than inside a fault.
    void* frame = nullptr;
    backtrace(&frame, 1);
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals) sigaction(signal, &action, nullptr);
}

__attribute__((noinline)) int TopLevelExceptionFilter(std::uint32_t code, const ExceptionPointers* pointers) {
    if (CrashDumpsEnabled()) WriteCrashDump(code, pointers);
    // The graphics memory is the device's, not the process's: hand it back before the process goes.
    ondrel::ResourceCache::Destroy();
    const EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY) eglTerminate(display);
    LogFailure(code, pointers);
    return 1;
}

}  // namespace Parvel
