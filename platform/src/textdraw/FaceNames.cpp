/*
 * Collects a face's family names from its SFNT name records, falling back to FreeType's own family
 * name when none qualifies. Records are filtered by platform, name id and encoding before their
 * bytes are decoded.
 */
#include "FaceNames.h"

#include <ft2build.h>
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>

namespace platform::textdraw {

namespace {

// Encodings of the Microsoft platform whose name records hold UTF-16BE text. The others (the East Asian
// code pages) are not used for names by the fonts in use.
bool IsUtf16Encoding(FT_UShort encoding) {
    return encoding == TT_MS_ID_SYMBOL_CS || encoding == TT_MS_ID_UNICODE_CS || encoding == TT_MS_ID_UCS_4;
}

std::u16string DecodeUtf16BigEndian(const FT_Byte* bytes, FT_UInt length) {
    std::u16string text;
    text.reserve(length / 2);
    // Pairs are read high byte first, so 0x30 0x44 becomes U+3044. An odd last byte is dropped.
    for (FT_UInt i = 0; i + 1 < length; i += 2) {
        text.push_back(static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]));
    }
    return text;
}

}  // namespace

std::vector<std::u16string> FamilyNames(FT_Face face) {
    std::vector<std::u16string> names;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName record;
        // An unreadable record is skipped, and the rest still count.
        if (FT_Get_Sfnt_Name(face, i, &record) != 0) continue;
        if (record.platform_id != TT_PLATFORM_MICROSOFT || record.name_id != TT_NAME_ID_FONT_FAMILY ||
            !IsUtf16Encoding(record.encoding_id)) {
            continue;
        }
        std::u16string name = DecodeUtf16BigEndian(record.string, record.string_len);
        // Fonts often repeat a family name once per language; the first occurrence keeps its
        // place.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    if (names.empty() && face->family_name != nullptr && face->family_name[0] != '\0') {
        std::u16string name;
        for (const char* c = face->family_name; *c != '\0'; ++c) {
            // Going through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9
            // must become U+00E9, not U+FFE9.
            name.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
        }
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace platform::textdraw
