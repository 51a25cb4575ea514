// The default debug output into a standard error whose reader takes nothing: a text waits only a moment and
// later ones not at all, the file description shared with other programs keeps its flags, and once the reader
// takes again it hears how many texts were dropped, ahead of the next one.

#include "kit/FreshProcess.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

namespace {

struct Channel {
    const char* name;
    bool socket;  // a stream socket (a log collector's), else a pipe (`| less`, a stalled reader)
};

// The channel's reading and writing ends; the writing end as blocking as the shell's standard error is.
void Open(const Channel& channel, int ends[2]) {
    ASSERT_EQ(channel.socket ? ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) : ::pipe2(ends, O_CLOEXEC), 0);
}

// Writes into the channel until it takes not one byte more, without changing the flags of its writing end.
void Fill(const Channel& channel, int writing) {
    const int flags = ::fcntl(writing, F_GETFL);
    // A pipe's description here is the test's alone, so it may be non-blocking while it is filled.
    if (!channel.socket) ::fcntl(writing, F_SETFL, flags | O_NONBLOCK);
    const auto put = [&](const std::string& block) {
        return channel.socket ? ::send(writing, block.data(), block.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                              : ::write(writing, block.data(), block.size());
    };
    for (const std::size_t size : {std::size_t{4096}, std::size_t{1}}) {
        while (put(std::string(size, 'x')) > 0) {
        }
    }
    ::fcntl(writing, F_SETFL, flags);
}

// Everything waiting in the channel, read without waiting.
std::string Drain(int reading) {
    const int flags = ::fcntl(reading, F_GETFL);
    ::fcntl(reading, F_SETFL, flags | O_NONBLOCK);
    std::string text;
    char chunk[4096];
    for (ssize_t count; (count = ::read(reading, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(count));
    ::fcntl(reading, F_SETFL, flags);
    return text;
}

TEST(StandardError, AReaderThatTakesNothingCostsTextsAndHearsHowManyOnceItReadsAgain) {
    testkit::InFreshProcess([] {
        for (const Channel& channel : {Channel{"pipe", false}, Channel{"socket", true}}) {
            int ends[2];
            Open(channel, ends);
            Fill(channel, ends[1]);
            const int saved = ::dup(STDERR_FILENO);
            ::dup2(ends[1], STDERR_FILENO);
            std::future<void> writing = std::async(std::launch::async, [] {
                for (const char16_t* text : {u"one\n", u"two\n", u"three\n"}) platform::OutputDebugString(text);
            });
            // The guard only stops a hung test; a writer that waits on the reader never returns before the drain.
            const bool returned = writing.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
            const std::string filler = Drain(ends[0]);
            platform::OutputDebugString(u"after\n");
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
            const std::string heard = Drain(ends[0]);
            const int flags = ::fcntl(ends[1], F_GETFL);
            ::close(ends[0]);
            ::close(ends[1]);

            EXPECT_TRUE(returned) << channel.name << ": the writer waited on the reader";
            EXPECT_EQ(filler.find_first_not_of('x'), std::string::npos) << channel.name << ": no text squeezed in";
            EXPECT_EQ(heard, "(3 texts of debug output dropped: their reader did not take them)\nafter\n")
                << channel.name;
            EXPECT_EQ(flags & O_NONBLOCK, 0) << channel.name << ": the shared description keeps its flags";
        }
    });
}

}  // namespace
