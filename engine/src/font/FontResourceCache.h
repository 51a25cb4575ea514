#pragma once
// The font files this process added to the system's fonts, by lower-cased device path, with the family name
// read from each. Files are added on first use and taken back when the engine library unloads.

#include <map>
#include <string>

namespace ondrel::font {

class FontResourceCache {
public:
    FontResourceCache() = default;
    FontResourceCache(const FontResourceCache&) = delete;
    FontResourceCache& operator=(const FontResourceCache&) = delete;
    // Takes back every file added.
    ~FontResourceCache();

    // The family name of the file at a lower-cased device path, adding the file (and writing its face's link
    // to the system font) when it is not in the cache yet. Null when the file is missing, holds no font, or
    // its family name has 32 units or more; nothing is kept then.
    const std::u16string* FindOrCreate(const std::u16string& lowerPath);

private:
    std::map<std::u16string, std::u16string> faceNames_;
};

// The one cache of the process.
FontResourceCache& TheFontCache();

}  // namespace ondrel::font
