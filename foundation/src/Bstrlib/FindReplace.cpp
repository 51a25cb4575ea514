// BString: replacing every occurrence of one text by another.

#include "Bstrlib/BString.h"

#include "Records.h"
#include "Search.h"

#include "platform/DebugOutput.h"

#include <boost/container/small_vector.hpp>

#include <new>
#include <string>
#include <string_view>

namespace Bstrlib {
namespace {

// A text that lies inside the string's own block is copied to holder first, so that rewriting the block
// cannot change what is searched for or written.
std::u16string_view Detached(const tagbstring* record, const char16_t* text, std::u16string& holder) {
    if (record != nullptr && records::IsInside(*record, text)) {
        // The returned view points into holder, which must therefore outlive it.
        holder = text;
        return holder;
    }
    return text;
}

}  // namespace

// False means an empty needle, a pos outside 0...length, or no room for the result; finding no
// match counts as success. Matches are taken left to right without overlap, and replaced units are
// never searched again. The three cases below differ in the order in which units can be moved
// within one block.
bool BString::findreplaceengine(const char16_t* find, const char16_t* replacement, std::int32_t pos,
                                Search search) {
    std::u16string findHolder;
    std::u16string replacementHolder;
    const std::u16string_view needle = Detached(record_, find, findHolder);
    const std::u16string_view with = Detached(record_, replacement, replacementHolder);
    if (needle.empty() || pos < 0 || pos > length()) return false;
    // A text shorter than the needle cannot match, so it is left before writable() is called.
    if (static_cast<std::size_t>(length()) < needle.size()) return true;

    tagbstring& record = writable();
    // The start is taken as 64 bits so that match + findLength is summed without overflow; a match
    // lies within the text, so the sum never passes its length and the cast is exact.
    const auto findFrom = [&](std::int64_t from) {
        const std::u16string_view text(record.data, static_cast<std::size_t>(record.length));
        const auto start = static_cast<std::int32_t>(from);
        return search == Search::Exact ? FindExact(text, needle, start) : FindCaseless(text, needle, start);
    };
    const auto findLength = static_cast<std::int64_t>(needle.size());
    const auto withLength = static_cast<std::int64_t>(with.size());
    const auto writeWith = [&](std::int64_t at) {
        records::MoveUnits(record.data + at, with.data(), withLength);
    };

    if (withLength == findLength) {
        // With equal lengths nothing shifts, and the search resumes behind the units just written:
        // "aa" in "aaa" matches once, at 0.
        for (std::int32_t match = findFrom(pos); match >= 0; match = findFrom(match + findLength)) {
            writeWith(match);
        }
        return true;
    }

    if (withLength < findLength) {
        // Everything written lies before the next match, so the searches still see the original units.
        std::int32_t match = findFrom(pos);
        if (match < 0) return true;
        // out is where the next unit goes. Replacing "abc" by "d" in "xabcyabcz" writes d at 1,
        // moves y from 4 to 2, writes d at 3 and moves z from 8 to 4, giving "xdydz" with out at
        // 5.
        std::int64_t out = match;
        while (match >= 0) {
            writeWith(out);
            out += withLength;
            const std::int64_t after = match + findLength;
            const std::int32_t next = findFrom(after);
            // After the last match the piece is the whole rest of the text.
            const std::int64_t pieceEnd = next >= 0 ? next : record.length;
            records::MoveUnits(record.data + out, record.data + after, pieceEnd - after);
            out += pieceEnd - after;
            match = next;
        }
        record.length = static_cast<std::int32_t>(out);
        record.data[record.length] = 0;
        return true;
    }

    // A longer replacement: collect every match, grow once, then move the pieces into place from the last
    // match back to the first.
    boost::container::small_vector<std::int32_t, 32> matches;
    // More than 32 matches need memory from the heap; when that fails the text has not been
    // changed yet.
    try {
        for (std::int32_t match = findFrom(pos); match >= 0; match = findFrom(match + findLength)) {
            matches.push_back(match);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (matches.empty()) return true;
    const std::int64_t oldLength = record.length;
    const std::int64_t newLength = oldLength + static_cast<std::int64_t>(matches.size()) * (withLength - findLength);
    // Growing may move the block, but matches holds positions rather than pointers and so stays
    // valid.
    if (newLength > records::kMaxLength || !records::Grow(record, newLength + 1)) return false;

    std::int64_t sourceEnd = oldLength;
    std::int64_t targetEnd = newLength;
    // Pieces move right, so starting at the front would overwrite units not yet moved. With "a"
    // replaced by "bb" in "xaya", the length goes from 4 to 6: bb lands at 4, y moves from 2 to 3,
    // bb lands at 1, and x stays where it is.
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        const std::int64_t tailStart = *match + findLength;
        const std::int64_t tailLength = sourceEnd - tailStart;
        targetEnd -= tailLength;
        records::MoveUnits(record.data + targetEnd, record.data + tailStart, tailLength);
        targetEnd -= withLength;
        writeWith(targetEnd);
        sourceEnd = *match;
    }
    record.length = static_cast<std::int32_t>(newLength);
    record.data[record.length] = 0;
    return true;
}

void BString::findreplace(const char16_t* find, const char16_t* replacement) {
    if (find == nullptr || replacement == nullptr) return;
    // An empty find is reported as a failure without calling the engine; a find that does not
    // occur is not reported.
    if (*find == 0 || !findreplaceengine(find, replacement, 0, Search::Exact)) {
        platform::OutputDebugString(u"BString::Failure in findreplace\n");
    }
}

void BString::findreplacecaseless(const char16_t* find, const char16_t* replacement) {
    if (find == nullptr || replacement == nullptr) return;
    if (*find == 0 || !findreplaceengine(find, replacement, 0, Search::Caseless)) {
        platform::OutputDebugString(u"BString::Failure in findreplacecaseless\n");
    }
}

}  // namespace Bstrlib
