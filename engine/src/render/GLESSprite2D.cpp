/*
 * Keeps the data of a textured, coloured quad in step with its properties. The constructor
 * registers the properties under their document names; while the sprite is loaded, change handlers
 * turn new values into fixed-point vertex, colour and texture-coordinate arrays, a snapshot of the
 * draw settings and a texture. OnLoad connects the handlers and builds the arrays and the snapshot
 * from the current values, and OnUnload undoes the connections and releases the texture.
 */
#include "ondrel/GLESSprite2D.h"

#include "DrawState.h"
#include "ondrel/AssetLists.h"
#include "ondrel/Debug.h"
#include "ondrel/FilePath.h"
#include "ondrel/Image.h"
#include "ondrel/Library.h"
#include "ondrel/Movie.h"
#include "ondrel/NameHash.h"
#include "ondrel/ResourceCache.h"

#include <memory>

namespace ondrel {

namespace {

constexpr tarnwell::fixed kOne = tarnwell::fixed::FromInt(1);
// The two default blend factors give ordinary transparency: source times alpha plus destination
// times one minus alpha.
constexpr std::int32_t kSourceAlpha = 0x302;
constexpr std::int32_t kOneMinusSourceAlpha = 0x303;

// Report lines: a failed load in SetTexture and in the "Texture Path" handler.
constexpr int kSetTextureLine = 157;
constexpr int kPathChangeLine = 319;

}  // namespace

// CreateScriptObject casts this to swig_type_info*, so whatever is stored here must point to one.
void* GLESSprite2D::s_pvSwigType = nullptr;

GLESSprite2D::ColdPart::ColdPart()
    : uv(RectF{tarnwell::fixed(), tarnwell::fixed(), kOne, kOne}),
      size(SizePair{tarnwell::fixed::FromInt(100), tarnwell::fixed::FromInt(100)}),
      depthWrite(0, DepthWriteOptions()),
      cullFace(0, CullFaceOptions()),
      sourceBlend(kSourceAlpha, SourceBlendOptions()),
      destBlend(kOneMinusSourceAlpha, DestBlendOptions()) {}

// The property list receives addresses inside the cold part, so that object must not be replaced
// while the list is in use.
GLESSprite2D::GLESSprite2D() : spriteCold_(MakePooled<ColdPart>()) {
    PropertyList* properties = GetPropertyList();
    properties->Add(NameHash(u"Texture Path"), &spriteCold_->texturePath);
    properties->Add(NameHash(u"UV"), &spriteCold_->uv);
    properties->Add(NameHash(u"Size"), &spriteCold_->size);
    properties->Add(NameHash(u"Color"), &spriteCold_->color);
    properties->Add(NameHash(u"Depth Write"), &spriteCold_->depthWrite);
    properties->Add(NameHash(u"Cull Face"), &spriteCold_->cullFace);
    properties->Add(NameHash(u"Source Blend Factor"), &spriteCold_->sourceBlend);
    properties->Add(NameHash(u"Dest Blend Factor"), &spriteCold_->destBlend);
    AddAssetList(GLESTexture::GetType(), std::make_shared<AssetList<GLESTexture>>(environments_));
    types_.AddType(GetType());
    typeName_ = GetType();
}

// The environments are held as raw pointers and belong to the sprite, which deletes them here
// after unloading.
GLESSprite2D::~GLESSprite2D() {
    if (IsLoaded()) {
        GLESSprite2D::OnUnload();
        SetLoaded(false);
    }
    for (GLESTexture* environment : environments_) {
        delete environment;
    }
    environments_.clear();
}

const char16_t* GLESSprite2D::GetType() { return u"GLESSprite2D"; }

// Resolves the path against the movie's own path, so without a movie nothing is fetched and the
// failure is reported. The "Texture Path" property is not touched, and a later change to it
// fetches a texture over this one.
bool GLESSprite2D::SetTexture(const Bstrlib::BString& path) {
    Movie* movie = GetMovie();
    bool loaded = false;
    if (movie != nullptr) {
        Bstrlib::BString resolved;
        ResolvePath(movie->GetPath(), path, resolved);
        loaded = ResourceCache::Instance().GetTexture(resolved, texture_);
    }
    if (!loaded) {
        Debug::AssertFailure(u"bLoaded", u"GLESSprite2D", kSetTextureLine);
    }
    return loaded;
}

bool GLESSprite2D::SetTexture(Image& image) { return image.GetTexture(texture_); }

void GLESSprite2D::SetTexture(const boost::shared_ptr<TextureResource>& texture) { texture_ = texture; }

bool GLESSprite2D::SetTextureRef(const Bstrlib::BString& name) {
    if (name.length() == 0 || GetMovieClip() == nullptr) {
        return false;
    }
    Library* library = GetLibrary();
    CharacterPtr character;
    if (library == nullptr || !library->GetCharacter(name, character) ||
        !character->TypeOf(GLESTextureCharacter::GetType())) {
        return false;
    }
    // The TypeOf test above is what makes this downcast valid.
    return SetTexture(static_cast<GLESTextureCharacter*>(character.get())->GetPath());
}

bool GLESSprite2D::Load(DeserializerNodePtr& node, Movie* movie) {
    spriteCold_->character.Load(node, movie);
    // A character of another kind is held (and reported) by the reference, but has no image path.
    if (spriteCold_->character.IsInitialized()) {
        GLESTextureCharacter* character = spriteCold_->character.Get();
        if (character->TypeOf(GLESTextureCharacter::GetType())) {
            // Set before Node::Load runs, so anything the base load writes to this property comes
            // last and wins.
            spriteCold_->texturePath.Set(character->GetPath());
        }
    }
    return Node::Load(node, movie);
}

void GLESSprite2D::GetBounds(Vector3 (&corners)[4]) {
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vector3(tarnwell::fixed::FromRaw(vertices_[3 * i]), tarnwell::fixed::FromRaw(vertices_[3 * i + 1]),
                             tarnwell::fixed::FromRaw(vertices_[3 * i + 2]));
    }
}

// The quad hangs down from its origin, hence the negative height: a size of 100 by 50 gives 0, 0,
// 100, -50.
void GLESSprite2D::GetBounds(RectF& bounds) {
    const SizePair& size = spriteCold_->size.Get();
    bounds = RectF{tarnwell::fixed(), tarnwell::fixed(), size.width, -size.height};
}

// Values set before this point reached no handler, so the derived data is built here once from the
// current ones. No texture is fetched at this stage.
void GLESSprite2D::OnLoad() {
    Node::OnLoad();
    ConnectHandlers(true);
    drawSettings_ = ReadDrawSettings();
    RebuildTextureCoords(spriteCold_->uv.Get());
    RebuildVertices(spriteCold_->size.Get());
    RecolorVertices(spriteCold_->color.Get());
}

void GLESSprite2D::OnUnload() {
    ConnectHandlers(false);
    drawSettings_.reset();
    texture_.reset();
    Node::OnUnload();
}

// Connecting and disconnecting share one list of property and handler pairs, so a pair added here
// is also removed on unload.
void GLESSprite2D::ConnectHandlers(bool connect) {
    const auto hook = [this, connect](auto& property, auto handler) {
        if (connect) {
            property.OnValueChanged.Connect(this, handler);
        } else {
            property.OnValueChanged.Disconnect(this, handler);
        }
    };
    hook(spriteCold_->texturePath, &GLESSprite2D::ReloadTexture);
    hook(spriteCold_->uv, &GLESSprite2D::RebuildTextureCoords);
    hook(spriteCold_->size, &GLESSprite2D::RebuildVertices);
    hook(spriteCold_->color, &GLESSprite2D::RecolorVertices);
    ColdPart& cold = *spriteCold_;
    for (OptionIntProperty* setting : {&cold.depthWrite, &cold.cullFace, &cold.sourceBlend, &cold.destBlend}) {
        hook(*setting, &GLESSprite2D::RefreshDrawSettings);
    }
}

GLESSprite2D::DrawSettings GLESSprite2D::ReadDrawSettings() const {
    DrawSettings settings;
    settings.depth = static_cast<std::uint32_t>(spriteCold_->depthWrite.Get());
    settings.cull = static_cast<std::uint32_t>(spriteCold_->cullFace.Get());
    settings.source = static_cast<std::uint32_t>(spriteCold_->sourceBlend.Get());
    settings.destination = static_cast<std::uint32_t>(spriteCold_->destBlend.Get());
    settings.texturePathSet = spriteCold_->texturePath.Get().length() != 0;
    return settings;
}

// One handler serves four properties and cannot tell which of them changed, so it reads all the
// settings again.
void GLESSprite2D::RefreshDrawSettings(const std::int32_t& /*value*/) { drawSettings_ = ReadDrawSettings(); }

void GLESSprite2D::ReloadTexture(const Bstrlib::BString& path) {
    // The snapshot also records whether a path is set, so a path change must refresh it too.
    drawSettings_ = ReadDrawSettings();
    if (!ResourceCache::Instance().GetTexture(path, texture_)) {
        Debug::AssertFailure(u"loaded", u"GLESSprite2D", kPathChangeLine);
    }
}

void GLESSprite2D::RebuildTextureCoords(const RectF& uv) { textureCoords_ = render::TextureCoordsOf(uv); }

// Corners run top left, bottom left, top right, bottom right, the same order as TextureCoordsOf,
// so each corner meets its own texture coordinate. In 16.16 raw values, a size of 100 by 50 gives
// a width of 6553600 and a downward y of -3276800.
void GLESSprite2D::RebuildVertices(const SizePair& size) {
    const std::int32_t width = size.width.raw();
    const std::int32_t down = (-size.height).raw();
    vertices_ = {0, 0, 0, 0, down, 0, width, 0, 0, width, down, 0};
}

// Writes red, green and blue and leaves the fourth component of each vertex alone: vertex 2 fills
// entries 8 to 10 and keeps entry 11.
void GLESSprite2D::RecolorVertices(const Color& color) {
    for (int vertex = 0; vertex < 4; ++vertex) {
        colors_[4 * vertex] = render::ColorComponent(color.r);
        colors_[4 * vertex + 1] = render::ColorComponent(color.g);
        colors_[4 * vertex + 2] = render::ColorComponent(color.b);
    }
}

tarnwell::SwigScriptObject GLESSprite2D::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
