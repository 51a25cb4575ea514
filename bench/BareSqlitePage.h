#pragma once
// The yardstick of the service page benchmarks: the same rows in a bare SQLite table of their own (in memory),
// indexed on the page's order, and the page read with one prepared query: the first 20 rows in that order (or as
// many as the page shows), every column of each read out. A page of a store is measured against this in the same
// run.

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench_bare {

// One row: the key the page is ordered by (a number, or a text when keyText is not empty), and its texts.
struct Row {
    std::int64_t key = 0;
    std::vector<std::u16string> texts;
    std::u16string keyText;
};

class BareSqlitePage {
public:
    // Fills a table of `columns` text columns and a key with rows(i) for i below count, and indexes it on the key
    // (descending when newestFirst); a page is the first `limit` rows.
    template <class MakeRow>
    BareSqlitePage(int count, int columns, bool newestFirst, MakeRow rows, int limit = 20) {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) std::abort();
        std::string create = "CREATE TABLE t(id INTEGER PRIMARY KEY, k";
        std::string insert = "INSERT INTO t VALUES(?1, ?2";
        std::string select = "SELECT id, k";
        for (int c = 0; c < columns; ++c) {
            create += ", c" + std::to_string(c) + " TEXT";
            insert += ", ?" + std::to_string(c + 3);
            select += ", c" + std::to_string(c);
        }
        Exec(create + ")");
        Exec(std::string("CREATE INDEX t_k ON t(k") + (newestFirst ? " DESC)" : ")"));
        Exec("BEGIN");
        sqlite3_stmt* add = Prepare(insert + ")");
        for (int i = 0; i < count; ++i) {
            const Row row = rows(i);
            sqlite3_bind_int(add, 1, i + 1);
            if (row.keyText.empty()) {
                sqlite3_bind_int64(add, 2, row.key);
            } else {
                sqlite3_bind_text16(add, 2, row.keyText.data(), static_cast<int>(row.keyText.size() * 2),
                                    SQLITE_TRANSIENT);
            }
            for (int c = 0; c < columns; ++c) {
                const std::u16string& text = row.texts[static_cast<std::size_t>(c)];
                sqlite3_bind_text16(add, c + 3, text.data(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(add) != SQLITE_DONE) std::abort();
            sqlite3_reset(add);
        }
        sqlite3_finalize(add);
        Exec("COMMIT");
        page_ = Prepare(select + " FROM t ORDER BY k" + (newestFirst ? " DESC" : "") + " LIMIT " +
                        std::to_string(limit));
        columns_ = columns;
    }
    ~BareSqlitePage() {
        sqlite3_finalize(page_);
        sqlite3_close(db_);
    }
    BareSqlitePage(const BareSqlitePage&) = delete;
    BareSqlitePage& operator=(const BareSqlitePage&) = delete;

    // Reads the page: the first rows, each column copied out as the store's records would hold it.
    std::size_t Read() {
        std::size_t units = 0;
        while (sqlite3_step(page_) == SQLITE_ROW) {
            units += static_cast<std::size_t>(sqlite3_column_int64(page_, 0) + sqlite3_column_bytes(page_, 1));
            for (int c = 0; c < columns_; ++c) {
                const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(page_, c + 2));
                const std::u16string copy(text, static_cast<std::size_t>(sqlite3_column_bytes16(page_, c + 2)) / 2);
                units += copy.size();
            }
        }
        sqlite3_reset(page_);
        return units;
    }

private:
    void Exec(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
    sqlite3_stmt* Prepare(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) std::abort();
        return statement;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* page_ = nullptr;
    int columns_ = 0;
};

}  // namespace bench_bare
