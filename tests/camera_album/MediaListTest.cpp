// The media list as the album module reads it: the file's units, lines and fields, which files become items of
// which type, the 99-item limit, and the named mutex shared with the indexer.

#include "AlbumFixture.h"
#include "GifFixtures.h"

#include "AnimatedGif.h"
#include "OrvoAlbumModule.h"

#include "kit/ChildSpawn.h"
#include "platform/AlbumPrograms.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <iterator>

namespace albumtest {
namespace {

using Parvel::Services::CameraAlbum::COrvoAlbumModule;
using Parvel::Services::CameraAlbum::MediaItem;

// The module's items, one "name|a|b|text|type|playable" line each (name: the path after "\Pictures\").
std::string Items(const COrvoAlbumModule& module) {
    // Each item adds one line ending in LF, so the order and the number of items are compared
    // along with the fields; a module without items gives an empty string.
    std::string listing;
    for (std::size_t i = 0; i < module.GetCount(); ++i) {
        const MediaItem* item = module.GetItem(static_cast<std::int64_t>(i));
        std::string path = platform::Utf16ToUtf8(item->path);
        // "\Pictures\" is 10 units long, so substr(10) leaves the bare name; a path that starts
        // otherwise is printed whole and would show up in the comparison.
        if (path.rfind("\\Pictures\\", 0) == 0) path = path.substr(10);
        listing += path + "|" + std::to_string(item->a) + "|" + std::to_string(item->b) + "|" +
                   platform::Utf16ToUtf8(item->text) + "|" + std::to_string(static_cast<int>(item->type)) + "|" +
                   (item->playable ? "1" : "0") + "\n";
    }
    return listing;
}

// googletest builds a new fixture for each test, so every test starts with these files. They must
// exist because the module skips list lines whose file is missing. No list file is written here,
// and FailedReloadsKeepTheList relies on that for its first check.
class MediaListTest : public AlbumFixture {
protected:
    MediaListTest() {
        for (const char* name : {"a.jpg", "b.jpg", "c.png", "v.3gp", "v.3G2", "v.mp4", "v.Avi", "w.wmv", "w.WMV",
                                 "noext", "dot.jpegxy"}) {
            MakeFile(name);
        }
        // The braces fill GifShape in order: frames, controlBlockSize, withControl,
        // truncateLastFrame, comment. So {2, 5} is two frames with 5-byte control blocks, and {2,
        // 4, true, true} is two frames with the last one cut off.
        MakeFile("one.gif", MakeGif({}));
        MakeFile("two.gif", MakeGif({2}));
        MakeFile("block5.gif", MakeGif({2, 5}));
        MakeFile("cut.gif", MakeGif({2, 4, true, true}));
        MakeFile("plain.gif", MakeGif({2, 4, false, false, true}));
        MakeFile("short.gif", "GIF89a");
    }
};

TEST_F(MediaListTest, LinesAndFields) {
    const std::string x259(259, 'x');
    const std::string y57(57, 'y');
    // The first part is 20 units of path and numbers plus 1003 of 'x', exactly 1023, so the second
    // path starts where the next read begins. With the 20 + 57 units after it the line is 1100
    // units long, and it gives two items.
    const std::string longLine = "\\Pictures\\a.jpg:1:2:" + std::string(1023 - 20, 'x') + "\\Pictures\\b.jpg:5:6:" + y57;
    // '4' is the 779th unit, the last one parsed; '2' after it is not read.
    const std::string cutLine = "\\Pictures\\a.jpg:1:" + std::string(779 - 18 - 1, ' ') + "42:text";
    struct Case {
        const char* name;
        std::string list;
        std::string items;
    };
    // A run of colons counts as one separator, so a field cannot be left empty:
    // ":::\Pictures\a.jpg:::7::8:::t:x" gives 7, 8 and "t", and the fifth field is dropped.
    // Numbers may have leading blanks and a sign, stop at the first other character, are 0 without
    // digits and are clamped to the 32-bit range. A line left empty once CR and marks are removed
    // ends the list, while one of colons alone is only skipped.
    const Case cases[] = {
        {"byte-order marks and CR anywhere", "\xEF\xBB\xBF\\Pictures\\a.jpg:1:2:first\r\n\\Pic\rtures\\b.jpg:3\xEF\xBB\xBF:4:sec\rond\r\n",
         "a.jpg|1|2|first|0|0\nb.jpg|3|4|second|0|0\n"},
        {"path only, CR LF", "\\Pictures\\a.jpg\r\n", "a.jpg|0|0||0|0\n"},
        {"no end of line at the end of the file", "\\Pictures\\a.jpg:1", "a.jpg|1|0||0|0\n"},
        {"separator runs and leading separators", ":::\\Pictures\\a.jpg:::7::8:::t:x\n", "a.jpg|7|8|t|0|0\n"},
        {"blanks and signs", "\\Pictures\\a.jpg: -12:+5x:t\n\\Pictures\\b.jpg:\t+0:-:t\n",
         "a.jpg|-12|5|t|0|0\nb.jpg|0|0|t|0|0\n"},
        {"no digits and too many", "\\Pictures\\a.jpg:abc:99999999999:t\n\\Pictures\\b.jpg:-99999999999\n",
         "a.jpg|0|2147483647|t|0|0\nb.jpg|-2147483648|0||0|0\n"},
        {"missing fields", "\\Pictures\\a.jpg:5\n\\Pictures\\b.jpg:5:6\n", "a.jpg|5|0||0|0\nb.jpg|5|6||0|0\n"},
        {"an empty third line ends the list", "\\Pictures\\a.jpg\n\\Pictures\\b.jpg\n\n\\Pictures\\c.png\n",
         "a.jpg|0|0||0|0\nb.jpg|0|0||0|0\n"},
        {"a line of CR and marks ends the list", "\\Pictures\\a.jpg\n\r\xEF\xBB\xBF\r\n\\Pictures\\b.jpg\n",
         "a.jpg|0|0||0|0\n"},
        {"a line without a path is skipped", ":::\n\\Pictures\\a.jpg\n", "a.jpg|0|0||0|0\n"},
        {"missing files are skipped", "\\Pictures\\gone.jpg\n\\Pictures\\a.jpg\n", "a.jpg|0|0||0|0\n"},
        {"text longer than 259 units is cut", "\\Pictures\\a.jpg:1:2:" + std::string(300, 'x') + "\n",
         "a.jpg|1|2|" + x259 + "|0|0\n"},
        {"a 1100-unit line is read as two", longLine + "\n", "a.jpg|1|2|" + x259 + "|0|0\nb.jpg|5|6|" + y57 + "|0|0\n"},
        {"only 779 units are parsed", cutLine + "\n", "a.jpg|1|4||0|0\n"},
        {"a line of exactly 1023 units ends the list with its LF",
         "\\Pictures\\a.jpg:1:2:" + std::string(1023 - 20, 'x') + "\n\\Pictures\\b.jpg\n",
         "a.jpg|1|2|" + x259 + "|0|0\n"},
    };
    for (const Case& c : cases) {
        WriteList(c.list);
        // A new module for each case, because a failed reload keeps the earlier items and could
        // hide the failure behind the previous case's list.
        COrvoAlbumModule module;
        EXPECT_TRUE(module.Reload()) << c.name;
        EXPECT_EQ(Items(module), c.items) << c.name;
    }
}

TEST_F(MediaListTest, UnitsOutsideLines) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string items;
    };
    // These bytes go to the file as they are. A file with no units at all still reloads
    // successfully and gives an empty list, unlike an absent file, which makes the reload fail.
    const Case cases[] = {
        {"no byte-order mark", Utf16le("\\Pictures\\a.jpg\n"), "a.jpg|0|0||0|0\n"},
        {"an odd last byte", "\xFF\xFE" + Utf16le("\\Pictures\\a.jpg\n") + "\x41", "a.jpg|0|0||0|0\n"},
        {"only the mark", "\xFF\xFE", ""},
        {"an empty file", "", ""},
    };
    for (const Case& c : cases) {
        WriteListBytes(c.bytes);
        COrvoAlbumModule module;
        EXPECT_TRUE(module.Reload()) << c.name;
        EXPECT_EQ(Items(module), c.items) << c.name;
    }
}

TEST_F(MediaListTest, Classification) {
    WriteList(
        "\\Pictures\\w.wmv\n\\Pictures\\w.WMV\n\\Pictures\\v.3gp\n\\Pictures\\v.3G2\n\\Pictures\\v.mp4\n"
        "\\Pictures\\v.Avi\n\\Pictures\\one.gif\n\\Pictures\\two.gif\n\\Pictures\\block5.gif\n\\Pictures\\cut.gif\n"
        "\\Pictures\\plain.gif\n\\Pictures\\short.gif\n\\Pictures\\noext\n\\Pictures\\dot.jpegxy\n\\Pictures\\c.png\n");
    COrvoAlbumModule module;
    ASSERT_TRUE(module.Reload());
    // Both WMV files exist but are left out, whatever the case of the extension. Type 1 is for the
    // video extensions, also matched without regard to case, 2 for GIFs and 0 for the rest, even
    // without a known extension. A GIF is playable only if it is animated: two.gif and plain.gif
    // are, while block5.gif, cut.gif and short.gif stay in the list as unplayable items.
    EXPECT_EQ(Items(module),
              "v.3gp|0|0||1|1\nv.3G2|0|0||1|1\nv.mp4|0|0||1|1\nv.Avi|0|0||1|1\n"
              "one.gif|0|0||2|0\ntwo.gif|0|0||2|1\nblock5.gif|0|0||2|0\ncut.gif|0|0||2|0\nplain.gif|0|0||2|1\n"
              "short.gif|0|0||2|0\nnoext|0|0||0|0\ndot.jpegxy|0|0||0|0\nc.png|0|0||0|0\n");
}

TEST_F(MediaListTest, AtMost99Items) {
    std::string list;
    // The same path on all 150 lines shows that duplicates are kept; the number in the first field
    // tells which line each item came from.
    for (int i = 0; i < 150; ++i) list += "\\Pictures\\a.jpg:" + std::to_string(i) + "\n";
    WriteList(list);
    COrvoAlbumModule module;
    ASSERT_TRUE(module.Reload());
    ASSERT_EQ(module.GetCount(), 99u);
    // Items keep the order of the file, so the last one kept, at index 98, comes from the line
    // numbered 98; the indexes just outside the list give null.
    EXPECT_EQ(module.GetItem(98)->a, 98);
    EXPECT_EQ(module.GetItem(99), nullptr);
    EXPECT_EQ(module.GetItem(-1), nullptr);
}

TEST_F(MediaListTest, SlideshowFlagFollowsStillImages) {
    COrvoAlbumModule module;
    EXPECT_EQ(module.GetEnableSlideshow(), 1u) << "before the first reload";
    // A video and an animated GIF are both playable, so the list holds no still image and the flag
    // drops to 0; one JPEG in the next list brings it back to 1.
    WriteList("\\Pictures\\v.3gp\n\\Pictures\\two.gif\n");
    ASSERT_TRUE(module.Reload());
    EXPECT_EQ(module.GetEnableSlideshow(), 0u);
    WriteList("\\Pictures\\v.3gp\n\\Pictures\\a.jpg\n");
    ASSERT_TRUE(module.Reload());
    EXPECT_EQ(module.GetEnableSlideshow(), 1u);
}

TEST_F(MediaListTest, FailedReloadsKeepTheList) {
    COrvoAlbumModule module;
    EXPECT_FALSE(module.Reload()) << "no file yet";
    WriteList("\\Pictures\\v.3gp\n");
    ASSERT_TRUE(module.Reload());

    // The indexer holds the mutex past the 5 s that a reload waits on the clock.
    WriteList("\\Pictures\\a.jpg\n\\Pictures\\b.jpg\n");
    // The new list is already on disk when the mutex is taken, so a reload that ignored the mutex
    // would show two items instead of the old video.
    platform::album_simulation::AlbumIndexer indexer;
    ASSERT_TRUE(indexer.HoldMutex());
    const std::int64_t before = clock.Counter();
    EXPECT_FALSE(module.Reload());
    EXPECT_GE(clock.Counter() - before, platform::MillisecondsToTicks(5000));
    // Both the items and the slideshow flag must stay as the last successful reload left them,
    // since the flag is worked out from the list.
    EXPECT_EQ(Items(module), "v.3gp|0|0||1|1\n");
    EXPECT_EQ(module.GetEnableSlideshow(), 0u);

    indexer.ReleaseMutex();
    // The same file now loads, which shows that only the held mutex made the reload before it
    // fail.
    ASSERT_TRUE(module.Reload());
    EXPECT_EQ(module.GetCount(), 2u);

    // With the mutex free, the missing file alone must make the reload fail, and the two items
    // must survive that too.
    std::filesystem::remove(root() / kListFile);
    EXPECT_FALSE(module.Reload());
    EXPECT_EQ(module.GetCount(), 2u);
}

using IndexerScanTest = AlbumFixture;

TEST_F(IndexerScanTest, AVideosFramePictureIsPartOfTheVideo) {
    // "<video>.thumb.png" beside its video stands for the video's frame; without the video it is a picture.
    for (const char* name : {"Walk.3gp", "walk.3GP.Thumb.PNG", "lone.mp4.thumb.png", "sea.jpg"}) MakeFile(name);
    platform::album_simulation::AlbumIndexer indexer({u"\\Pictures", std::nullopt});
    ASSERT_TRUE(indexer.Update());
    std::ifstream file(root() / kListFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The thumbnail of Walk.3gp is matched although the case differs in both the video's name and
    // the suffix. The comparison is byte for byte, so it also fixes the leading byte-order mark,
    // the zero numbers, the file name as text, CR LF and the order of the lines.
    EXPECT_EQ(bytes, "\xFF\xFE" + Utf16le("\\Pictures\\Walk.3gp:0:0:Walk.3gp\r\n"
                                          "\\Pictures\\lone.mp4.thumb.png:0:0:lone.mp4.thumb.png\r\n"
                                          "\\Pictures\\sea.jpg:0:0:sea.jpg\r\n"));
}

TEST_F(MediaListTest, ADeadHoldersMutexIsTaken) {
    WriteList("\\Pictures\\a.jpg\n");
    const std::string lockFile = std::string(std::getenv("PARVEL_RUNTIME_DIR")) + "/mutex-CAMERA_ALBUM_MUTEX.lock";
    COrvoAlbumModule module;  // makes the runtime folder and the lock file
    // The child reports over ready whether it got the lock, and blocks on hold, to which nothing
    // is ever written.
    int ready[2];
    int hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    // Read before the fork, so the child knows the test's process id even if the test has already
    // ended by the time the child runs.
    const pid_t parent = ::getpid();
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Another process takes the mutex and keeps it until it is killed (system calls only after fork), or the
        // test ends.
        testkit::EndWithParent(parent);
        // The child opens the file itself because a flock lock belongs to the open file
        // description; a descriptor inherited over fork would share the parent's. The system drops
        // the lock once the process has died and its descriptors are closed.
        const int descriptor = ::open(lockFile.c_str(), O_RDWR);
        const char taken = descriptor >= 0 && ::flock(descriptor, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &taken, 1);
        // The child has its own copy of the pipe's write end, so this read does not see an end of
        // file even if the parent closes its copies.
        char never = 0;
        (void)!::read(hold[0], &never, 1);
        ::_exit(0);
    }
    {
        // Kills the holder at the block's end, or when a failed assertion ends the test before.
        struct HolderEnd {
            pid_t pid;
            ~HolderEnd() { testkit::KillChild(pid); }
        } const end{holder};
        char taken = 0;
        // Waits until the child has tried to lock, so the reload below cannot run before the mutex
        // is taken; an 'n' ends the test here instead of letting the reload succeed for the wrong
        // reason.
        ASSERT_EQ(::read(ready[0], &taken, 1), 1);
        ASSERT_EQ(taken, 'y');
        EXPECT_FALSE(module.Reload()) << "held by the other process";
    }
    EXPECT_TRUE(module.Reload()) << "the dead holder's lock was dropped";
    EXPECT_EQ(module.GetCount(), 1u);
    for (const int descriptor : {ready[0], ready[1], hold[0], hold[1]}) ::close(descriptor);
}

TEST_F(MediaListTest, ModuleWritesItsLifeToTheAlbumLog) {
    { COrvoAlbumModule module; }
    // The module was destroyed at the end of the block above, so the lines of both its constructor
    // and its destructor must be in the log by now.
    EXPECT_NE(Log().find("Album Gizmo: COrvoAlbumModule::COrvoAlbumModule\n"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Album Gizmo: COrvoAlbumModule::~COrvoAlbumModule\n"), std::string::npos) << Log();
}

TEST(AnimatedGif, Walk) {
    struct Case {
        const char* name;
        std::string bytes;
        bool animated;
    };
    // A second frame counts only when its data is complete. Replacing the first 6 bytes changes
    // just the signature, and 12 bytes is one short of the 13 before the colour table. For the
    // unknown block, the trailer is removed and substr(19) skips those 13 bytes and the 6 of the
    // table, so a whole second frame follows the 0x99, yet the walk must not reach it.
    const Case cases[] = {
        {"one frame", MakeGif({}), false},
        {"two frames", MakeGif({2}), true},
        {"three frames", MakeGif({3}), true},
        {"two frames without control", MakeGif({2, 4, false}), true},
        {"control block size 5", MakeGif({2, 5}), false},
        {"control block size 0", MakeGif({2, 0}), false},
        {"second frame cut short", MakeGif({2, 4, true, true}), false},
        {"a comment first", MakeGif({2, 4, true, false, true}), true},
        {"GIF87a", "GIF87a" + MakeGif({2}).substr(6), true},
        {"GIF88a", "GIF88a" + MakeGif({2}).substr(6), false},
        {"12 bytes", MakeGif({2}).substr(0, 12), false},
        {"an unknown block", MakeGif({1}).substr(0, MakeGif({1}).size() - 1) + "\x99" + MakeGif({1}).substr(19), false},
    };
    for (const Case& c : cases) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        EXPECT_EQ(Parvel::Services::CameraAlbum::IsAnimatedGif(data, c.bytes.size()), c.animated) << c.name;
    }
}

}  // namespace
}  // namespace albumtest
