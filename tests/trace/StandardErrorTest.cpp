// The default debug output into a standard error whose reader takes nothing: a text waits only a moment and
// later ones not at all, the file description shared with other programs keeps its flags, and once the reader
// takes again it hears how many texts were dropped, in a line of its own ahead of the next one. Texts of several
// threads, and texts longer than the channel holds, arrive whole or not at all, whatever the reader's pace.

#include "kit/FreshProcess.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

TEST(StandardError, TheNoticeOfDroppedTextsIsALineOfItsOwnAfterATextThatEndedWithinALine) {
    testkit::InFreshProcess([] {
        const Channel channel{"pipe", false};
        int ends[2];
        Open(channel, ends);
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(ends[1], STDERR_FILENO);
        platform::OutputDebugString(u"begun");
        const std::string begun = Drain(ends[0]);
        Fill(channel, ends[1]);
        platform::OutputDebugString(u"dropped\n");
        Drain(ends[0]);
        platform::OutputDebugString(u"after\n");
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        const std::string heard = Drain(ends[0]);
        ::close(ends[0]);
        ::close(ends[1]);

        EXPECT_EQ(begun, "begun");
        EXPECT_EQ(heard, "\n(1 text of debug output dropped: their reader did not take them)\nafter\n");
    });
}

// Reads a channel on a thread of its own, at a given pace, until the test has heard what it waits for.
class Reader {
public:
    // `step` bytes at a time, pausing `pause` after each read (0: as fast as the channel gives them).
    Reader(int reading, std::size_t step, std::chrono::milliseconds pause)
        : thread_([this, reading, step, pause] { Read(reading, step, pause); }) {}
    ~Reader() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        thread_.join();
    }

    // Whether the text was heard within the wait.
    bool Heard(const std::string& text, std::chrono::seconds wait) {
        std::unique_lock<std::mutex> lock(mutex_);
        return grew_.wait_for(lock, wait, [&] { return heard_.find(text) != std::string::npos; });
    }

    std::string HeardSoFar() {
        std::lock_guard<std::mutex> lock(mutex_);
        return heard_;
    }

private:
    void Read(int reading, std::size_t step, std::chrono::milliseconds pause) {
        std::vector<char> chunk(step);
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) return;
            }
            pollfd ready{reading, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0) continue;
            const ssize_t count = ::read(reading, chunk.data(), chunk.size());
            if (count <= 0) return;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                heard_.append(chunk.data(), static_cast<std::size_t>(count));
            }
            grew_.notify_all();
            std::this_thread::sleep_for(pause);
        }
    }

    std::mutex mutex_;
    std::condition_variable grew_;
    std::string heard_;
    bool stopping_ = false;
    std::thread thread_;
};

// A text of the writer's own letter, one line: "<writer>.<number> " then the letter to the given size.
std::u16string Text(int writer, int number, std::size_t size) {
    std::u16string text = platform::Utf8ToUtf16(std::to_string(writer) + "." + std::to_string(number) + " ");
    text.append(size - text.size() - 1, static_cast<char16_t>(u'A' + writer));
    text.push_back(u'\n');
    return text;
}

// Whether the line is a whole text of the given size, as Text writes it.
bool IsWholeText(const std::string& line, std::size_t size) {
    const std::size_t dot = line.find('.');
    const std::size_t space = line.find(' ');
    if (line.size() + 1 != size || dot == 0 || dot == std::string::npos || space == std::string::npos || space < dot) {
        return false;
    }
    const std::string writer = line.substr(0, dot);
    if (writer.find_first_not_of("0123456789") != std::string::npos) return false;
    const char letter = static_cast<char>('A' + std::stoi(writer));
    return line.find_first_not_of(letter, space + 1) == std::string::npos;
}

bool IsNotice(const std::string& line) {
    const std::string ending = " of debug output dropped: their reader did not take them)";
    if (line.size() < ending.size() + 2 || line.front() != '(' ||
        line.compare(line.size() - ending.size(), ending.size(), ending) != 0) {
        return false;
    }
    const std::string count = line.substr(1, line.size() - ending.size() - 1);
    const std::size_t digits = count.find_first_not_of("0123456789");
    return digits > 0 && digits != std::string::npos &&
           (count.substr(digits) == " text" || count.substr(digits) == " texts");
}

// The lines heard before the first "end" line that are neither a whole text of the given size nor a notice.
std::vector<std::string> BrokenLines(const std::string& heard, std::size_t size) {
    std::vector<std::string> broken;
    std::istringstream lines(heard);
    for (std::string line; std::getline(lines, line) && line != "end";) {
        if (!IsWholeText(line, size) && !IsNotice(line)) {
            broken.push_back(line.substr(0, 40) + "... (" + std::to_string(line.size()) + " bytes)");
        }
    }
    return broken;
}

struct Pace {
    const char* name;
    int writers;
    std::size_t size;  // of each text
    std::size_t step;  // bytes the reader takes at a time
    std::chrono::milliseconds pause;  // after each read
    int pages;  // what the channel holds, in pages; 0 leaves it as made
};

// Makes the channel hold about `bytes`, so that the texts are longer than it.
void Shrink(const Channel& channel, int writing, int bytes) {
    if (channel.socket) {
        ASSERT_EQ(::setsockopt(writing, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes), 0);
    } else {
        ASSERT_GT(::fcntl(writing, F_SETPIPE_SZ, bytes), 0);
    }
}

// Threads write long texts while the reader takes them at its pace; then "end" is written until it is heard (a
// text begun before it is finished first, and a reader still behind may cost it).
TEST(StandardError, TextsArriveWholeOrNotAtAllWhateverTheWritersAndTheReadersPace) {
    const Pace paces[] = {
        {"two threads, a reader that takes all the time", 2, 12388, 65536, std::chrono::milliseconds(0), 0},
        {"texts longer than the pipe holds, a slow reader", 1, 10000, 512, std::chrono::milliseconds(2), 1},
        {"two threads, texts longer than the pipe, a slow reader", 2, 10000, 1024, std::chrono::milliseconds(1), 1},
    };
    for (const Pace& pace : paces) {
        for (const Channel& channel : {Channel{"pipe", false}, Channel{"socket", true}}) {
            testkit::InFreshProcess([&] {
                int ends[2];
                Open(channel, ends);
                if (pace.pages > 0) Shrink(channel, ends[1], pace.pages * 4096);
                const int saved = ::dup(STDERR_FILENO);
                ::dup2(ends[1], STDERR_FILENO);
                std::string heard;
                bool ended = false;
                {
                    Reader reader(ends[0], pace.step, pace.pause);
                    std::vector<std::thread> writers;
                    for (int writer = 0; writer < pace.writers; ++writer) {
                        writers.emplace_back([&pace, writer] {
                            for (int number = 0; number < 30; ++number) {
                                platform::OutputDebugString(Text(writer, number, pace.size));
                            }
                        });
                    }
                    for (std::thread& writer : writers) writer.join();
                    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                    while (!ended && std::chrono::steady_clock::now() < guard) {
                        platform::OutputDebugString(u"end\n");
                        ended = reader.Heard("\nend\n", std::chrono::seconds(1));
                    }
                    heard = reader.HeardSoFar();
                }
                ::dup2(saved, STDERR_FILENO);
                ::close(saved);
                ::close(ends[0]);
                ::close(ends[1]);

                EXPECT_TRUE(ended) << pace.name << ", " << channel.name;
                const std::vector<std::string> broken = BrokenLines(heard, pace.size);
                EXPECT_TRUE(broken.empty()) << pace.name << ", " << channel.name << ": " << broken.size()
                                            << " lines cut or mixed, the first " << broken.front();
            });
        }
    }
}

}  // namespace
