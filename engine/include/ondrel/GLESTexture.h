#pragma once
// GLESTexture: a texture environment. It lives inside a sprite (never as a node of its own) and gives the
// sprite's quad one more texture unit: its own texture, texture coordinates from "UV", and the unit's
// combiner settings. A sprite that has a texture of its own draws with that alone; a sprite without one
// draws with its environments, environment i on unit i.
//
// The texture is loaded on the first Apply, and again at once whenever "Texture Path" changes while the
// environment is loaded; unloading releases it. UI thread only.

#include "Bstrlib/BString.h"
#include "ondrel/Asset.h"
#include "ondrel/Export.h"
#include "ondrel/FilepathProperty.h"
#include "ondrel/OptionIntProperty.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/RectF.h"
#include "ondrel/TextureResource.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>

namespace ondrel {

class Image;

class RenderContext;

// Four (u, v) pairs of 16.16 numbers, in the order of a sprite's vertices: (left, top), (left, bottom),
// (right, top), (right, bottom).
using TextureCoords = std::array<std::int32_t, 8>;

class ONDREL_API GLESTexture : public Asset {
public:
    GLESTexture();
    // Unloads a loaded environment first.
    ~GLESTexture() override;

    // Sets up texture unit `unit` for the sprite's next draw: coordinates, texture and combiner settings.
    // False, touching nothing, when the environment is hidden or has no texture (a failed load is reported).
    bool Apply(RenderContext* context, unsigned unit);

    static const char16_t* GetType();
    const Bstrlib::BString& GetTexturePath() const { return texturePath_.Get(); }
    void SetTexturePath(const Bstrlib::BString& path) { texturePath_.Set(path); }
    RectF GetTextureCoordsRect() const { return uv_.Get(); }
    void SetTextureCoordsRect(const RectF& uv) { uv_.Set(uv); }
    bool IsTextureSet() const { return texture_ != nullptr; }
    // The image's texture (made now when the image has none yet); false when the image gives none.
    bool SetTexture(Image& image);
    // Takes a shared texture as it is (an empty one removes the texture).
    void SetTexture(const boost::shared_ptr<TextureResource>& texture) { texture_ = texture; }
    // The coordinates property itself, which scripts read and assign as a member.
    RectFProperty& GetTextureCoordsProperty() { return uv_; }
    // The coordinates as last built from "UV" (when loaded, and on every change while loaded).
    const TextureCoords& GetTextureCoords() const { return textureCoords_; }

    static void* s_pvSwigType;

protected:
    void OnLoad() override;
    void OnUnload() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

private:
    void ReloadTexture(const Bstrlib::BString& path);
    void RebuildTextureCoords(const RectF& uv);

    FilepathProperty texturePath_;
    RectFProperty uv_;
    OptionIntProperty environmentMode_;
    OptionIntProperty combineRgb_;
    OptionIntProperty source0Rgb_;
    OptionIntProperty source1Rgb_;
    OptionIntProperty source2Rgb_;
    OptionIntProperty operand0Rgb_;
    OptionIntProperty combineAlpha_;
    OptionIntProperty source0Alpha_;
    OptionIntProperty source1Alpha_;
    OptionIntProperty source2Alpha_;
    OptionIntProperty operand0Alpha_;
    boost::shared_ptr<TextureResource> texture_;
    TextureCoords textureCoords_{};
};

}  // namespace ondrel
