#include "SqlExtensions.h"

#include "platform/LocaleFormat.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Parvel::Services {

namespace {

// Keys longer than this are compared by their first units only; the buffers live on the stack.
constexpr int kSortKeyUnits = 255;
// The accent-free text must fit this many units with its terminator.
constexpr std::int32_t kStrippedCapacity = 512;

// A collator for the system locale, owned by the connection it is registered on.
UCollator* OpenSystemCollator() {
    UErrorCode status = U_ZERO_ERROR;
    std::array<char, ULOC_FULLNAME_CAPACITY> name{};
    uloc_getLocaleForLCID(platform::GetSystemDefaultLCID(), name.data(), static_cast<int32_t>(name.size()), &status);
    if (U_FAILURE(status)) name = {};
    status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(name.data(), &status);
    if (U_FAILURE(status)) return nullptr;
    return collator;
}

int CompareSort(void* context, int leftBytes, const void* left, int rightBytes, const void* right) {
    std::array<UChar, kSortKeyUnits + 1> leftKey{};
    std::array<UChar, kSortKeyUnits + 1> rightKey{};
    std::memcpy(leftKey.data(), left, sizeof(UChar) * std::min(kSortKeyUnits, leftBytes / 2));
    std::memcpy(rightKey.data(), right, sizeof(UChar) * std::min(kSortKeyUnits, rightBytes / 2));
    // Each key ends at its first zero unit, as a terminated text does.
    const auto* collator = static_cast<const UCollator*>(context);
    return static_cast<int>(ucol_strcoll(collator, leftKey.data(), -1, rightKey.data(), -1));
}

void DestroyCollator(void* context) { ucol_close(static_cast<UCollator*>(context)); }

void StripDiacritics(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto* source = static_cast<const UChar*>(sqlite3_value_text16(arguments[0]));
    if (source == nullptr) {
        sqlite3_result_text16(context, u"", 0, SQLITE_STATIC);
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* decomposition = unorm2_getNFDInstance(&status);
    std::vector<UChar> decomposed(static_cast<std::size_t>(sqlite3_value_bytes16(arguments[0])) + 16);
    // The source counts to its terminator, so an embedded zero ends it.
    std::int32_t length = unorm2_normalize(decomposition, source, -1, decomposed.data(),
                                           static_cast<int32_t>(decomposed.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        decomposed.resize(static_cast<std::size_t>(length));
        status = U_ZERO_ERROR;
        length = unorm2_normalize(decomposition, source, -1, decomposed.data(), length, &status);
    }
    if (U_FAILURE(status)) {
        sqlite3_result_text16(context, u"", 0, SQLITE_STATIC);
        return;
    }
    // Compacts in place: the kept units never overtake the ones still to read.
    std::int32_t kept = 0;
    for (std::int32_t next = 0; next < length;) {
        const std::int32_t start = next;
        UChar32 c = 0;
        U16_NEXT(decomposed.data(), next, length, c);
        if (u_charType(c) == U_NON_SPACING_MARK) continue;
        for (std::int32_t unit = start; unit < next; ++unit) {
            decomposed[static_cast<std::size_t>(kept++)] = decomposed[static_cast<std::size_t>(unit)];
        }
    }
    if (kept + 1 > kStrippedCapacity) {
        sqlite3_result_error_toobig(context);
        return;
    }
    sqlite3_result_text16(context, decomposed.data(), kept * 2, SQLITE_TRANSIENT);
}

}  // namespace

void RegisterCitiesExtensions(sqlite3* handle) {
    sqlite3_create_function16(handle, u"stripdiacritics", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                              &StripDiacritics, nullptr, nullptr);
    UCollator* collator = OpenSystemCollator();
    if (collator == nullptr) return;
    sqlite3_create_collation_v2(handle, "sort", SQLITE_UTF16, collator, &CompareSort, &DestroyCollator);
}

}  // namespace Parvel::Services
