// The end of a process: the main thread's queue goes with the thread's other locals when main returns, before
// the static objects are destroyed. A static object that still holds a timer and a window calls into the window
// system from its destructor; each call is refused without touching the queue that went, and the process ends
// cleanly (under the sanitizers, without a report).

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

TEST(ProcessEndTest, CallsFromAStaticObjectAfterTheMainQueueWentAreRefused) {
    std::FILE* process = ::popen(EXIT_HELPER " 2>&1", "r");
    ASSERT_NE(process, nullptr);
    std::string output;
    char chunk[512];
    for (std::size_t read = 0; (read = std::fread(chunk, 1, sizeof chunk, process)) > 0;) output.append(chunk, read);
    const int status = ::pclose(process);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(output,
              "ticked\n"
              "KillTimer 0\n"
              "SetTimer 0\n"
              "PeekMessage 0\n"
              "GetMessage -1\n"
              "MsgWaitForMessages -1\n"
              "PostThreadMessage 0\n"
              "SendMessage 0\n"
              "DestroyWindow 0\n"
              "CreateWindow 0\n"
              "DispatchMessage 0\n");
}

}  // namespace
