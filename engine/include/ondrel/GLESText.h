#pragma once
// GLESText: the node that shows a string. The string passes through the movie's locale (its [[id]]
// references are expanded), is drawn white on black into an off-screen RGB 565 bitmap whose sides are the
// powers of two that hold the text box, and is uploaded as a texture that a quad of the box's size uses as
// coverage: the glyphs take the node's colour and opacity over whatever lies behind.
//
// The text is drawn again only during an update after its string, font, format, box or visibility changed;
// with "Cache" set, pixels drawn before anywhere in the process are taken from the TextCache instead. A
// hidden, fully transparent or unloaded text holds no texture. UI thread only.

#include "Bstrlib/BString.h"
#include "ondrel/Color.h"
#include "ondrel/Export.h"
#include "ondrel/FilepathProperty.h"
#include "ondrel/FontResource.h"
#include "ondrel/Node.h"
#include "ondrel/OptionIntProperty.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/SizePair.h"
#include "platform/TextDraw.h"
#include "tarnwell/fixed.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <optional>

namespace ondrel {

class Locale;

class ONDREL_API GLESText : public Node {
public:
    GLESText();
    // Unloads a loaded text first, which releases its font and texture.
    ~GLESText() override;

    // The node's update, then renders the text when something changed (only while loaded, visible and not
    // fully transparent; otherwise the texture is deleted).
    void Update(UpdateContext& uc) override;
    // Renders the text into the node's texture when the font or the picture is out of date; false only when
    // the node has no font object. Throws std::bad_alloc when the bitmap does not fit in memory.
    bool RenderText();
    // Draws the textured quad in the node's colour and render opacity over what lies behind.
    void Render(RenderContext* context) override;
    // {0, 0, width, -height} of "Size".
    void GetBounds(RectF& bounds) override;
    // The quad's four vertices.
    void GetBounds(Vector3 (&corners)[4]) override;

    Bstrlib::BString GetString() const { return textCold_->string.Get(); }
    void SetString(const Bstrlib::BString& text) { textCold_->string.Set(text); }
    Color GetColor() const { return textCold_->color.Get(); }
    void SetColor(const Color& color) { textCold_->color.Set(color); }
    Bstrlib::BString GetFontName() const { return textCold_->fontName.Get(); }
    void SetFontName(const Bstrlib::BString& name) { textCold_->fontName.Set(name); }
    Bstrlib::BString GetFontPath() const { return textCold_->fontPath.Get(); }
    void SetFontPath(const Bstrlib::BString& path) { textCold_->fontPath.Set(path); }
    // A whole number of pixels.
    int GetFontSize() const { return textCold_->fontSize.Get().ToInt(); }
    void SetFontSize(int size) { textCold_->fontSize.Set(tarnwell::fixed::FromInt(size)); }
    bool GetBold() const { return textCold_->bold.Get(); }
    bool GetItalic() const { return textCold_->italic.Get(); }
    bool GetUnderline() const { return textCold_->underline.Get(); }
    bool GetStrikeout() const { return textCold_->strikeout.Get(); }
    int GetHorizontalAlignment() const { return textCold_->horizontalAlignment.Get(); }
    void SetHorizontalAlignment(int alignment) { textCold_->horizontalAlignment.Set(alignment); }
    int GetVerticalAlignment() const { return textCold_->verticalAlignment.Get(); }
    void SetVerticalAlignment(int alignment) { textCold_->verticalAlignment.Set(alignment); }
    SizePair GetSize() const { return textCold_->size.Get(); }
    void SetSize(const SizePair& size) { textCold_->size.Set(size); }
    // The size property itself, which scripts read and assign as a member.
    SizeProperty& GetSizeProperty() { return textCold_->size; }

    // The GL texture holding the last render (0 = none) and its sides.
    std::uint32_t GetTextureName() const { return texture_; }
    std::int32_t GetTextureWidth() const { return textureWidth_; }
    std::int32_t GetTextureHeight() const { return textureHeight_; }
    // The texture coordinates of the quad's far corner (16.16): the share of the texture the box covers.
    tarnwell::fixed GetTextureU() const { return tarnwell::fixed::FromRaw(texCoords_[2][0]); }
    tarnwell::fixed GetTextureV() const { return tarnwell::fixed::FromRaw(texCoords_[3][1]); }

    // The option tables of "Horizontal Alignment", "Vertical Alignment" and "Trimming"; the values are the
    // DT_* drawing flags of the same meaning.
    static const OptionTable& HorizontalAlignmentOptions();
    static const OptionTable& VerticalAlignmentOptions();
    static const OptionTable& TrimmingOptions();

    static const char16_t* GetType();
    static void* s_pvSwigType;

protected:
    // Connects the change handlers, applies "Color" and marks the font and box for a new render.
    void OnLoad() override;
    // Disconnects the handlers, releases the font and deletes the texture.
    void OnUnload() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;
    // The locale the string passes through: the movie's; null without one (the string is drawn as it is).
    virtual const Locale* GetTextLocale();

private:
    // What the update pass and a draw read comes first, beside the node's own (Node.h).
    bool changed_ = true;
    bool needsRender_ = true;
    bool fontDirty_ = true;
    // While loaded, whether the string is empty, kept in step by its change handler beside what a draw reads
    // anyway (rather than the property's line and the string's own every frame).
    std::optional<bool> stringEmpty_;
    std::uint32_t texture_ = 0;
    std::int32_t vertices_[4][3] = {};
    std::int32_t texCoords_[4][2] = {};
    std::int32_t colour_[3] = {65535, 65535, 65535};
    boost::shared_ptr<FontResource> font_;
    std::int32_t textureWidth_ = 0;
    std::int32_t textureHeight_ = 0;
    Bstrlib::BString lastString_;

protected:
    // What a frame does not read of a text: its document properties, in a block of their own (as the node's).
    struct ColdPart {
        ColdPart();

        StringProperty string;
        FilepathProperty fontPath;
        StringProperty fontName;
        FixedProperty fontSize;
        BoolProperty bold;
        BoolProperty italic;
        BoolProperty underline;
        BoolProperty strikeout;
        BoolProperty cache;
        OptionIntProperty horizontalAlignment;
        OptionIntProperty verticalAlignment;
        OptionIntProperty trimming;
        BoolProperty multiline;
        SizeProperty size;
        ColorProperty color;
    };
    PooledPtr<ColdPart> textCold_;

private:
    void MarkFontDirty();
    void OnFontPathChanged(const Bstrlib::BString& value);
    void OnFontSizeChanged(const tarnwell::fixed& value);
    void OnFontStyleChanged(const bool& value);
    void OnStringChanged(const Bstrlib::BString& value);
    void OnFormatIntChanged(const std::int32_t& value);
    void OnFormatBoolChanged(const bool& value);
    void OnSizeChanged(const SizePair& value);
    void OnColorChanged(const Color& value);
    void ConnectHandlers(bool connect);

    void DeleteTexture();
    // Creates the texture from RGB 565 pixels of textureWidth_ x textureHeight_; GL errors are reported as
    // assertions at `line` (upload) and `line` + 7 (parameters).
    void UploadTexture(const void* pixels, int line);
    // The draw format of the options: alignment, trimming, no prefix, word break or single line.
    std::uint32_t DrawFormat() const;
    // Draws the text with the font into a new bitmap of the texture's size (white on black, RGB 565).
    platform::Bitmap DrawPixels(const Bstrlib::BString& text, std::uint32_t format, int w, int h) const;

};

}  // namespace ondrel
