// The call log's seed text and the SQLite file a running shell keeps it in.

#include "CallLogFixture.h"

#include "StoreFiles.h"
#include "kit/StoreFileChecks.h"

#include <filesystem>
#include <fstream>

namespace call_log_test {
namespace {

class CallLogFileTest : public CallLogFixture {
protected:
    std::filesystem::path File() const { return platform::GetDeviceRoot() / "calllog.db"; }
};

TEST_F(CallLogFileTest, SeedLinesBecomeCallsAndBadLinesAreReported) {
    // Fields are separated by tabs: direction, start, end, flags, then optionally number, name,
    // name type and note. A bare - means no value, while \- is the text "-". The doubled
    // backslashes reach the loader as single ones, so it is the loader that turns \t inside the
    // note into a tab.
    const std::string seed =
        "# oldest first\n"
        "call\tmissed\t1000\t1010\t0\n"
        "call\tincoming\t2000\t2500\t6\t5550101\tAnn\t-\tno\\tte\r\n"
        "\n"
        "call\toutgoing\t3000\t3000\t1\t\\-\t-\n"
        "call\tsideways\t1\t2\t0\n"
        "call\tmissed\t1\t2\n"
        "call\tmissed\tx\t2\t0\n"
        "call\tmissed\t1\t2\t0\ta\tb\tc\td\te\n"
        "call\tmissed\t1\t2\t4294967296\n"
        "call\tmissed\t1\t2\t0\tbad\\q\n";
    std::vector<std::string> errors;
    EXPECT_EQ(calllog::LoadSeed(seed, &errors), 3u);
    EXPECT_EQ(errors, (std::vector<std::string>{"line 6: call\tsideways\t1\t2\t0", "line 7: call\tmissed\t1\t2",
                                                "line 8: call\tmissed\tx\t2\t0",
                                                "line 9: call\tmissed\t1\t2\t0\ta\tb\tc\td\te",
                                                "line 10: call\tmissed\t1\t2\t4294967296",
                                                "line 11: call\tmissed\t1\t2\t0\tbad\\q"}));
    const std::vector<CallLogEntry> calls = calllog::Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].direction, CallDirection::Outgoing);
    EXPECT_EQ(calls[0].number, std::u16string(u"-"));
    EXPECT_FALSE(calls[0].name.has_value());
    EXPECT_EQ(calls[1].number, std::u16string(u"5550101"));
    EXPECT_EQ(calls[1].flags, 6u);
    EXPECT_FALSE(calls[1].nameType.has_value());
    EXPECT_EQ(calls[1].note, std::u16string(u"no\tte"));
    EXPECT_EQ(calls[2].startTime, 1000u);
    EXPECT_EQ(calls[2].endTime, 1010u);
}

TEST_F(CallLogFileTest, TheLogSurvivesARestartAsTheLastCallLeftIt) {
    // The second call ends in a tab, which makes its name an empty text rather than no name; the
    // check after the restart depends on that difference.
    const std::string seed = "call\tmissed\t1000\t1010\t0\t555\ncall\tincoming\t2000\t2010\t2\t\\-\t\n";
    ASSERT_TRUE(calllog::UseLogFile(File(), seed));
    EXPECT_EQ(calllog::Calls().size(), 2u);
    calllog::AddCall(Call(CallDirection::Outgoing, 9, u"777"));
    CallLogDatabase database;
    const auto result = database.Select(nullptr, nullptr);
    ASSERT_EQ(result->GetCount(), 3u);
    // Item 2 is the oldest call, the missed one at 1000. The calls at 9000 and 2000 remain, so
    // before[1] below is the seed's incoming call.
    EXPECT_EQ(database.Delete(result->GetItem(2)), Parvel::database::DatabaseOperationResult::Success);
    const std::vector<CallLogEntry> before = calllog::Calls();

    // A restart reads the file as it is; the seed is not read again.
    calllog::Reset();
    EXPECT_TRUE(calllog::Calls().empty());
    ASSERT_TRUE(calllog::UseLogFile(File(), "call\tmissed\t1\t2\t0\n"));
    EXPECT_EQ(calllog::Calls(), before);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[1].number, std::u16string(u"-"));
    EXPECT_EQ(before[1].name, std::u16string());  // an empty text stays a text

    // Deleting everything is kept too, and an empty log is not seeded again.
    database.DeleteAll();
    calllog::Reset();
    ASSERT_TRUE(calllog::UseLogFile(File(), "call\tmissed\t1\t2\t0\n"));
    EXPECT_TRUE(calllog::Calls().empty());
}

// One damaged call among good ones costs that call only: the rest loads, the row is logged and stays in the file
// as it was, even through clearing the log.
TEST_F(CallLogFileTest, ARowThatDoesNotDecodeIsLeftOutLoggedAndKeptInTheFile) {
    // Each statement spoils one column of row 2, the second seed call, by type or by range. The
    // x'00' adds a single byte, which leaves the number with half a UTF-16 unit at its end.
    const std::pair<const char*, const char*> damages[] = {
        {"a start time of text", "UPDATE calls SET start = 'soon' WHERE id = 2"},
        {"a negative direction", "UPDATE calls SET direction = -1 WHERE id = 2"},
        {"a number of half a unit more", "UPDATE calls SET number = number || x'00' WHERE id = 2"},
        {"a note of text", "UPDATE calls SET note = 'hi' WHERE id = 2"},
        {"flags past 32 bits", "UPDATE calls SET flags = 4294967296 WHERE id = 2"},
    };
    std::string seed;
    for (int n = 1; n <= 5; ++n) {
        seed += "call\tmissed\t" + std::to_string(1000 * n) + "\t" + std::to_string(1000 * n + 10) + "\t0\t555" +
                std::to_string(n) + "\n";
    }
    for (const auto& [name, sql] : damages) {
        SCOPED_TRACE(name);
        // The file is removed in each round so that the seed is read again and row 2 is once more
        // an undamaged call at 2000.
        calllog::Reset();
        store::Reset();
        std::filesystem::remove(File());
        ASSERT_TRUE(calllog::UseLogFile(File(), seed));
        ASSERT_EQ(calllog::Calls().size(), 5u);
        // Empties the log in memory before the file is edited from outside, so the calls checked
        // later can only come from reading the damaged file.
        calllog::Reset();
        ASSERT_EQ(testkit::ExecuteOn(File(), sql), "");
        // quote() shows a value's type along with its content: text in quotes, a blob as X'...'.
        // It also turns a null into the word NULL, without which one empty column would make the
        // whole joined result null.
        const std::string rowQuery = "SELECT quote(start) || quote(direction) || quote(flags) || quote(number) || "
                                     "quote(note) FROM calls WHERE id = 2";
        const std::optional<std::string> damaged = testkit::FirstBytesOf(File(), rowQuery);
        ASSERT_TRUE(damaged.has_value());

        // Drops earlier lines, so the message looked for below must come from this round.
        log.lines.clear();
        Parvel::services::contacts::KeepStoresInFiles();
        EXPECT_TRUE(Logged("3 Contacts - The store file \\calllog.db: row 2 of calls could not be read; it is left "
                           "out and kept in the file as it is\n"));
        std::vector<std::uint64_t> starts;
        for (const CallLogEntry& call : calllog::Calls()) starts.push_back(call.startTime / 1000);
        // Newest first, with 2 absent because its row was left out.
        EXPECT_EQ(starts, (std::vector<std::uint64_t>{5, 4, 3, 1}));

        // Clearing the log and writing to it again leave the row as it was.
        EXPECT_EQ(platform::CallLogDeleteAll(), platform::S_OK);
        EXPECT_TRUE(calllog::AddCall(Call(CallDirection::Outgoing, 9)));
        calllog::Reset();
        EXPECT_EQ(testkit::FirstBytesOf(File(), rowQuery), damaged);
        const platform::StoreFileStatus again = calllog::UseLogFile(File(), "");
        // The same row is reported on every read. It still has id 2, so neither the clearing nor
        // the new call took its place.
        EXPECT_EQ(again.unreadableRows, (std::vector<platform::UnreadableRow>{{"calls", 2}}));
        ASSERT_EQ(calllog::Calls().size(), 1u);
        EXPECT_EQ(calllog::Calls()[0].startTime, 9000u);
    }
}

TEST_F(CallLogFileTest, AFileThatIsNoCallLogIsKeptAsideAndAFileThatCannotBeMadeRefusesChanges) {
    {
        std::ofstream junk(File(), std::ios::binary);
        junk << "this is not a database at all, just some text long enough to be read as a header";
    }
    // Added while no file is in use. Taking up a file replaces what memory held, so this call is
    // gone afterwards, and the seed is not read either when the old file was set aside.
    calllog::AddCall(Call(CallDirection::Missed, 1));
    const platform::StoreFileStatus status = calllog::UseLogFile(File(), "call\tmissed\t1\t2\t0\n");
    EXPECT_EQ(status.state, platform::StoreFileState::KeptAside);
    EXPECT_EQ(status.keptAs, platform::GetDeviceRoot() / "calllog.db.unreadable");
    EXPECT_TRUE(calllog::Calls().empty());
    EXPECT_TRUE(calllog::AddCall(Call(CallDirection::Missed, 2)));
    EXPECT_EQ(calllog::Calls().size(), 1u);

    // No file can be made below a plain file: the log is empty and says so to every change.
    EXPECT_EQ(calllog::UseLogFile(File() / "calllog.db", "").state, platform::StoreFileState::Failed);
    EXPECT_FALSE(calllog::AddCall(Call(CallDirection::Missed, 3)));
    EXPECT_TRUE(calllog::Calls().empty());
    // A negative HRESULT is a failure code.
    EXPECT_LT(platform::CallLogDeleteAll(), 0);
}

}  // namespace
}  // namespace call_log_test
