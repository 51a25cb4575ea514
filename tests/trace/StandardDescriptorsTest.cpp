// A program started with standard descriptors closed opens them on /dev/null first, so the first files it opens
// take other numbers and its output never goes into one of them.

#include "kit/FreshProcess.h"

#include "platform/StandardDescriptors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One case: the redirections as a shell would write them, used in failure messages, and the
// descriptors they close.
struct Start {
    const char* name;
    std::vector<int> closed;
};

// What a descriptor is: its file and how it is open; none when it is closed.
struct Seen {
    bool open = false;
    dev_t device = 0;
    ino_t inode = 0;
    int access = 0;
};

// F_GETFL fails on a closed descriptor, which gives the empty Seen. Only the access mode is kept
// of the flags, so others such as O_APPEND play no part in the comparison.
Seen Look(int descriptor) {
    struct stat status {};
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fstat(descriptor, &status) != 0) return {};
    return Seen{true, status.st_dev, status.st_ino, flags & O_ACCMODE};
}

TEST(StandardDescriptors, ThoseClosedAtTheStartAreOpenedOnDevNullAndNoFileTakesTheirNumbers) {
    const Start starts[] = {
        {"2>&-", {2}}, {">&- 2>&-", {1, 2}}, {"<&- >&- 2>&-", {0, 1, 2}}, {"<&-", {0}}, {">&-", {1}},
    };
    for (const Start& start : starts) {
        testkit::InFreshProcess([&] {
            const std::string file = ::testing::TempDir() + "standard-descriptors-" + std::to_string(::getpid());
            // Device and inode together identify a file, so this sample is what a descriptor
            // opened on /dev/null must match. It is closed again before the test closes any
            // standard descriptor.
            const Seen null = [] {
                const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                const Seen seen = Look(descriptor);
                ::close(descriptor);
                return seen;
            }();
            Seen before[3];
            int kept[3];
            for (int standard = 0; standard < 3; ++standard) {
                before[standard] = Look(standard);
                // The copies are numbered 10 or higher, so they cannot take one of the numbers 0
                // to 2 that the test is about to free.
                kept[standard] = ::fcntl(standard, F_DUPFD_CLOEXEC, 10);
            }
            for (const int standard : start.closed) ::close(standard);

            platform::OpenClosedStandardDescriptors();
            Seen after[3];
            for (int standard = 0; standard < 3; ++standard) after[standard] = Look(standard);
            // open takes the lowest free number. Had descriptor 2 stayed closed, this file would
            // become 2 and receive the program's error output.
            const int opened = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

            ::close(opened);
            std::remove(file.c_str());
            // The original descriptors come back before the first EXPECT, so that a failure
            // message reaches the real output.
            for (int standard = 0; standard < 3; ++standard) {
                ::dup2(kept[standard], standard);
                ::close(kept[standard]);
            }
            EXPECT_GT(opened, 2) << start.name;
            for (int standard = 0; standard < 3; ++standard) {
                const bool closed = std::find(start.closed.begin(), start.closed.end(), standard) != start.closed.end();
                // A descriptor that was open at the start must still be the same file; only the
                // closed ones turn into /dev/null.
                const Seen& expected = closed ? null : before[standard];
                EXPECT_TRUE(after[standard].open) << start.name << ", descriptor " << standard;
                EXPECT_EQ(after[standard].device, expected.device) << start.name << ", descriptor " << standard;
                EXPECT_EQ(after[standard].inode, expected.inode) << start.name << ", descriptor " << standard;
                if (closed) {
                    EXPECT_EQ(after[standard].access, standard == 0 ? O_RDONLY : O_WRONLY)
                        << start.name << ", descriptor " << standard;
                }
            }
        });
    }
}

}  // namespace
