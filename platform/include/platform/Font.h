#pragma once
// Fonts of the text drawing (TextDraw.h): font files added by device path, fonts made from a face name, size,
// weight and styles, and the links that fill the characters a face lacks from other fonts.
//
// Face names: a face answers to the family names of its file's naming table, the Microsoft-platform family
// names (UTF-16) in every language the file lists; the first of them is its face name. A file without such
// names answers to the family name FreeType reads from it. Names are compared without case.
//
// Links: the registry value HKEY_LOCAL_MACHINE\<kFontLinkKey>\<face name> lists "device path,Face" entries,
// separated by ';' (or by zeros in a REG_MULTI_SZ value; anything after a second ',' is ignored). A character
// the face lacks is drawn with the first linked font that has it: the added face of that name when there is
// one, else the file at the path (the face of that name in it, else its first face). Entries that lead to no
// font are skipped. Links are read when a font is created and reach one level deep.
//
// The system font: a face that nobody added is drawn with the system font, the face kSystemFontFace when it
// was added, else the file kSystemFontFile; with neither there is no font.
// All functions are thread-safe.

#include "platform/Types.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr char16_t kFontLinkKey[] = u"Software\\Microsoft\\FontLink\\SystemLink";
constexpr char16_t kSystemFontFace[] = u"Tahoma";
constexpr char16_t kSystemFontFile[] = u"\\windows\\tahoma.ttf";

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

// The character height of a font created with height 0, and the largest one drawn: a larger request is drawn
// at this size, so that a size from a document can never ask for gigabytes of glyph bitmaps.
constexpr LONG kDefaultCharacterHeight = 12;
constexpr LONG kMaxCharacterHeight = 1024;

// ---- Font files -----------------------------------------------------------------------------------------------
// Adds the faces of a font file (TrueType or OpenType, or a collection of them) for CreateFont and for links.
// Returns the number of faces, 0 when the file is missing or holds no scalable font. Adding a file again
// counts: it stays until it was removed as often.
int AddFontResource(std::u16string_view devicePath);
// Takes back one AddFontResource of the file; false when the file was not added. Fonts created from its
// faces keep drawing with them.
bool RemoveFontResource(std::u16string_view devicePath);
// The face name of the file's first face (see above), added or not; none when the file holds no font or
// its first face has no name.
std::optional<std::u16string> GetFontFileFaceName(std::u16string_view devicePath);

// ---- Fonts ----------------------------------------------------------------------------------------------------
struct FontRequest {
    std::u16string face;
    // < 0: the character height (em size) in pixels; > 0: the cell height (ascent + descent) in pixels;
    // 0: kDefaultCharacterHeight.
    LONG height = 0;
    // 100 ... 900 (0 or less: FW_NORMAL); 600 and above draw bold, emboldening a face that is not bold itself.
    LONG weight = FW_NORMAL;
    bool italic = false;  // slants a face that is not italic itself
    bool underline = false;
    bool strikeout = false;
};

// Vertical metrics in pixels, from the face's Windows ascent and descent.
struct TextMetrics {
    LONG height = 0;  // ascent + descent: the distance between lines
    LONG ascent = 0;  // baseline below the top of a line
    LONG descent = 0;
};

struct FontData;
struct FontInternals;

// A font ready to draw; shared, immutable to its users (the glyphs it renders are cached inside).
class Font {
public:
    explicit Font(std::unique_ptr<FontData> data);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The face drawn with, and the faces linked to it in the order they are tried.
    const std::u16string& faceName() const;
    const std::vector<std::u16string>& linkedFaceNames() const;
    const TextMetrics& metrics() const;
    const FontRequest& request() const;

private:
    friend struct FontInternals;
    std::unique_ptr<FontData> data_;
};

// The font of the requested face (the added face of that family closest in weight and slant), or of the system
// font when no such face was added; null when there is neither.
std::shared_ptr<const Font> CreateFont(const FontRequest& request);

// The font drawn with when none is given: the system font at kDefaultCharacterHeight; null without one.
// Kept between calls; made again when the added fonts or the device root change.
std::shared_ptr<const Font> GetDefaultFont();

}  // namespace platform
