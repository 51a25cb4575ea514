#include "kit/FailingIconvOpen.h"

#include <dlfcn.h>
#include <iconv.h>

#include <cerrno>

namespace testkit {
namespace {

thread_local int t_error = 0;  // 0: not failing

}  // namespace

FailingIconvOpen::FailingIconvOpen(int error) : previous_(t_error) { t_error = error; }

FailingIconvOpen::~FailingIconvOpen() { t_error = previous_; }

}  // namespace testkit

// Found before the C library's by the shared libraries of a program that links this file.
extern "C" iconv_t iconv_open(const char* to, const char* from) {
    if (testkit::t_error != 0) {
        errno = testkit::t_error;
        return reinterpret_cast<iconv_t>(-1);
    }
    using Open = iconv_t (*)(const char*, const char*);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "iconv_open"));
    return real(to, from);
}
