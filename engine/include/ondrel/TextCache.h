#pragma once
// TextCache: the process-wide store of rendered text bitmaps. Text nodes that cache ask it for the pixels of
// their text before drawing and hand it the pixels of every new drawing, so a text that reappears (same
// string, font, box and format) needs only a texture upload.
//
// Entries are found by a 31-bit hash of a key text naming everything that decides the picture; the key text
// itself is not kept, so keys with equal hashes share one entry. The least recently used entries (by whole
// seconds of their creation or last use) go first when the total would pass kMaxCachedSize bytes. Any sign
// that the two indices disagree, and an insertion that cannot make room, empties the whole cache. Assertion
// reports go through Debug::Trace with the source "TextCache" and execution continues.
// UI thread only: no lock is taken.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/tag.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/shared_array.hpp>

#include <cstdint>
#include <functional>

namespace ondrel {

struct TextCacheItem {
    std::uint32_t m_nHashValue = 0;
    // Seconds since 1970-01-01 UTC of the creation or last use.
    std::int64_t m_nAccessTime = 0;
    boost::shared_array<std::uint8_t> m_Data;
    std::int32_t m_nDataLength = 0;
};

struct IndexHashTag {};
struct IndexAccessTimeTag {};

class ONDREL_API TextCache {
public:
    // The byte budget of all entries together (16 MiB).
    static constexpr std::int32_t kMaxCachedSize = 0x1000000;

    // A source of the time of day in whole seconds; the C runtime's time() by default.
    using SecondsClock = std::function<std::int64_t()>;

    // The cache, created empty on first use and freed when the engine library unloads.
    static TextCache& Instance();

    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // djb2 over the 16-bit units of "path,name,size,bold,italic,underline,strikeout,width,height,format,text"
    // (flags as 0 or 1), low 31 bits. Callers do not cache under a hash of 0.
    static std::uint32_t MakeHashValue(const Bstrlib::BString& fontPath, const Bstrlib::BString& fontName,
                                       int fontSize, bool bold, bool italic, bool underline, bool strikeout,
                                       int width, int height, unsigned int format, const Bstrlib::BString& text);

    // Whether an entry with the hash is stored; does not mark it used. A hash of 0 is reported.
    bool InternalExistEleemnt(std::uint32_t nHashValue) const;
    // Finds the entry and marks it used now; data (when not null) gets its bytes, owned by the cache and
    // valid until the entry is replaced, evicted or cleared.
    bool Get(std::uint32_t nHashValue, const std::uint8_t** data);
    // Stores a copy of the bytes as a new entry, evicting the least recently used first. Throws
    // std::exception ("bad exception") for null data or a length below 1 (the cache is unchanged) and
    // std::bad_alloc when the copy does not fit in memory.
    bool Add(std::uint32_t nHashValue, const std::uint8_t* data, std::int32_t length);
    // Replaces the bytes of an existing entry and marks it used now; may evict others, or the entry itself
    // (it is then added anew). Throws as Add.
    bool Update(std::uint32_t nHashValue, const std::uint8_t* data, std::int32_t length);
    // Drops the least recently used entry; false when the cache is empty.
    bool RemoveOldest();
    void Clear();

    // Sum of the entries' lengths.
    std::int32_t GetCachedSize() const { return m_nCachedSize; }
    std::size_t GetCount() const { return m_TextCacheItems.size(); }
    // Installs the source of access times (null restores time()); for hosts and tests that drive time.
    void SetClock(SecondsClock clock);

private:
    using Items = boost::multi_index_container<
        TextCacheItem,
        boost::multi_index::indexed_by<
            boost::multi_index::hashed_unique<
                boost::multi_index::tag<IndexHashTag>,
                boost::multi_index::member<TextCacheItem, std::uint32_t, &TextCacheItem::m_nHashValue>>,
            boost::multi_index::ordered_non_unique<
                boost::multi_index::tag<IndexAccessTimeTag>,
                boost::multi_index::member<TextCacheItem, std::int64_t, &TextCacheItem::m_nAccessTime>>>>;

    TextCache();
    ~TextCache();

    std::int64_t Now() const;
    // Marks the entry used now: a use in a later second puts it behind every entry of an earlier or equal
    // time; a use within its own second leaves it where it is.
    void MarkUsed(Items::index<IndexHashTag>::type::iterator itrHash);

    Items m_TextCacheItems;
    std::int32_t m_nCachedSize = 0;
    SecondsClock clock_;
};

}  // namespace ondrel
