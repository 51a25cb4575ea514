/*
 * Takes the first non-empty locale variable, rewrites its value in the locale table's spelling and
 * scans the table for an equal code.
 */
#include "UserLanguage.h"

#include "ondrel/LocaleID.h"

#include <cstdlib>
#include <string>

namespace Parvel {

namespace {

constexpr std::int32_t kEnglishUnitedStates = 0x0409;

// "ll_CC[.codeset][@modifier]" as the locale table writes codes: "ll-cc".
std::u16string LocaleCode(const char* name) {
    std::u16string code;
    // "ru_RU.UTF-8" stops at the dot and becomes "ru-ru".
    for (const char* c = name; *c != '\0' && *c != '.' && *c != '@'; ++c) {
        const char lower = (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : *c;
        // Going through unsigned char keeps byte 0xE9 at 0x00E9 where char is signed.
        code += lower == '_' ? u'-' : static_cast<char16_t>(static_cast<unsigned char>(lower));
    }
    return code;
}

}  // namespace

std::int32_t GetUserDefaultUILanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        const std::u16string code = LocaleCode(value);
        for (int i = 0; i < ondrel::LocaleID::GetLocaleIDCount(); ++i) {
            const ondrel::LocaleID& row = ondrel::LocaleID::GetLocaleIDByIndex(i);
            if (code == row.code) return row.LCID;
        }
        // The first variable set decides: an unmatched LC_ALL gives English without trying LANG.
        return kEnglishUnitedStates;
    }
    return kEnglishUnitedStates;
}

}  // namespace Parvel
