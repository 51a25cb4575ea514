#pragma once
// The font links of a face from the registry (see Font.h).

#include <string>
#include <string_view>
#include <vector>

namespace platform::textdraw {

struct FontLinkEntry {
    std::u16string path;  // device path of the font file; may be empty
    std::u16string face;  // face name; may be empty
};

// The entries of the face's link value in their order; none when the key or the value is missing or holds
// no text. Call without FontLock() held.
std::vector<FontLinkEntry> ReadFontLinks(std::u16string_view faceName);

// The entries of a link value's text ("path,Face;path,Face", or separated by zeros).
std::vector<FontLinkEntry> ParseFontLinks(std::u16string_view text);

}  // namespace platform::textdraw
