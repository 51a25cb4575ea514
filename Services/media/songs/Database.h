#pragma once
// The song tables' interface to the music database: queries through numbered views, inserts into and clears
// of the tables with a table id, each answering a result code.

#include "songs/ContinuousBuffer.h"
#include "songs/SegmentedBuffer.h"

#include <cstdint>

namespace Parvel::Services::Media {

enum ResultCode : std::uint32_t {
    kSuccess = 0,
    kFailed = 1,
    kInvalidId = 2,        // table id or view number
    kFieldsMismatch = 3,   // the mask does not fit the view's table
    kNoSortingField = 5,   // the view's required field is not in the mask
    kNotReady = 8,         // the volume is not mounted
};

// Table ids of the tables that can be written.
enum TableId : std::uint32_t { kNowPlayingTable = 2, kUserPlaylistTable = 3, kUserPlaylistTitleTable = 4 };

// A condition value of a query: an integer (kind 0) or a text the condition owns (kind 1).
class QueryCondition {
public:
    static constexpr std::uint32_t kInteger = 0, kText = 1;

    QueryCondition() = default;
    ~QueryCondition() { delete[] text_; }
    QueryCondition(const QueryCondition&) = delete;
    QueryCondition& operator=(const QueryCondition&) = delete;

    std::uint32_t kind() const { return kind_; }
    std::int32_t integer() const { return kind_ == kInteger ? integer_ : 0; }
    // The owned text (kind 1), else null.
    const char16_t* text() const { return kind_ == kText ? text_ : nullptr; }

    // Makes the condition the integer value, freeing an owned text.
    void setInteger(std::int32_t value);
    // Copies text into the condition; a null text is refused and changes nothing.
    void setString(const char16_t* text);

private:
    std::uint32_t kind_ = kInteger;
    std::int32_t integer_ = 0;
    char16_t* text_ = nullptr;
};

// One query: view and mask in, records out. Its records live as long as the query (or until it is run again).
struct SongQuery {
    SongQuery(std::uint32_t view, std::uint32_t mask) : view(view), mask(mask) {}

    std::uint32_t view;
    std::uint32_t mask;
    QueryCondition conditions[3];

    std::uint32_t recordSize = 0;
    std::uint32_t recordCount = 0;
    void* const* records = nullptr;  // recordCount record structures
    std::uint32_t elapsed = 0;       // milliseconds

    ContinuousBuffer pointers;
    SegmentedBuffer segments{SegmentedBuffer::kDefaultSegmentSize};
};

// recordCount packed record structures of the fields of mask, written into a table.
struct InsertRequest {
    std::uint32_t tableId = 0;
    std::uint32_t mask = 0;
    std::uint32_t recordCount = 0;
    const void* records = nullptr;
    std::uint32_t inserted = 0;  // out
};

class Database {
public:
    virtual ~Database() = default;
    // 0 when the volume is mounted, 8 otherwise.
    virtual std::uint32_t isReady() = 0;
    // Deletes every record of a table: 0, 1 (open or delete failed), 2 (no such table id), 8 (not mounted).
    virtual std::uint32_t clearTable(std::uint32_t tableId) = 0;
    // Runs the query's view: 0, 2, 3, 5 or 8.
    virtual std::uint32_t query(SongQuery& query) = 0;
    // Writes the request's records: 0 (all written), 1, 2 (no such table id).
    virtual std::uint32_t insert(InsertRequest& request) = 0;
};

}  // namespace Parvel::Services::Media
