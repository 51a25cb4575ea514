/*
 * Builds fonts from a request and renders their glyphs with FreeType. A font is a list of faces
 * scaled to one em size: the primary face first, then the faces its links lead to, searched in
 * that order for each character. Rendered glyphs are cached in the font. FreeType work and the
 * caches are guarded by FontLock(), which CreateFont, GetDefaultFont and ~Font take themselves, so
 * callers must not hold it when they reach these.
 */
#include "FontData.h"
#include "FontLinks.h"

#include "platform/DevicePath.h"

#include <ft2build.h>
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

namespace platform {

namespace {

using textdraw::Face;
using textdraw::FaceSlot;
using textdraw::Glyph;

constexpr int kBoldWeight = 600;  // this weight and above draw bold

// The system font's face with its length known: a copy of it is bounded by the array. (Assigned as a bare
// pointer, its length is counted at run time, and gcc 12 at -O3 cannot bound the copy that follows and reports
// an overread that cannot happen.)
constexpr std::u16string_view kSystemFace(kSystemFontFace, std::size(kSystemFontFace) - 1);

// Rounds a 26.6 fixed-point value to whole pixels, halves away from zero.
std::int64_t RoundPixels(FT_Pos value) {
    // 64 units make a pixel: 96, which is 1.5 pixels, gives 128 / 64 = 2, and -96 gives -2.
    return value >= 0 ? (static_cast<std::int64_t>(value) + 32) / 64 : -((-static_cast<std::int64_t>(value) + 32) / 64);
}

// font units × em / units per em, rounded.
std::int64_t Scale(std::int64_t units, std::int64_t em, FT_UShort unitsPerEm) {
    // 1536 units at an em of 16 with 2048 units per em give 12. The lower bound of 1 avoids
    // dividing by zero for a face that reports no units.
    return static_cast<std::int64_t>(
        std::llround(static_cast<double>(units) * static_cast<double>(em) / std::max<double>(unitsPerEm, 1)));
}

struct VerticalExtent {
    std::int64_t ascent;
    std::int64_t descent;
};

// The Windows ascent and descent in font units, which decide GDI's line height; the horizontal header's
// values for a face without them.
VerticalExtent FaceExtent(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) return {os2->usWinAscent, os2->usWinDescent};
    // FreeType's descender is negative below the baseline, while the extent counts it as a
    // positive distance.
    return {face->ascender, -static_cast<std::int64_t>(face->descender)};
}

// The em size in pixels that the requested height asks for.
std::int64_t EmSize(const FontRequest& request, FT_Face primary) {
    // A negative height is the em size itself, a positive one the height of a whole line, and 0
    // keeps the default.
    std::int64_t em = kDefaultCharacterHeight;
    if (request.height < 0) {
        // Widened before the sign changes, since the lowest LONG has no positive counterpart.
        em = -static_cast<std::int64_t>(request.height);
    } else if (request.height > 0) {
        const VerticalExtent extent = FaceExtent(primary);
        // For a height of 24, an extent of 2400 units and 2000 units per em, the em is 24 × 2000 /
        // 2400 = 20.
        em = std::llround(static_cast<double>(request.height) * primary->units_per_EM /
                          static_cast<double>(std::max<std::int64_t>(extent.ascent + extent.descent, 1)));
    }
    return std::clamp<std::int64_t>(em, 1, kMaxCharacterHeight);
}

LONG EffectiveWeight(const FontRequest& request) { return request.weight > 0 ? request.weight : FW_NORMAL; }

// A slot for face at em pixels; no size when FreeType cannot scale the face to it.
std::optional<FaceSlot> MakeSlot(std::shared_ptr<Face> face, std::int64_t em, const FontRequest& request) {
    // Each slot has its own FT_Size, because fonts of different sizes can share one face.
    FT_Size size = nullptr;
    if (FT_New_Size(face->face, &size) != 0) return std::nullopt;
    FaceSlot slot;
    slot.size.reset(size);
    // FT_Set_Pixel_Sizes changes the face's active size, so the new one must be activated first. A
    // width of 0 means the same as the height.
    if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(em)) != 0) {
        return std::nullopt;
    }
    // Bold and slant are imitated just where the face lacks them; a bold face is not thickened
    // again.
    slot.embolden = EffectiveWeight(request) >= kBoldWeight && face->weight < kBoldWeight;
    slot.oblique = request.italic && !face->italic;
    slot.face = std::move(face);
    return slot;
}

// The face a link entry leads to, or null.
std::shared_ptr<Face> ResolveLink(const textdraw::FontLinkEntry& entry, const FontRequest& request) {
    const int weight = EffectiveWeight(request);
    if (!entry.face.empty()) {
        // An added font of that name goes before the file the entry names.
        if (std::shared_ptr<Face> face = textdraw::FindAddedFace(entry.face, weight, request.italic)) return face;
    }
    if (entry.path.empty()) return nullptr;
    std::shared_ptr<textdraw::FontFile> file = textdraw::LoadFontFile(entry.path);
    return file ? textdraw::BestFaceInFile(file, entry.face, weight, request.italic) : nullptr;
}

void SetStrokes(FontData& data, FT_Face face, std::int64_t em) {
    const std::int64_t underlineThickness =
        std::max<std::int64_t>(Scale(face->underline_thickness, em, face->units_per_EM), 1);
    // Offsets count downwards from the baseline, whereas FreeType gives the stroke's centre
    // counting upwards. Position -200 and thickness 100 at 2000 units per em and an em of 40 give
    // a thickness of 2 and an offset of 4 - 1 = 3.
    data.underline = {Scale(-face->underline_position, em, face->units_per_EM) - underlineThickness / 2,
                      underlineThickness};
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->yStrikeoutSize > 0) {
        // The OS/2 position is the top edge of the stroke, so no half thickness is taken off here.
        data.strikeout = {-Scale(os2->yStrikeoutPosition, em, face->units_per_EM),
                          std::max<std::int64_t>(Scale(os2->yStrikeoutSize, em, face->units_per_EM), 1)};
    } else {
        // Without usable OS/2 values the line is centred a third of the ascent above the baseline.
        // This reads data.metrics, which must be set before the call.
        data.strikeout = {-(data.metrics.ascent / 3) - underlineThickness / 2, underlineThickness};
    }
}

LONG ToLong(std::int64_t value) {
    return static_cast<LONG>(
        std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

std::unique_ptr<FontData> BuildFont(const FontRequest& request, std::shared_ptr<Face> primary,
                                    const std::vector<textdraw::FontLinkEntry>& links) {
    auto data = std::make_unique<FontData>();
    data->request = request;
    const std::int64_t em = EmSize(request, primary->face);
    // Kept because primary is moved into the first slot, which then holds the face alive.
    const FT_Face primaryFace = primary->face;
    data->faceName = primary->Name();

    std::optional<FaceSlot> first = MakeSlot(std::move(primary), em, request);
    if (!first) return nullptr;
    // The primary face must be slot 0: GlyphFor falls back to it for characters that no slot has.
    data->slots.push_back(std::move(*first));
    for (const textdraw::FontLinkEntry& entry : links) {
        std::shared_ptr<Face> face = ResolveLink(entry, request);
        // A link that leads nowhere, or whose face cannot be scaled below, is left out and does
        // not fail the font.
        if (!face) continue;
        // A face listed twice could add no characters, since the search would have found them in
        // its first slot.
        const bool present = std::any_of(data->slots.begin(), data->slots.end(),
                                         [&](const FaceSlot& slot) { return slot.face == face; });
        if (present) continue;
        std::u16string name = face->Name();
        if (std::optional<FaceSlot> slot = MakeSlot(std::move(face), em, request)) {
            data->slots.push_back(std::move(*slot));
            data->linkedFaceNames.push_back(std::move(name));
        }
    }

    const VerticalExtent extent = FaceExtent(primaryFace);
    const std::int64_t ascent = Scale(extent.ascent, em, primaryFace->units_per_EM);
    const std::int64_t descent = Scale(extent.descent, em, primaryFace->units_per_EM);
    // The height is the sum of the rounded parts, so ascent and descent fill a line exactly.
    data->metrics = {ToLong(ascent + descent), ToLong(ascent), ToLong(descent)};
    SetStrokes(*data, primaryFace, em);
    return data;
}

}  // namespace

const Glyph& FontData::GlyphFor(char32_t character) {
    const auto known = byCharacter_.find(character);
    if (known != byCharacter_.end()) return *known->second;
    std::size_t slot = 0;
    FT_UInt index = 0;
    // Index 0 is FreeType's answer for a missing character, so the search stops at the first slot
    // with another index. If none has one, slot 0 and index 0 remain, which draws the primary
    // face's missing-character glyph.
    for (std::size_t i = 0; i < slots.size() && index == 0; ++i) {
        index = FT_Get_Char_Index(slots[i].face->face, character);
        if (index != 0) slot = i;
    }
    const Glyph& glyph = Render(slot, index);
    // Stores the address of the entry in glyphs_, so that container must not move its entries.
    // Characters that share a glyph share one rendering.
    byCharacter_.emplace(character, &glyph);
    return glyph;
}

const Glyph& FontData::Render(std::size_t slotIndex, FT_UInt index) {
    // The slot fills the upper half and the glyph index the lower: slot 1 with index 5 gives
    // 0x100000005.
    const std::uint64_t key = (static_cast<std::uint64_t>(slotIndex) << 32) | index;
    const auto known = glyphs_.find(key);
    if (known != glyphs_.end()) return known->second;

    // Entered before loading, so a glyph that fails is kept as it stands and not tried again.
    Glyph& glyph = glyphs_[key];
    const FaceSlot& slot = slots[slotIndex];
    FT_Face face = slot.face->face;
    // The face may last have been used at another font's size, so this slot's size is activated
    // for each load. Embedded bitmaps are refused to get an outline that can be slanted and
    // thickened.
    if (FT_Activate_Size(slot.size.get()) != 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) return glyph;
    FT_GlyphSlot loaded = face->glyph;
    if (slot.oblique) FT_GlyphSlot_Oblique(loaded);
    if (slot.embolden) FT_GlyphSlot_Embolden(loaded);
    // Read after emboldening, which widens the advance, and before rendering, so a glyph that
    // cannot be rendered still moves the pen.
    glyph.advance = RoundPixels(loaded->advance.x);
    if (FT_Render_Glyph(loaded, FT_RENDER_MODE_NORMAL) != 0) return glyph;

    const FT_Bitmap& bitmap = loaded->bitmap;
    // A blank glyph such as a space leaves here with its advance and no coverage.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return glyph;
    glyph.left = loaded->bitmap_left;
    glyph.top = loaded->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
    const bool bottomUp = bitmap.pitch < 0;
    const std::size_t pitch = static_cast<std::size_t>(std::abs(bitmap.pitch));
    for (int row = 0; row < glyph.rows; ++row) {
        // A negative pitch means the bottom row is stored first: with 10 rows, row 0 is read from
        // source row 9.
        const std::size_t sourceRow =
            bottomUp ? static_cast<std::size_t>(glyph.rows - 1 - row) : static_cast<std::size_t>(row);
        // Copied row by row because the pitch may include padding, while the coverage is packed at
        // exactly width bytes a row.
        std::copy_n(bitmap.buffer + sourceRow * pitch, glyph.width,
                    glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
    return glyph;
}

Font::Font(std::unique_ptr<FontData> data) : data_(std::move(data)) {}

Font::~Font() {
    // Dropping the data can release FreeType sizes and faces that other fonts' work touches, hence
    // the lock. The last reference to a font must therefore not go while the same thread holds it.
    std::lock_guard<std::mutex> lock(textdraw::FontLock());
    data_.reset();
}

const std::u16string& Font::faceName() const { return data_->faceName; }
const std::vector<std::u16string>& Font::linkedFaceNames() const { return data_->linkedFaceNames; }
const TextMetrics& Font::metrics() const { return data_->metrics; }
const FontRequest& Font::request() const { return data_->request; }

std::shared_ptr<const Font> CreateFont(const FontRequest& request) {
    const std::vector<textdraw::FontLinkEntry> faceLinks = textdraw::ReadFontLinks(request.face);
    const std::vector<textdraw::FontLinkEntry> systemLinks = textdraw::ReadFontLinks(kSystemFontFace);

    std::lock_guard<std::mutex> lock(textdraw::FontLock());
    const std::vector<textdraw::FontLinkEntry>* links = &faceLinks;
    std::shared_ptr<Face> primary =
        request.face.empty() ? nullptr : textdraw::FindAddedFace(request.face, EffectiveWeight(request), request.italic);
    if (!primary) {
        // Without a matching added face the system font stands in, and its links replace those of
        // the requested face.
        primary = ResolveLink({kSystemFontFile, kSystemFontFace}, request);
        links = &systemLinks;
    }
    if (!primary) return nullptr;
    std::unique_ptr<FontData> data = BuildFont(request, std::move(primary), *links);
    if (!data) return nullptr;
    return std::make_shared<const Font>(std::move(data));
}

std::shared_ptr<const Font> GetDefaultFont() {
    // Made again when the added fonts or the device root change, and tried again while there is none.
    // Never destroyed: text may be drawn from exit-time destructors.
    struct Cache {
        std::mutex lock;
        std::shared_ptr<const Font> font;
        std::uint64_t generation = 0;
        std::filesystem::path root;
    };
    static Cache* cache = new Cache;

    std::lock_guard<std::mutex> lock(cache->lock);
    std::uint64_t generation = 0;
    {
        // The lock is held just for this read: CreateFont below takes it again, as does ~Font when
        // the old font is replaced.
        std::lock_guard<std::mutex> fontLock(textdraw::FontLock());
        generation = textdraw::AddedFontsGeneration();
    }
    const std::filesystem::path root = GetDeviceRoot();
    if (!cache->font || generation != cache->generation || root != cache->root) {
        FontRequest request;
        request.face = kSystemFace;
        // Negative, so that it sets the em size and not the line height.
        request.height = -kDefaultCharacterHeight;
        cache->font = CreateFont(request);
        // This is the generation read before the font was built. If fonts were added meanwhile,
        // the next call sees a difference and builds again.
        cache->generation = generation;
        cache->root = root;
    }
    return cache->font;
}

}  // namespace platform
