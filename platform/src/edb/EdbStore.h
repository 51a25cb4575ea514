#pragma once
// The inside of the embedded database: the process's mount table, a volume's SQLite connection and the schema
// of its tables, shared by the EDB calls and the volume builder.

#include "platform/Edb.h"

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::edb {

// A prepared statement, finalized with its owner.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
// Prepares fixed SQL; null (last error set) on failure.
Statement Prepare(sqlite3* db, const std::string& sql);

class VolumeFile;

// A statement borrowed from a volume's cache of prepared statements, given back (reset, bindings cleared) when
// dropped or replaced. The volume must outlive it.
class CachedStatement {
public:
    CachedStatement() = default;
    CachedStatement(VolumeFile* owner, std::string sql, Statement statement)
        : owner_(owner), sql_(std::move(sql)), statement_(std::move(statement)) {}
    CachedStatement(CachedStatement&& other) noexcept = default;
    CachedStatement& operator=(CachedStatement&& other) noexcept;
    ~CachedStatement() { reset(); }

    sqlite3_stmt* get() const { return statement_.get(); }
    explicit operator bool() const { return statement_ != nullptr; }
    // Gives the statement back now.
    void reset();

private:
    VolumeFile* owner_ = nullptr;
    std::string sql_;
    Statement statement_;
};

// One table's declaration as the volume file records it.
struct TableSchema {
    CEOID oid = 0;
    std::vector<CEPROPID> properties;
    std::vector<SORTORDERSPECEX> sortOrders;

    // Column of a property in the records' SQL table ("p<id>"), or none when the table does not declare it.
    std::optional<std::size_t> columnOf(CEPROPID id) const;
};

// An open SQLite connection to one volume file. The connection has no mutex of its own: every use of it holds
// the volume's lock (lock()), taken once by each EDB call, so that a record read costs one lock instead of one
// for every SQLite call it makes.
class VolumeFile {
public:
    // Opens an existing volume file, or creates an empty one when create is set. Null (with the last error
    // set) when the file is missing, unreadable or not a volume.
    static std::shared_ptr<VolumeFile> Open(const std::filesystem::path& file, bool create);
    ~VolumeFile();
    VolumeFile(const VolumeFile&) = delete;
    VolumeFile& operator=(const VolumeFile&) = delete;

    sqlite3* connection() const { return db_; }
    // Held across every use of the connection (recursive: a call may use helpers that take it too).
    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock<std::recursive_mutex>(connectionMutex_); }
    // Runs fixed SQL without results; false (last error set) on failure.
    bool exec(const char* sql);

    // The declaration of the named table as the file holds it now; none (last error set) when missing.
    std::optional<TableSchema> findTable(std::u16string_view name);
    // Creates a table with its records' SQL table and one index per sort order.
    CEOID createTable(std::u16string_view name, DWORD type, const std::vector<CEPROPID>& properties,
                      const std::vector<SORTORDERSPECEX>& sortOrders);

    // A prepared statement of this SQL, from the cache when one is free; null (last error set) on failure.
    // SQLite prepares a cached statement again by itself when another connection changed the schema.
    CachedStatement take(const std::string& sql);
    void giveBack(std::string sql, Statement statement);

    // Writes are kept on disk when they return: outside a batch, each runs in a transaction of its own, committed
    // before write answers; inside a batch that a caller began (CeBeginTransaction), every write of every handle
    // joins it, and the batch is kept or dropped whole when it ends. write runs the step (an SQLite statement's
    // result) that way and answers its result, or the result of the begin or commit that failed.
    int write(const std::function<int()>& step);
    // Begins a batch: ERROR_SUCCESS, or why not (one at a time). The calling thread keeps the volume until the
    // batch ends (endBatch on the same thread), so another thread's write never joins a batch it did not begin.
    DWORD beginBatch();
    // Ends the batch: its writes are kept when keep is set and none failed, else none of them is. ERROR_SUCCESS,
    // or the error that lost a batch meant to be kept (a failed write's, or the commit's).
    DWORD endBatch(bool keep);
    bool inBatch() const { return inBatch_; }
    // A write failed with this SQLite result: inside a batch the batch is lost (SQLite may have rolled it back
    // already) and its later writes fail with the same error. The error to answer for it.
    DWORD failWrite(int sqliteResult);
    // The error of the open batch; ERROR_SUCCESS while none failed, and outside a batch.
    DWORD batchError() const { return batchError_; }

    // Inside a batch, a clear's deletes of the records after its first are answered at once and made later: all
    // together, by emptying the table, when the clear reaches its end; one by one, in the order answered, as soon
    // as anything else is to use the connection (and before the batch ends). They belong to one handle (owner) at
    // a time.
    void deferDelete(const EdbOpenTable* owner, CEOID table, CEOID oid);
    // Makes every deferred delete now: called before any use of the connection but a clear's own next step.
    void settleDeletes() {
        if (hasDeferred_.load()) settleDeferred();
    }
    // When the deferred deletes are owner's count deletes of table (which the owner knows to be every record
    // the table holds), deletes every record of the table in one statement; otherwise (or should that
    // statement fail) makes the deferred deletes one by one.
    void emptyTableOfDeferred(const EdbOpenTable* owner, CEOID table, std::size_t count);

private:
    explicit VolumeFile(sqlite3* db) : db_(db) {}
    void settleDeferred();
    void makeDeferred();  // with deferredMutex_ held

    sqlite3* db_;
    std::recursive_mutex connectionMutex_;
    std::unique_lock<std::recursive_mutex> batchLock_;  // held from beginBatch to endBatch
    // Under the connection's lock.
    bool inBatch_ = false;
    DWORD batchError_ = ERROR_SUCCESS;
    std::atomic<bool> hasDeferred_{false};
    std::mutex deferredMutex_;
    const EdbOpenTable* deferredOwner_ = nullptr;
    CEOID deferredTable_ = 0;
    std::vector<CEOID> deferred_;
    std::mutex cacheMutex_;
    std::unordered_multimap<std::string, Statement> cache_;
};

// The error a write answers for a failed SQLite step: a full disk, a volume another process holds, or a failure.
DWORD ErrorOfWrite(int sqliteResult);

// Texts are stored as big-endian UTF-16 blobs, so that SQLite's byte order is the code-unit order.
void BindText(sqlite3_stmt* statement, int index, std::u16string_view text);

// One text parameter of a statement that runs once a record: the text is encoded into a block of its own that
// the statement reads without a copy (so the block is reused, not allocated, from record to record), and a text
// equal to the one bound last is not bound again. Made anew whenever the statement's bindings are cleared or the
// parameter is bound to anything else.
class BoundText {
public:
    // Binds a zero-terminated text (null: the empty text).
    void bind(sqlite3_stmt* statement, int index, const char16_t* text);

private:
    bool bound_ = false;
    std::u16string text_;          // as bound, to compare the next text with
    std::vector<char16_t> units_;  // its big-endian units, which the statement reads
};

std::u16string ColumnText(sqlite3_stmt* statement, int column);
std::size_t ColumnTextUnits(sqlite3_stmt* statement, int column);
void CopyColumnText(sqlite3_stmt* statement, int column, char16_t* out);
void DecodeText(const unsigned char* bytes, std::size_t units, char16_t* out);

// Names of the records' SQL table, a property's column and a sort order's index.
std::string RecordTableName(CEOID table);
// The statement deleting one record of the table by its object id (?1).
std::string DeleteRecordSql(CEOID table);
std::string ColumnName(CEPROPID id);
// "p1 DESC, p2, oid": the ORDER BY of a sort order (write order without one).
std::string OrderClause(const SORTORDERSPECEX* sortOrder);

// The process's mount table.
std::shared_ptr<VolumeFile> MountedVolume(const CEGUID* volume);
// Mounts an existing file (a volume file that is mounted already gives the same id).
std::optional<CEGUID> Mount(const std::filesystem::path& file);
bool Unmount(const CEGUID* volume);

// Journal and injected failures: each EDB call begins with Enter, which answers an injected error (0 when the
// call is to run) and ends with Leave. While nobody records calls or injects failures, both are one load of
// SimulationWatched, so that a clear or a fill of many records pays nothing for them.
inline std::atomic<bool> SimulationWatched{false};
DWORD EnterWatched(EdbCall call);
void LeaveWatched(EdbCall call, bool succeeded);
inline DWORD Enter(EdbCall call) {
    return SimulationWatched.load() ? EnterWatched(call) : 0;
}
inline void Leave(EdbCall call, bool succeeded) {
    if (SimulationWatched.load()) LeaveWatched(call, succeeded);
}

}  // namespace platform::edb
