/*
 * Turns a font file path into a usable font: the cache registers the file and yields its family
 * name, and CreateFont is then asked for that face with the given size and styles. The fontName
 * argument is ignored. Clear drops the font only; the file stays in the cache.
 */
#include "ondrel/FontResource.h"

#include "FontResourceCache.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ondrel {

namespace {

// The character height asks for -size: negated in 64 bits, so no size overflows.
platform::LONG CharacterHeight(int size) {
    // A size of 16 gives -16; the lowest 32-bit int gives 2147483648, which the clamp brings down
    // to 2147483647 for a 32-bit LONG.
    const std::int64_t height = -static_cast<std::int64_t>(size);
    return static_cast<platform::LONG>(std::clamp<std::int64_t>(height, std::numeric_limits<platform::LONG>::min(),
                                                                std::numeric_limits<platform::LONG>::max()));
}

}  // namespace

bool FontResource::Load(const Bstrlib::BString& fontPath, const Bstrlib::BString& /*fontName*/, int size, bool bold,
                        bool italic, bool underline, bool strikeout) {
    if (fontPath.length() == 0) {
        return false;
    }
    // The cache is keyed by lower-cased path, so spellings that differ only in case share one
    // entry.
    Bstrlib::BString lowerPath = fontPath;
    lowerPath.tolower();
    const std::u16string* faceName =
        font::TheFontCache().FindOrCreate(std::u16string(lowerPath.data(), static_cast<std::size_t>(lowerPath.length())));
    if (faceName == nullptr) {
        return false;
    }
    faceName_ = Bstrlib::BString(faceName->c_str());

    platform::FontRequest request;
    request.face = *faceName;
    request.height = CharacterHeight(size);
    request.weight = bold ? platform::FW_BOLD : platform::FW_NORMAL;
    request.italic = italic;
    request.underline = underline;
    request.strikeout = strikeout;
    font_ = platform::CreateFont(request);
    return font_ != nullptr;
}

void FontResource::Clear() { font_.reset(); }

}  // namespace ondrel
