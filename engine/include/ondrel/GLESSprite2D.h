#pragma once
// GLESSprite2D: a node that draws one rectangle of "Size" from its origin to the right and downwards,
// coloured by "Color" with the node's render opacity as alpha, textured by its own texture or else by its
// texture environments (GLESTexture children, one texture unit each), with its own depth test, face culling
// and blend factors. A draw asks the pass's GL state record (RenderContext) for every piece of GL state it
// relies on, and leaves the texture units it does not use off and unit 0 active.
//
// The texture comes from the shared texture cache by "Texture Path" (loaded at the first draw, and at once
// when the path changes while loaded or SetTexture is called), from an image, or from a library character
// named in the document. A failed load is reported and the sprite draws untextured. UI thread only.

#include "Bstrlib/BString.h"
#include "ondrel/CharacterReference.h"
#include "ondrel/Color.h"
#include "ondrel/Export.h"
#include "ondrel/FilepathProperty.h"
#include "ondrel/GLESTexture.h"
#include "ondrel/GLESTextureCharacter.h"
#include "ondrel/Node.h"
#include "ondrel/OptionIntProperty.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/RectF.h"
#include "ondrel/SizePair.h"
#include "ondrel/TextureResource.h"
#include "ondrel/Vector3.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ondrel {

class GLState;
class Image;
class RenderContext;

class ONDREL_API GLESSprite2D : public Node {
public:
    // Four (x, y, z) vertices of 16.16 numbers in triangle-strip order: (0, 0), (0, -height), (width, 0),
    // (width, -height).
    using Vertices = std::array<std::int32_t, 12>;
    // Four (r, g, b, a) colours of 16.16 numbers, all equal.
    using VertexColors = std::array<std::int32_t, 16>;

    GLESSprite2D();
    // Unloads a loaded sprite, deletes its texture environments.
    ~GLESSprite2D() override;

    // Loads the texture at `path`, taken relative to the folder of the sprite's movie. False (reported)
    // when it can't be loaded; false without a movie.
    bool SetTexture(const Bstrlib::BString& path);
    // The image's texture (made now when the image has none yet); false when the image gives none.
    bool SetTexture(Image& image);
    // Takes a shared texture as it is (an empty one removes the texture).
    void SetTexture(const boost::shared_ptr<TextureResource>& texture);
    // The texture of the image character of that name in the library of the sprite's clip; false for an
    // empty name, without a clip or library, or when no image character has that name.
    bool SetTextureRef(const Bstrlib::BString& name);
    bool IsTextureSet() const { return texture_ != nullptr; }

    // Reads the character reference (whose image path becomes "Texture Path"), then the node.
    bool Load(DeserializerNodePtr& node, Movie* movie) override;
    void Render(RenderContext* context) override;
    // The four vertices in the node's own space.
    void GetBounds(Vector3 (&corners)[4]) override;
    // {0, 0, width, -height}.
    void GetBounds(RectF& bounds) override;

    static const char16_t* GetType();
    const Bstrlib::BString& GetTexturePath() const { return spriteCold_->texturePath.Get(); }
    // Texture coordinates as left, top, right and bottom.
    RectF GetTextureCoordsRect() const { return spriteCold_->uv.Get(); }
    void SetTextureCoordsRect(const RectF& uv) { spriteCold_->uv.Set(uv); }
    SizePair GetSize() const { return spriteCold_->size.Get(); }
    void SetSize(const SizePair& size) { spriteCold_->size.Set(size); }
    Color GetColor() const { return spriteCold_->color.Get(); }
    void SetColor(const Color& color) { spriteCold_->color.Set(color); }
    // The properties themselves, which scripts read and assign as members.
    RectFProperty& GetTextureCoordsProperty() { return spriteCold_->uv; }
    SizeProperty& GetSizeProperty() { return spriteCold_->size; }
    const std::vector<GLESTexture*>& GetTextureEnvironments() const { return environments_; }

    // The arrays as last built (at load and on every change while loaded); the colours' alpha is that of
    // the last draw.
    const Vertices& GetVertices() const { return vertices_; }
    const VertexColors& GetVertexColors() const { return colors_; }
    const TextureCoords& GetTextureCoords() const { return textureCoords_; }

    static void* s_pvSwigType;

protected:
    void OnLoad() override;
    void OnUnload() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

private:
    // What a draw reads of the sprite's own settings besides its arrays: depth, cull and blend (raw GL values)
    // and whether a texture path is set.
    struct DrawSettings {
        std::uint32_t depth = 0;
        std::uint32_t cull = 0;
        std::uint32_t source = 0;
        std::uint32_t destination = 0;
        bool texturePathSet = false;
    };

    // The settings as the properties hold them now.
    DrawSettings ReadDrawSettings() const;
    void RefreshDrawSettings(const std::int32_t& value);
    void ReloadTexture(const Bstrlib::BString& path);
    void RebuildTextureCoords(const RectF& uv);
    void RebuildVertices(const SizePair& size);
    void RecolorVertices(const Color& color);
    void ConnectHandlers(bool connect);
    // Whether the texture may be loaded and drawn this frame: not while keyframed opacity has no frame yet.
    bool TextureWanted() const;
    void SetDepthCullAndBlend(GLState& gl, const DrawSettings& settings) const;
    void DrawWithEnvironments(RenderContext* context, GLState& gl);

    // What the update pass and a draw read comes first, beside the node's own (Node.h).
    // Owned: the "GLESTexture" child list fills it, the destructor deletes them.
    std::vector<GLESTexture*> environments_;
    boost::shared_ptr<TextureResource> texture_;
    // While loaded, the draw settings kept in step with their properties by change handlers, beside the arrays
    // that a draw reads anyway (rather than five properties of their own lines every frame).
    std::optional<DrawSettings> drawSettings_;
    Vertices vertices_{};
    VertexColors colors_{};
    TextureCoords textureCoords_{};

    // What a frame does not read of a sprite: its document properties, in a block of their own (as the node's).
    struct ColdPart {
        ColdPart();

        FilepathProperty texturePath;
        RectFProperty uv;
        SizeProperty size;
        ColorProperty color;
        OptionIntProperty depthWrite;
        OptionIntProperty cullFace;
        OptionIntProperty sourceBlend;
        OptionIntProperty destBlend;
        CharacterReference<GLESTextureCharacter> character;
    };
    PooledPtr<ColdPart> spriteCold_;
};

}  // namespace ondrel
