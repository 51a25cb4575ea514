// Linked into every test program that reaches the engine (tests/CMakeLists.txt), and so into every process that
// may draw with Mesa's software driver, the shell started by the process tests included (it inherits the
// environment). Two things the driver does by default break the leak checker at the end of a process:
//
// - It starts threads of its own: llvmpipe's rasterizer threads for each context and the shader disk cache's
//   writer thread for each display. Ended by the test's last eglTerminate, they can still be ending in the
//   kernel when the leak checker stops the process at exit (clang 14's checker crashed on such a thread);
//   alive when a death test forks, the child's checker cannot suspend them and reports what only they hold as
//   leaked. Without threads the driver rasterizes on the calling thread, and without its disk cache it writes
//   nothing under the user's home either.
// - It is unloaded by the last eglTerminate, and the allocations its own statics hold are lost with it: each
//   load after the first would show as a leak of an unknown module. Kept loaded for the whole process, those
//   allocations stay reachable from its data, so the checker sees them as what they are, the driver's own.
//
// Under valgrind there is no leak checker at exit, so the driver is not loaded early there: its loading is
// reported falsely on this glibc (the loader compares the run path of the driver's code-generation library a word
// at a time, reading past the end of its own block whenever the environment's size leaves the string there), and
// a report outside our code would fail the valgrind run for no fault of ours. The rows run under valgrind draw
// nothing; one that drew would load the driver and meet the same report.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <valgrind/valgrind.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testkit::gl_driver {
namespace {

// Set before main, so no test and no other environment draws before it.
const bool g_driverWithoutThreads = [] {
    ::setenv("LP_NUM_THREADS", "0", 1);
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return true;
}();

// Pins every loaded DRI driver module (RTLD_NODELETE) for the rest of the process.
void KeepGlDriverLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (path.find("/dri/") != std::string::npos) {
                static_cast<std::vector<std::string>*>(found)->push_back(path);
            }
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) {
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

// Loads the driver the stage's off-screen output uses before any test runs, and keeps it.
class GlDriverPin final : public ::testing::Environment {
public:
    void SetUp() override {
        if (RUNNING_ON_VALGRIND) return;
        const EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) == EGL_FALSE) return;
        KeepGlDriverLoaded();
        eglTerminate(display);
    }
};

const auto* const g_pin = ::testing::AddGlobalTestEnvironment(new GlDriverPin);

}  // namespace
}  // namespace testkit::gl_driver
