/*
 * Keeps rendered text pixels under a hash of everything that shaped them, within a limit on total
 * bytes. Each item sits in two indexes of one container: by hash for lookups and by access time
 * for eviction. Get and Update refresh the time, and Add and Update evict from the oldest end
 * until the new bytes fit. m_nCachedSize has to equal the sum of the stored lengths, so every
 * insertion, replacement and removal adjusts it. No method takes a lock, so calls must not
 * overlap.
 */
#include "ondrel/TextCache.h"

#include "BadException.h"
#include "ondrel/Debug.h"
#include "platform/Text.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <new>

namespace ondrel {

namespace {

constexpr const char16_t* kTextCacheSource = u"TextCache";

boost::shared_array<std::uint8_t> CopyOf(const std::uint8_t* data, std::int32_t length) {
    // A missing or empty block is refused by exception, so no item without data gets into the
    // cache.
    if (data == nullptr || length < 1) {
        throw text::BadException();
    }
    boost::shared_array<std::uint8_t> copy(new std::uint8_t[static_cast<std::size_t>(length)]);
    std::copy(data, data + length, copy.get());
    return copy;
}

}  // namespace

TextCache::TextCache() = default;

TextCache::~TextCache() { Clear(); }

TextCache& TextCache::Instance() {
    static TextCache cache;
    return cache;
}

std::uint32_t TextCache::MakeHashValue(const Bstrlib::BString& fontPath, const Bstrlib::BString& fontName,
                                       int fontSize, bool bold, bool italic, bool underline, bool strikeout,
                                       int width, int height, unsigned int format, const Bstrlib::BString& text) {
    // The free text comes last, behind the numeric fields.
    const std::u16string key = platform::Format(u"%s,%s,%d,%d,%d,%d,%d,%d,%d,%u,%s", fontPath, fontName, fontSize,
                                                bold, italic, underline, strikeout, width, height, format, text);
    std::uint32_t hash = 5381;
    for (const char16_t unit : key) {
        // Wraps around in 32 bits. A first unit of 'a' (97) turns 5381 into 5381 * 33 + 97 =
        // 177670.
        hash = hash * 33 + unit;
    }
    return hash & 0x7FFFFFFF;
}

bool TextCache::InternalExistEleemnt(std::uint32_t nHashValue) const {
    ONDREL_ASSERT(nHashValue != 0, kTextCacheSource, 189);
    return m_TextCacheItems.get<IndexHashTag>().count(nHashValue) != 0;
}

// Finds the pixels and marks them as just used. The pointer handed out stays the cache's own and
// lasts only until the item is replaced or removed. A miss leaves *data untouched, and data may be
// null.
bool TextCache::Get(std::uint32_t nHashValue, const std::uint8_t** data) {
    ONDREL_ASSERT(0 != nHashValue, kTextCacheSource, 196);
    auto& byHash = m_TextCacheItems.get<IndexHashTag>();
    const auto itrHash = byHash.find(nHashValue);
    if (itrHash == byHash.end()) {
        return false;
    }
    const auto itrAccessTime = m_TextCacheItems.project<IndexAccessTimeTag>(itrHash);
    // An item missing from the time index would mean that the indexes disagree, so everything is
    // dropped.
    if (!ONDREL_ASSERT(itrAccessTime != m_TextCacheItems.get<IndexAccessTimeTag>().end(), kTextCacheSource, 209)) {
        Clear();
        return false;
    }
    MarkUsed(itrHash);
    if (data != nullptr) {
        *data = itrHash->m_Data.get();
    }
    return true;
}

bool TextCache::Add(std::uint32_t nHashValue, const std::uint8_t* data, std::int32_t length) {
    // The assertion reports quote their conditions as written, spaces included: keep them as they are.
    ONDREL_ASSERT(InternalExistEleemnt( nHashValue ) == false, kTextCacheSource, 227);
    // Checked before anything is evicted, so that a refused copy leaves the cache as it was.
    boost::shared_array<std::uint8_t> copy = CopyOf(data, length);
    // Summed in 64 bits so that it cannot overflow. With a limit of 1000, 900 in use and 300 to
    // add, the oldest items go until at most 700 remain. A block larger than the limit empties the
    // cache and is refused.
    while (std::int64_t{m_nCachedSize} + length > kMaxCachedSize) {
        if (!RemoveOldest()) {
            Clear();
            return false;
        }
    }
    m_nCachedSize += length;
    // The bytes were counted in advance, so they are taken back when the container refuses the
    // item.
    if (!m_TextCacheItems.insert(TextCacheItem{nHashValue, Now(), std::move(copy), length}).second) {
        m_nCachedSize -= length;
        return false;
    }
    return true;
}

bool TextCache::Update(std::uint32_t nHashValue, const std::uint8_t* data, std::int32_t length) {
    ONDREL_ASSERT(InternalExistEleemnt( nHashValue ) == true, kTextCacheSource, 260);
    auto& byHash = m_TextCacheItems.get<IndexHashTag>();
    auto itrHash = byHash.find(nHashValue);
    if (itrHash == byHash.end()) {
        Clear();
        return false;
    }
    const auto itrAccessTime = m_TextCacheItems.project<IndexAccessTimeTag>(itrHash);
    if (!ONDREL_ASSERT(itrAccessTime != m_TextCacheItems.get<IndexAccessTimeTag>().end(), kTextCacheSource, 272)) {
        Clear();
        return false;
    }
    // Copied before anything changes, so an exception leaves the old item as it was.
    boost::shared_array<std::uint8_t> copy = CopyOf(data, length);
    // Moves the item towards the newest end, so that eviction turns to older ones first.
    MarkUsed(itrHash);

    // Eviction may take the entry itself; from then on its old bytes no longer count.
    bool removed = false;
    std::int32_t oldLength = itrHash->m_nDataLength;
    // The old bytes are about to be replaced and do not count: with a limit of 1000, 900 in use,
    // 100 old and 300 new, 1100 is too much and eviction starts.
    while (std::int64_t{m_nCachedSize} - oldLength + length > kMaxCachedSize) {
        if (!RemoveOldest()) {
            Clear();
            return false;
        }
        removed = true;
        if (byHash.count(nHashValue) == 0) {
            oldLength = 0;
        }
    }
    if (removed) {
        // The iterator is dead if its item was evicted, so it is looked up again by hash.
        itrHash = byHash.find(nHashValue);
        if (itrHash == byHash.end()) {
            // Reached when the item went before others of the same second: MarkUsed does not move
            // an item that already holds the current time.
            return Add(nHashValue, copy.get(), length);
        }
        ONDREL_ASSERT(m_TextCacheItems.project<IndexAccessTimeTag>( itrHash ) != m_TextCacheItems.get<IndexAccessTimeTag>().end(),
                      kTextCacheSource, 301);
    }
    m_nCachedSize = m_nCachedSize - itrHash->m_nDataLength + length;
    // Items are read-only through iterators, so changes go through modify. Neither key changes,
    // and the item keeps its place in both indexes.
    byHash.modify(itrHash, [&copy, length](TextCacheItem& item) {
        item.m_Data = std::move(copy);
        item.m_nDataLength = length;
    });
    return true;
}

// False means that there was nothing left to remove, which tells the callers' loops that the block
// cannot fit.
bool TextCache::RemoveOldest() {
    if (m_TextCacheItems.empty()) {
        return false;
    }
    auto& byTime = m_TextCacheItems.get<IndexAccessTimeTag>();
    const auto itrOldestAccessTime = byTime.begin();
    ONDREL_ASSERT(m_nCachedSize >= itrOldestAccessTime->m_nDataLength, kTextCacheSource, 325);
    // Subtracted before the erase, which ends the iterator's life.
    m_nCachedSize -= itrOldestAccessTime->m_nDataLength;
    byTime.erase(itrOldestAccessTime);
    return true;
}

void TextCache::Clear() {
    m_TextCacheItems.clear();
    m_nCachedSize = 0;
}

void TextCache::SetClock(SecondsClock clock) { clock_ = std::move(clock); }

void TextCache::MarkUsed(Items::index<IndexHashTag>::type::iterator itrHash) {
    const std::int64_t now = Now();
    // Times are whole seconds, so repeated uses within one second keep their order.
    if (itrHash->m_nAccessTime == now) {
        return;
    }
    // Changing the time in place would leave the entry ahead of those that already hold the new time, as
    // long as that keeps the order sorted. Moving it past every time first and then giving it its own puts
    // it behind all of them; neither step allocates, so the entry cannot be lost on the way.
    auto& byHash = m_TextCacheItems.get<IndexHashTag>();
    // With A at 100 and B at 101, using A at 101 moves it to the maximum and then back to 101,
    // behind B.
    byHash.modify(itrHash, [](TextCacheItem& item) { item.m_nAccessTime = std::numeric_limits<std::int64_t>::max(); });
    byHash.modify(itrHash, [now](TextCacheItem& item) { item.m_nAccessTime = now; });
}

std::int64_t TextCache::Now() const {
    // An empty clock falls back to the system time.
    return clock_ ? clock_() : static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace ondrel
