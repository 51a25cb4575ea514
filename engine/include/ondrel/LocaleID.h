#pragma once
// LocaleID: the fixed table that maps the device's locale identifiers (LCIDs) to the language codes that
// name the language files. The codes stand as the files are named ("fi-fl", "he-he"; "ar-sa" holds two
// rows).

#include "ondrel/Export.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API LocaleID {
public:
    // A row. Rows keep no display name: name is null in every row.
    constexpr LocaleID(const char16_t* /*name*/, const char16_t* code, std::int32_t lcid)
        : name(nullptr), code(code), LCID(lcid) {}

    const char16_t* const name;
    const char16_t* const code;
    const std::int32_t LCID;

    // 30.
    static int GetLocaleIDCount();
    // The row at index 0 ... 29; another index is reported as an assertion and gives row 0 ("en-us").
    static const LocaleID& GetLocaleIDByIndex(int index);
    // The first row with exactly that LCID; "en-us" (row 0) when no row has it. There is no fallback by
    // primary language: 0x0C07 (German, Austria) gives "en-us", not "de-de".
    static const LocaleID& GetLocaleIDByLCID(std::int32_t lcid);
};

}  // namespace ondrel
