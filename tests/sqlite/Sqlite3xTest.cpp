/*
 * Checks the sqlite3x wrapper against an in-memory SQLite database that is rebuilt for each test,
 * so a test starts from the same two rows. A connection runs plain SQL itself or backs a command,
 * and a command either hands out readers that step through rows or runs once for a single integer.
 * The tests pin down when a shared statement is reset, which values survive binding and reading,
 * how an unfinished transaction ends, and which exception type and text a misuse gives.
 */
#include "sqlite3x.h"

#include "Bstrlib/BString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using Bstrlib::BString;

// Runs body and returns the text of the exception of type E it throws ("" when it throws none).
template <class E, class Body>
std::string MessageOf(Body body) {
    // Catches only E and types derived from it. Another exception type leaves the helper and fails
    // the test, so a matching text also proves the type.
    try {
        body();
    } catch (const E& error) {
        return error.what();
    }
    return {};
}

class Sqlite3x : public testing::Test {
protected:
    void SetUp() override {
        db.open(u":memory:");
        db.execute_nonquery(u"create table t (id INTEGER, name TEXT, score INTEGER);");
        db.execute_nonquery(u"insert into t values (1, 'one', 10);");
        db.execute_nonquery(u"insert into t values (2, 'two', 20);");
    }

    std::int64_t Count() {
        sqlite3x::command count(db, u"select count(*) from t;");
        // count(*) yields one row even over an empty table, so the optional holds a value here.
        return count.execute_int64().value();
    }

    sqlite3x::connection db;
};

TEST_F(Sqlite3x, ColumnIndexesStopAtTheLastColumnAndClosedReadersRefuse) {
    sqlite3x::command query(db, u"select id, name, score from t order by id;");
    sqlite3x::reader rows = query.execute_reader();
    ASSERT_TRUE(rows.read());
    EXPECT_EQ(rows.get_int(2), 10);
    EXPECT_EQ(rows.get_text(1), BString(u"one"));
    // Three columns make 0 to 2 the valid indexes, so 3 is the first one past the end.
    EXPECT_EQ(MessageOf<std::out_of_range>([&] { rows.get_int(3); }), "index out of range");
    EXPECT_EQ(MessageOf<std::out_of_range>([&] { rows.get_text(-1); }), "index out of range");
    rows.close();
    EXPECT_EQ(MessageOf<sqlite3x::database_error>([&] { rows.read(); }), "reader is closed");
    // Column 0 was valid while the reader was open, so this error comes from the closed state, not
    // from the index.
    EXPECT_EQ(MessageOf<sqlite3x::database_error>([&] { rows.get_int64(0); }), "reader is closed");
    // Closing twice must do nothing; a throw here would fail the test.
    rows.close();
}

TEST_F(Sqlite3x, OnlyTheLastOfTwoReadersResetsTheStatement) {
    sqlite3x::command query(db, u"select id from t order by id;");
    sqlite3x::reader first = query.execute_reader();
    // Both readers step the same statement and so share one position: the first takes id 1, the
    // second goes on to id 2.
    sqlite3x::reader second = query.execute_reader();
    ASSERT_TRUE(first.read());
    EXPECT_EQ(first.get_int(0), 1);
    first.close();
    // Still on the first row's successor: the statement was not reset.
    ASSERT_TRUE(second.read());
    EXPECT_EQ(second.get_int(0), 2);
    second.close();
    sqlite3x::reader again = query.execute_reader();
    ASSERT_TRUE(again.read());
    EXPECT_EQ(again.get_int(0), 1);
}

TEST_F(Sqlite3x, ExecuteInt64GivesNothingWithoutARowAndTheCountOfACount) {
    sqlite3x::command none(db, u"select id from t where id = 99;");
    EXPECT_FALSE(none.execute_int64().has_value());
    EXPECT_EQ(Count(), 2);
    // The command ran to its end each time and can run again.
    EXPECT_EQ(Count(), 2);
}

TEST_F(Sqlite3x, BindsSignExtendThirtyTwoBitValuesAndKeepSixtyFourBitOnes) {
    sqlite3x::command insert(db, u"insert into t values (?, ?, ?);");
    // Needs more than 32 bits: cut to 32 it would be 705032704, and the query's "id > 2147483647"
    // would miss the row.
    insert.bind(1, std::int64_t{5000000000});
    insert.bind(2, BString(u"Z\u00fcrich"));
    // Widened without its sign, this would read back as 4294967295 instead of -1.
    insert.bind(3, std::int32_t{-1});
    insert.execute_nonquery();

    sqlite3x::command query(db, u"select score, name, id from t where id > 2147483647;");
    sqlite3x::reader rows = query.execute_reader();
    ASSERT_TRUE(rows.read());
    EXPECT_EQ(rows.get_int64(0), -1);
    const BString name = rows.get_text(1);
    // Six UTF-16 units; the same text takes seven bytes in UTF-8, so a byte count would show here.
    EXPECT_EQ(name.length(), 6);
    EXPECT_EQ(name, BString(u"Z\u00fcrich"));
    EXPECT_EQ(rows.get_int64(2), 5000000000);
    EXPECT_FALSE(rows.read());
}

TEST_F(Sqlite3x, NullColumnsReadAsZeroAndEmptyText) {
    db.execute_nonquery(u"insert into t values (3, NULL, NULL);");
    sqlite3x::command query(db, BString(u"select name, score from t where id = 3;"));
    sqlite3x::reader rows = query.execute_reader();
    ASSERT_TRUE(rows.read());
    EXPECT_EQ(rows.get_text(0).length(), 0);
    EXPECT_EQ(rows.get_int(1), 0);
}

TEST_F(Sqlite3x, ATransactionLeftOpenRollsBackEvenWhenTheRollbackFails) {
    {
        sqlite3x::transaction work(db);
        work.begin();
        db.execute_nonquery(u"delete from t;");
    }
    EXPECT_EQ(Count(), 2);
    {
        sqlite3x::transaction work(db);
        work.begin();
        db.execute_nonquery(u"delete from t where id = 1;");
        // Ended behind the object's back: its own rollback now fails, and the destructor swallows that.
        db.execute_nonquery(u"commit;");
    }
    EXPECT_EQ(Count(), 1);
    sqlite3x::transaction committed(db);
    committed.begin();
    db.execute_nonquery(u"delete from t;");
    committed.commit();
    // After a commit this must neither throw nor bring the deleted row back.
    committed.rollback();
    EXPECT_EQ(Count(), 0);
}

TEST_F(Sqlite3x, SqliteFailuresAndAClosedConnectionThrowDatabaseErrors) {
    // The missing table is noticed when the command is constructed, before anything is executed.
    EXPECT_THROW(sqlite3x::command(db, u"select * from missing;"), sqlite3x::database_error);
    sqlite3x::command insert(db, u"insert into t values (?, ?, ?);");
    // Parameters count from 1 and the statement has three, so 4 is out of range.
    EXPECT_THROW(insert.bind(4, std::int32_t{1}), sqlite3x::database_error);

    sqlite3x::connection closed;
    EXPECT_EQ(MessageOf<sqlite3x::database_error>([&] { closed.execute_nonquery(u"select 1;"); }),
              "database is not open");
    EXPECT_EQ(MessageOf<sqlite3x::database_error>([&] { closed.set_busy_timeout(1000); }), "database is not open");
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::u16string path(folder.begin(), folder.end());
    // A folder exists but can't be opened as a database file, and the connection must still count
    // as closed afterwards.
    EXPECT_EQ(MessageOf<sqlite3x::database_error>([&] { closed.open(path.c_str()); }), "unable to open database");
    EXPECT_FALSE(closed.is_open());
}

}  // namespace
