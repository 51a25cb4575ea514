#include "platform/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace platform {

void OpenClosedStandardDescriptors() {
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(standard, F_GETFD) != -1 || errno != EBADF) continue;
        // Those below are open by now, so the lowest free number, which open takes, is this one. Not closed on
        // exec: a program started from here finds its standard descriptors open too.
        if (::open("/dev/null", standard == STDIN_FILENO ? O_RDONLY : O_WRONLY) < 0) {
            ::open("/", O_RDONLY | O_DIRECTORY);
        }
    }
}

}  // namespace platform
