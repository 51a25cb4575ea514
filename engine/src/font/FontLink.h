#pragma once
// The link that makes a face fall back to the system font for the characters it lacks.

#include <string_view>

namespace ondrel::font {

// Writes the face's value under HKEY_LOCAL_MACHINE\<platform::kFontLinkKey>: the system font's own links
// (its value "Tahoma", when there is one), then "\windows\tahoma.ttf,Tahoma", separated by ';'. Does
// nothing when the key cannot be opened or created.
void WriteFallbackLink(std::u16string_view faceName);

}  // namespace ondrel::font
