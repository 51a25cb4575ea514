// Keeping a store file that cannot be read aside: under the store's own names, with SQLite's companions, and never
// at the cost of a file that is there.

#include "kit/TempDeviceRoot.h"
#include "platform/PersonalFiles.h"

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace {

using platform::KeepStoreFileAside;
using Files = std::map<std::string, std::string>;  // file name in the folder: contents

class KeepStoreFileAsideTest : public TempDeviceRoot {
protected:
    // The folder holds these files and no others.
    void Fill(const Files& files) const {
        std::filesystem::remove_all(root());
        std::filesystem::create_directories(root());
        for (const auto& [name, contents] : files) MakeHostFile(name, contents);
    }

    // Every file in the folder with its contents.
    Files Folder() const {
        Files files;
        for (const auto& entry : std::filesystem::directory_iterator(root())) {
            const std::string name = entry.path().filename().string();
            files[name] = HostContent(name);
        }
        return files;
    }
};

TEST_F(KeepStoreFileAsideTest, TheFileTakesTheFirstFreeNameOfItsStoresSet) {
    struct Case {
        const char* what;
        platform::KeptAsideNames names;
        Files there;  // beside "x.db"
        const char* kept;
    };
    const Case cases[] = {
        {"unreadable, first", platform::kUnreadableNames, {}, "x.db.unreadable"},
        {"unreadable, second", platform::kUnreadableNames, {{"x.db.unreadable", "old"}}, "x.db.unreadable-2"},
        {"unreadable, third",
         platform::kUnreadableNames,
         {{"x.db.unreadable", "old"}, {"x.db.unreadable-2", "older"}},
         "x.db.unreadable-3"},
        {"orig, first", platform::kOrigNames, {}, "x.db.orig"},
        {"orig, second", platform::kOrigNames, {{"x.db.orig", "old"}}, "x.db.orig.2"},
        // A kept log alone takes its name: the file must not join a log that is not its own.
        {"orig, a kept log", platform::kOrigNames, {{"x.db.orig-wal", "old log"}}, "x.db.orig.2"},
        {"orig, a gap", platform::kOrigNames, {{"x.db.orig.2", "old"}}, "x.db.orig"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Files there = test.there;
        there["x.db"] = "damaged";
        Fill(there);
        const auto kept = KeepStoreFileAside(root() / "x.db", test.names);
        ASSERT_TRUE(kept);
        EXPECT_EQ(*kept, root() / test.kept);
        Files expected = test.there;
        expected[test.kept] = "damaged";
        EXPECT_EQ(Folder(), expected);
    }
}

TEST_F(KeepStoreFileAsideTest, TheCompanionsMoveUnderTheSameNameAndNoOtherFileAppears) {
    const Files cases[] = {
        {{"x.db", "damaged"}, {"x.db-wal", "log"}, {"x.db-shm", "index"}, {"x.db-journal", "journal"}},
        {{"x.db", "damaged"}, {"x.db-wal", "log"}},
        {{"x.db", "damaged"}, {"x.db-journal", "journal"}},
    };
    for (const Files& files : cases) {
        SCOPED_TRACE(std::to_string(files.size()) + " files");
        Files there = files;
        there["y.db-wal"] = "another store's log";
        Fill(there);
        ASSERT_TRUE(KeepStoreFileAside(root() / "x.db", platform::kUnreadableNames));
        Files expected{{"y.db-wal", "another store's log"}};
        for (const auto& [name, contents] : files) expected["x.db.unreadable" + name.substr(4)] = contents;
        EXPECT_EQ(Folder(), expected);
    }
}

// A file that cannot be moved is reported, and every file stays where it was: a companion moved before the
// failure goes back, so the store file is whole for whoever looks into it.
TEST_F(KeepStoreFileAsideTest, AFileThatCannotBeMovedIsReportedAndNothingIsLostOrLeftHalfMoved) {
    struct Case {
        const char* what;
        std::string file;
        Files files;
    };
    std::vector<Case> cases = {
        {"missing", "x.db", {{"x.db-wal", "a log without its file"}}},
    };
    // The journal's kept name is longer than a file name may be, while the log's still fits: the log moves, the
    // journal fails, and the log comes back.
    const std::string longName(246, 'n');
    cases.push_back({"a journal that cannot move",
                     longName,
                     {{longName, "damaged"}, {longName + "-wal", "log"}, {longName + "-journal", "journal"}}});
    Case full{"every name taken", "x.db", {{"x.db", "damaged"}, {"x.db-wal", "log"}}};
    full.files["x.db.orig"] = "kept";
    for (int n = 2; n <= 100; ++n) full.files["x.db.orig." + std::to_string(n)] = "kept";
    cases.push_back(full);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Fill(test.files);
        EXPECT_FALSE(KeepStoreFileAside(root() / test.file, platform::kOrigNames));
        EXPECT_EQ(Folder(), test.files);
    }
}

// A database whose last changes are still only in its log: kept aside, it opens at its new name with them.
TEST_F(KeepStoreFileAsideTest, AKeptDatabaseOpensWithTheChangesInItsLog) {
    const std::filesystem::path file = root() / "x.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The log is left as a killed process leaves it: not copied into the file, not removed.
    ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE t(v); INSERT INTO t VALUES('in the log');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(std::filesystem::exists(root() / "x.db-wal"));

    const auto kept = KeepStoreFileAside(file, platform::kOrigNames);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(std::filesystem::exists(root() / "x.db-wal"));
    ASSERT_EQ(sqlite3_open_v2(kept->c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT v FROM t", -1, &read, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)), "in the log");
    sqlite3_finalize(read);
    sqlite3_close(db);
}

}  // namespace
