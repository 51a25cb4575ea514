// A folder (and a file) swapped for a link out of the device root, over and over, while the file layer reads,
// lists, writes, moves and deletes through it: every operation sees the folder or is refused, none reaches out.
// PARVEL_LINK_SWAP_ROUNDS asks for a longer run by hand (the default is a short one).

#include "RootWithOutside.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::FileAccess;
using platform::FileDisposition;
using platform::FileError;

// Six characters; the writes below pass that length as a number, so changing this text means
// changing them too.
constexpr const char* kInside = "inside";

// An unset or empty variable gives 400 rounds. atol yields 0 for text that is not a number, and
// that is raised to 1, so the loop runs at least once.
long Rounds() {
    if (const char* text = std::getenv("PARVEL_LINK_SWAP_ROUNDS"); text != nullptr && *text != '\0') {
        return std::max(1L, std::atol(text));
    }
    return 400;
}

std::string Content(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class LinkSwapRace : public RootWithOutside {
protected:
    // The outside folder gets the same file names with different content, so the bytes read tell
    // which side was reached. outside-only.txt has no twin inside, so seeing it at all means the
    // link was followed.
    void SetUp() override {
        RootWithOutside::SetUp();
        for (const char* name : {"file.txt", "victim.txt", "m1.txt", "note.txt", "outside-only.txt"}) {
            std::ofstream(outside_ / name) << "outside";
        }
        for (const char* name : {"swap/file.txt", "swap/victim.txt", "swap/m1.txt", "note.txt"}) {
            MakeHostFile(name, kInside);
        }
        fs::create_directory_symlink(outside_, root() / "swap-link");
        fs::create_symlink(outside_ / "note.txt", root() / "note-link");
    }

    // Exchanges the folder with the folder link, and the file with the file link, each in one step.
    bool Swap() const {
        const std::string base = root().string() + "/";
        // RENAME_EXCHANGE needs both names to exist and leaves neither missing in between, so a
        // refused operation is not just one that hit a gap. The second exchange is tried only if
        // the first succeeded.
        return ::renameat2(AT_FDCWD, (base + "swap").c_str(), AT_FDCWD, (base + "swap-link").c_str(),
                           RENAME_EXCHANGE) == 0 &&
               ::renameat2(AT_FDCWD, (base + "note.txt").c_str(), AT_FDCWD, (base + "note-link").c_str(),
                           RENAME_EXCHANGE) == 0;
    }
};

TEST_F(LinkSwapRace, NoOperationReachesOutOfTheRoot) {
    // Taken before the swapping starts, as the reference for the comparison at the end.
    const auto before = Outside();
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    // The thread shares just the two atomics with the test. The wait below holds the rounds back
    // until a first swap has worked, so they run against names that really change.
    std::thread swapper([&] {
        while (!stop.load()) {
            if (Swap()) swaps.fetch_add(1);
        }
    });
    while (swaps.load() == 0) std::this_thread::yield();

    long done = 0;
    long refused = 0;
    long escapes = 0;
    // Being refused is as acceptable as succeeding, since either side of the swap may be met; only
    // an escape counts against the layer. The counters are plain longs because the main thread
    // alone uses them.
    auto judge = [&](bool succeeded, bool escaped) {
        escapes += escaped ? 1 : 0;
        (succeeded ? done : refused) += 1;
    };
    const long rounds = Rounds();
    for (long round = 0; round < rounds; ++round) {
        const auto read = platform::ReadWholeFile(u"\\swap\\file.txt");
        judge(read.ok(), read && Content(*read) != kInside);
        const auto note = platform::ReadWholeFile(u"\\note.txt");
        judge(note.ok(), note && Content(*note) != kInside);
        judge(platform::ReadWholeFile(u"\\swap\\outside-only.txt").ok(), platform::GetFileAttributes(u"\\swap\\outside-only.txt").ok());
        const auto listed = platform::FindFiles(u"\\swap\\*");
        bool listedOutside = false;
        if (listed) {
            for (const auto& entry : *listed) listedOutside |= entry.name == u"outside-only.txt";
        }
        judge(listed.ok(), listedOutside);
        // A write cannot tell here which side it reached, so no escape is flagged; the comparison
        // of the outside folder at the end would reveal it. The same goes for the moves and the
        // delete.
        if (auto file = platform::File::Open(u"\\swap\\file.txt", FileAccess::ReadWrite, FileDisposition::OpenExisting)) {
            judge(file->Write(kInside, 6).ok(), false);
        } else {
            judge(false, false);
        }
        const FileError moved = platform::MoveFile(u"\\swap\\m1.txt", u"\\swap\\m2.txt");
        judge(moved == FileError::None, false);
        // Moves the file back so that the next round finds m1.txt again; if this is refused, it
        // stays behind as m2.txt.
        if (moved == FileError::None) judge(platform::MoveFile(u"\\swap\\m2.txt", u"\\swap\\m1.txt") == FileError::None, false);
        judge(platform::DeleteFile(u"\\swap\\victim.txt") == FileError::None, false);
        // Puts back the file just deleted, so later rounds have something to delete.
        if (auto file = platform::File::Open(u"\\swap\\victim.txt", FileAccess::Write, FileDisposition::CreateAlways)) {
            judge(file->Write(kInside, 6).ok(), false);
        } else {
            judge(false, false);
        }
    }
    stop.store(true);
    // The thread uses locals of this test by reference and must have ended before they go;
    // destroying a thread that was not joined would also end the program.
    swapper.join();

    std::cout << "link swap race: " << rounds << " rounds, " << swaps.load() << " swaps, " << done
              << " operations done, " << refused << " refused, " << escapes << " reached out of the root\n";
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(Outside(), before);
    // Without this, a layer that refused everything would pass.
    EXPECT_GT(done, 0);
}

}  // namespace
