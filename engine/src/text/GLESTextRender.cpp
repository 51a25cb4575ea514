// Rendering a text node's string into its texture: font, box, format, localisation, the text cache, drawing
// and the upload.

#include "ondrel/GLESText.h"

#include "ondrel/Debug.h"
#include "ondrel/Image.h"
#include "ondrel/Locale.h"
#include "ondrel/TextCache.h"

#include <GLES/gl.h>

#include <algorithm>
#include <limits>

namespace ondrel {

namespace {

constexpr const char16_t* kTextRenderSource = u"GLESText";
constexpr std::int64_t kMaxCachedBytes = 0x100000;

// part / whole as 16.16; 0 for an empty whole (a box under one pixel has no texture to map).
std::int32_t Share(std::int32_t part, std::int32_t whole) {
    if (whole <= 0) {
        return 0;
    }
    // Both sides are widened to 64 bits before the shifts. For 200 of 256 pixels the result is 200
    // * 65536 / 256 = 51200, which is 0.78125 in 16.16.
    return static_cast<std::int32_t>((std::int64_t{part} << 32) / (std::int64_t{whole} << 16));
}

}  // namespace

std::uint32_t GLESText::DrawFormat() const {
    const ColdPart& cold = *textCold_;
    return static_cast<std::uint32_t>(cold.horizontalAlignment.Get()) |
           static_cast<std::uint32_t>(cold.verticalAlignment.Get()) |
           static_cast<std::uint32_t>(cold.trimming.Get()) | platform::DT_NOPREFIX |
           (cold.multiline.Get() ? platform::DT_WORDBREAK : platform::DT_SINGLELINE);
}

// Brings the font and then the texture up to date, doing only what the flags ask for. False means
// that there is no font object; an empty string or an empty box still counts as success.
bool GLESText::RenderText() {
    const ColdPart& cold = *textCold_;
    if (fontDirty_) {
        font_ = boost::shared_ptr<FontResource>(new FontResource());
        if (!font_->Load(cold.fontPath.Get(), cold.fontName.Get(), cold.fontSize.Get().ToInt(), cold.bold.Get(),
                         cold.italic.Get(), cold.underline.Get(), cold.strikeout.Get())) {
            Debug::Trace(u"ERROR - Invalid font path: %s String: %s", cold.fontPath.Get(), cold.string.Get());
        }
        // Cleared even when loading failed, so a bad path is reported once and not at every
        // Update.
        fontDirty_ = false;
    }
    if (font_ == nullptr) {
        return false;
    }
    if (!needsRender_) {
        return true;
    }
    // UploadTexture overwrites texture_ with a new name, so the old texture has to be released
    // first. This also leaves an emptied string without a texture.
    DeleteTexture();

    const SizePair& size = cold.size.Get();
    const std::int32_t w = size.width.ToInt();
    const std::int32_t h = size.height.ToInt();
    // Whole pixels of a 16.16 size: an empty or negative side gives 0, and no side reaches 2^30.
    textureWidth_ = Image::NextPowerTwo(w);
    textureHeight_ = Image::NextPowerTwo(h);
    const std::int32_t width = size.width.raw();
    const std::int32_t height = size.height.raw();
    // Strip order: top left, bottom left, top right, bottom right, matched corner by corner by the
    // texture coordinates below. The quad keeps the fraction of the size while the pixels do not:
    // a width of 200.5 stretches 200 pixels slightly.
    const std::int32_t quad[4][3] = {{0, 0, 0}, {0, -height, 0}, {width, 0, 0}, {width, -height, 0}};
    std::copy(&quad[0][0], &quad[0][0] + 12, &vertices_[0][0]);
    const std::int32_t u = Share(w, textureWidth_);
    const std::int32_t v = Share(h, textureHeight_);
    const std::int32_t coords[4][2] = {{0, 0}, {0, v}, {u, 0}, {u, v}};
    std::copy(&coords[0][0], &coords[0][0] + 8, &texCoords_[0][0]);

    // Checked after the quad is laid out, so the corners are right for an empty text too.
    // needsRender_ stays set.
    if (cold.string.Get().length() == 0) {
        return true;
    }
    // A box under one pixel wide or high shows nothing: there is no texture to draw into.
    if (textureWidth_ == 0 || textureHeight_ == 0) {
        needsRender_ = false;
        return true;
    }

    const std::uint32_t format = DrawFormat();
    const Locale* locale = GetTextLocale();
    // Localised before hashing, so the cache key follows the text shown and not the source string.
    const Bstrlib::BString text = locale != nullptr ? locale->ProcessString(cold.string.Get()) : cold.string.Get();

    TextCache& cache = TextCache::Instance();
    // Zero stands for "not cached": it skips both the lookup and the store below.
    std::uint32_t hash = 0;
    if (cold.cache.Get()) {
        hash = TextCache::MakeHashValue(cold.fontPath.Get(), cold.fontName.Get(), cold.fontSize.Get().ToInt(),
                                        cold.bold.Get(), cold.italic.Get(), cold.underline.Get(), cold.strikeout.Get(),
                                        textureWidth_, textureHeight_, format, text);
        const std::uint8_t* cached = nullptr;
        if (hash != 0 && cache.Get(hash, &cached) && cached != nullptr) {
            // The pointer belongs to the cache and may die with the next change to it, so it is
            // used at once and not kept.
            UploadTexture(cached, 371);
            needsRender_ = false;
            return true;
        }
    }

    const platform::Bitmap pixels = DrawPixels(text, format, w, h);
    if (cold.cache.Get() && hash != 0) {
        const std::int64_t count = std::int64_t{textureWidth_} * textureHeight_ * 2;
        // At two bytes a pixel, 1024 by 512 comes to 1048576 bytes and is just kept; 1024 by 1024
        // is drawn afresh each time.
        if (count >= 1 && count <= kMaxCachedBytes) {
            const auto length = static_cast<std::int32_t>(count);
            if (cache.InternalExistEleemnt(hash)) {
                cache.Update(hash, pixels.data(), length);
            } else {
                cache.Add(hash, pixels.data(), length);
            }
        }
    }
    UploadTexture(pixels.data(), 460);
    needsRender_ = false;
    return true;
}

platform::Bitmap GLESText::DrawPixels(const Bstrlib::BString& text, std::uint32_t format, int w, int h) const {
    // The bitmap has the texture's dimensions, but the text is laid out in w by h only; the
    // texture coordinates leave the rest out.
    platform::Bitmap bitmap(textureWidth_, textureHeight_, platform::PixelFormat::Rgb565);
    const platform::Font* font = *font_;
    const std::u16string_view units(text.data(), static_cast<std::size_t>(text.length()));
    platform::LONG top = 0;
    // Several lines are not centred vertically by the drawing itself: centre the measured block, keeping its
    // top inside the box.
    if ((format & platform::DT_WORDBREAK) != 0 && (format & platform::DT_VCENTER) != 0) {
        format &= ~platform::DT_VCENTER;
        const platform::Rect measured =
            platform::MeasureText(font, units, platform::Rect{0, 0, w, h}, format | platform::DT_CALCRECT);
        // In a box 50 high, a block of 32 starts at (50 - 32) / 2 = 9. A block of 80 gives -15,
        // which is clamped to 0 so that the first lines stay visible. The clamp needs h >= 0;
        // RenderText has already turned empty boxes away.
        const std::int64_t centred = (std::int64_t{h} - (std::int64_t{measured.bottom} - measured.top)) / 2;
        top = static_cast<platform::LONG>(std::clamp<std::int64_t>(centred, 0, h));
    }
    // Drawn in white so that each pixel's value is its coverage, which Render relies on for
    // blending. For the same reason the colour is no part of the cache key.
    platform::DrawText(bitmap, font, units, platform::Rect{0, top, w, h}, format, platform::Color{255, 255, 255});
    return bitmap;
}

// Makes a new texture from pixels of textureWidth_ by textureHeight_ in 565. The line only marks
// the caller in assertion reports: 371 for cached pixels, 460 for fresh ones, with 7 added for the
// second check.
void GLESText::UploadTexture(const void* pixels, int line) {
    GLuint name = 0;
    glGenTextures(1, &name);
    texture_ = name;
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows of 16-bit pixels are packed: a texture one pixel wide has rows of two bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, textureWidth_, textureHeight_, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                 pixels);
    ONDREL_ASSERT(glGetError() == GL_NO_ERROR, kTextRenderSource, line);
    // GL's default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete and not be applied.
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ONDREL_ASSERT(glGetError() == GL_NO_ERROR, kTextRenderSource, line + 7);
}

}  // namespace ondrel
