// Named mutexes between processes: the single-instance marker.

#include "HelperProcess.h"
#include "TempRuntime.h"

#include "platform/Errors.h"
#include "platform/Mutex.h"
#include "platform/WaitableMutex.h"

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace devicestest {
namespace {

using namespace platform;

class SingleInstance : public TempRuntime {};

TEST_F(SingleInstance, SecondHolderSeesTheNameTakenUntilTheFirstCloses) {
    const HANDLE first = CreateMutex(nullptr, 0, u"Parvel");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    {
        HelperProcess second({"hold-mutex", "Parvel"});
        EXPECT_EQ(second.ReadLine(), "exists");
        EXPECT_EQ(second.Finish(), 0);
    }
    const HANDLE again = CreateMutex(nullptr, 0, u"Parvel");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "a second handle in the same process too";
    EXPECT_TRUE(ReleaseMutex(again));
    EXPECT_TRUE(CloseHandle(again));
    EXPECT_TRUE(CloseHandle(first));

    HelperProcess third({"hold-mutex", "Parvel"});
    EXPECT_EQ(third.ReadLine(), "held") << "closing the holder frees the name";
}

TEST_F(SingleInstance, AKilledHolderFreesTheName) {
    {
        HelperProcess holder({"hold-mutex", "Parvel"});
        ASSERT_EQ(holder.ReadLine(), "held");
        holder.Kill();
    }
    const HANDLE mutex = CreateMutex(nullptr, 0, u"Parvel");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(mutex);
}

// A clean-up that removes the lock file, or the whole folder, under a running holder lets the next opener lock a
// new file; the holder's sign, which no removal touches, still tells it the name is held, until the holder ends.
TEST_F(SingleInstance, TheNameStaysHeldWhenTheLockFileOrFolderIsRemovedUnderItsHolder) {
    namespace fs = std::filesystem;
    fs::create_directory_symlink(base(), base() / "linked");
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "the folder removed" : "the lock file removed");
        {
            HelperProcess holder({"hold-mutex", "Parvel"});
            ASSERT_EQ(holder.ReadLine(), "held");
            if (wholeFolder) {
                fs::remove_all(runtime());
            } else {
                fs::remove(runtime() / "mutex-Parvel.lock");
            }
            const HANDLE second = CreateMutex(nullptr, 0, u"Parvel");
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
            CloseHandle(second);
            // Spelt another way, or through a linked parent (as /var/run names /run), the folder is the same one,
            // and so is its sign, even where the folder was made again in between.
            for (const fs::path& spelling : {fs::path(runtime().string() + "/."), base() / "linked" / "run"}) {
                SCOPED_TRACE(spelling);
                if (wholeFolder) fs::remove_all(runtime());
                ::setenv("PARVEL_RUNTIME_DIR", spelling.c_str(), 1);
                const HANDLE other = CreateMutex(nullptr, 0, u"Parvel");
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
                CloseHandle(other);
            }
            ::setenv("PARVEL_RUNTIME_DIR", runtime().c_str(), 1);
            EXPECT_EQ(holder.Finish(), 0);
        }
        const HANDLE after = CreateMutex(nullptr, 0, u"Parvel");
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the holder's end frees the name";
        CloseHandle(after);
    }
}

// The sign is named after where the folder lies, which only a parent that resolves can tell: a start made while the
// parent is gone is refused, never named otherwise, and once the parent is back it finds the holder's sign.
TEST_F(SingleInstance, AStartWhileTheFoldersParentIsGoneIsRefusedNotASecondHolder) {
    namespace fs = std::filesystem;
    const fs::path parent = base() / "parent";
    const fs::path folder = parent / "run";
    fs::create_directory(parent);
    ::setenv("PARVEL_RUNTIME_DIR", folder.c_str(), 1);
    HelperProcess holder({"hold-mutex", "Parvel"});
    ASSERT_EQ(holder.ReadLine(), "held");
    fs::remove_all(parent);
    EXPECT_EQ(CreateMutex(nullptr, 0, u"Parvel"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(NamedMutexProblem(),
              "the runtime folder " + folder.string() + " cannot be made: No such file or directory");
    fs::create_directory(parent);
    const HANDLE again = CreateMutex(nullptr, 0, u"Parvel");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "the holder's sign, found again";
    CloseHandle(again);
    EXPECT_EQ(holder.Finish(), 0);
}

TEST_F(SingleInstance, NamesAreDistinctAndStayInsideThePrivateFolder) {
    const HANDLE a = CreateMutex(nullptr, 0, u"../Parvel");
    const HANDLE b = CreateMutex(nullptr, 0, u"..%2FParvel");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "an escaped name is another name";
    const HANDLE c = CreateMutex(nullptr, 0, u"parvel");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "names keep their case";
    for (const auto& entry : std::filesystem::directory_iterator(base())) {
        EXPECT_EQ(entry.path().filename(), "run") << "nothing is made beside the runtime folder";
    }
    struct stat status {};
    ASSERT_EQ(::stat(runtime().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    for (const HANDLE handle : {a, b, c}) CloseHandle(handle);
}

// A marker that cannot be taken or checked is no handle at all, and the thread is told which path is wrong and
// how, for the runtime folder and for the lock file alike, whichever way the mutex is opened.
TEST_F(SingleInstance, AMarkerThatCannotBeOpenedSaysWhichPathIsWrongAndHow) {
    namespace fs = std::filesystem;
    const fs::path lockFile = runtime() / "mutex-Parvel.lock";
    const std::string lockProblem = "the lock file " + lockFile.string() + " cannot be opened: ";
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"a folder others may enter",
         [this] {
             fs::create_directory(runtime());
             fs::permissions(runtime(), fs::perms::all);
         },
         "the runtime folder " + runtime().string() + " cannot be used: it may be entered by other users (mode 0777)"},
        {"the lock file a folder",
         [&] {
             fs::create_directory(runtime());
             fs::permissions(runtime(), fs::perms::owner_all);
             fs::create_directory(lockFile);
         },
         lockProblem + "Is a directory"},
        {"the lock file a dangling link",
         [&] {
             fs::create_directory(runtime());
             fs::permissions(runtime(), fs::perms::owner_all);
             fs::create_symlink(base() / "nowhere", lockFile);
         },
         lockProblem + "it is a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(runtime(), ignored);
        c.prepare();
        EXPECT_EQ(CreateMutex(nullptr, 0, u"Parvel"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(NamedMutexProblem(), c.problem);
        EXPECT_EQ(OpenWaitableMutex(u"Parvel"), nullptr);
        EXPECT_EQ(NamedMutexProblem(), c.problem);
        EXPECT_FALSE(fs::exists(base() / "nowhere")) << "nothing is made where a link points";
    }
    std::error_code ignored;
    fs::remove_all(runtime(), ignored);
    const HANDLE mutex = CreateMutex(nullptr, 0, u"Parvel");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(NamedMutexProblem(), "") << "a marker that opens leaves no problem behind";
    CloseHandle(mutex);
}

TEST_F(SingleInstance, HandlesAreCheckedWhenUsed) {
    const HANDLE mutex = CreateMutex(nullptr, 0, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(CloseHandle(mutex));
    EXPECT_FALSE(CloseHandle(mutex)) << "closed twice";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ReleaseMutex(mutex));
}

}  // namespace
}  // namespace devicestest
