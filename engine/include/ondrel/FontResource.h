#pragma once
// FontResource: one font of the text drawing, made from a font file.
//
// The file is added to the system's fonts once per process (paths compared without case): its family name
// is read from the file, and a link to the system font (\windows\tahoma.ttf, face "Tahoma", followed by the
// system font's own links) is written as the face's value under HKEY_LOCAL_MACHINE\<platform::kFontLinkKey>,
// so characters the file lacks still show. The files added stay added until the engine library unloads; the
// link values stay in the registry.
// Used on the UI thread only; the process-wide list of added files takes no lock.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "platform/Font.h"

#include <memory>

namespace ondrel {

class ONDREL_API FontResource {
public:
    // No font, empty face name.
    FontResource() = default;
    FontResource(const FontResource&) = delete;
    FontResource& operator=(const FontResource&) = delete;
    ~FontResource() = default;

    // Adds the file at fontPath (a device path) when this process has not added it yet, then makes the font
    // of its face: a character height of `size` pixels, bold (weight 700, else 400), italic, underline and
    // strikeout as given. fontName is accepted and not used: the face comes from the file. False, with the
    // font left as it was, for an empty path, a file that is missing or holds no font, or a family name of
    // 32 units or more; false too when no font could be made (the previous font is gone then).
    bool Load(const Bstrlib::BString& fontPath, const Bstrlib::BString& fontName, int size, bool bold, bool italic,
              bool underline, bool strikeout);

    // Drops the font.
    void Clear();

    // The family name read from the font file of the last successful file look-up.
    Bstrlib::BString GetFontName() const { return faceName_; }

    // The font to draw with (null when none), for platform::DrawText and platform::MeasureText.
    operator const platform::Font*() const noexcept { return font_.get(); }

private:
    std::shared_ptr<const platform::Font> font_;
    Bstrlib::BString faceName_;
};

}  // namespace ondrel
