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
constexpr std::int32_t kSourceAlpha = 0x302;
constexpr std::int32_t kOneMinusSourceAlpha = 0x303;

// Report lines: a failed load in SetTexture and in the "Texture Path" handler.
constexpr int kSetTextureLine = 157;
constexpr int kPathChangeLine = 319;

}  // namespace

void* GLESSprite2D::s_pvSwigType = nullptr;

GLESSprite2D::GLESSprite2D()
    : uv_(RectF{tarnwell::fixed(), tarnwell::fixed(), kOne, kOne}),
      size_(SizePair{tarnwell::fixed::FromInt(100), tarnwell::fixed::FromInt(100)}),
      depthWrite_(0, DepthWriteOptions()),
      cullFace_(0, CullFaceOptions()),
      sourceBlend_(kSourceAlpha, SourceBlendOptions()),
      destBlend_(kOneMinusSourceAlpha, DestBlendOptions()) {
    PropertyList* properties = GetPropertyList();
    properties->Add(NameHash(u"Texture Path"), &texturePath_);
    properties->Add(NameHash(u"UV"), &uv_);
    properties->Add(NameHash(u"Size"), &size_);
    properties->Add(NameHash(u"Color"), &color_);
    properties->Add(NameHash(u"Depth Write"), &depthWrite_);
    properties->Add(NameHash(u"Cull Face"), &cullFace_);
    properties->Add(NameHash(u"Source Blend Factor"), &sourceBlend_);
    properties->Add(NameHash(u"Dest Blend Factor"), &destBlend_);
    AddAssetList(GLESTexture::GetType(), std::make_shared<AssetList<GLESTexture>>(environments_));
    types_.AddType(GetType());
    typeName_ = GetType();
}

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
    return SetTexture(static_cast<GLESTextureCharacter*>(character.get())->GetPath());
}

bool GLESSprite2D::Load(DeserializerNodePtr& node, Movie* movie) {
    character_.Load(node, movie);
    // A character of another kind is held (and reported) by the reference, but has no image path.
    if (character_.IsInitialized()) {
        GLESTextureCharacter* character = character_.Get();
        if (character->TypeOf(GLESTextureCharacter::GetType())) {
            texturePath_.Set(character->GetPath());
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

void GLESSprite2D::GetBounds(RectF& bounds) {
    const SizePair& size = size_.Get();
    bounds = RectF{tarnwell::fixed(), tarnwell::fixed(), size.width, -size.height};
}

void GLESSprite2D::OnLoad() {
    Node::OnLoad();
    ConnectHandlers(true);
    drawSettings_ = ReadDrawSettings();
    RebuildTextureCoords(uv_.Get());
    RebuildVertices(size_.Get());
    RecolorVertices(color_.Get());
}

void GLESSprite2D::OnUnload() {
    ConnectHandlers(false);
    drawSettings_.reset();
    texture_.reset();
    Node::OnUnload();
}

void GLESSprite2D::ConnectHandlers(bool connect) {
    const auto hook = [this, connect](auto& property, auto handler) {
        if (connect) {
            property.OnValueChanged.Connect(this, handler);
        } else {
            property.OnValueChanged.Disconnect(this, handler);
        }
    };
    hook(texturePath_, &GLESSprite2D::ReloadTexture);
    hook(uv_, &GLESSprite2D::RebuildTextureCoords);
    hook(size_, &GLESSprite2D::RebuildVertices);
    hook(color_, &GLESSprite2D::RecolorVertices);
    for (OptionIntProperty* setting : {&depthWrite_, &cullFace_, &sourceBlend_, &destBlend_}) {
        hook(*setting, &GLESSprite2D::RefreshDrawSettings);
    }
}

GLESSprite2D::DrawSettings GLESSprite2D::ReadDrawSettings() const {
    DrawSettings settings;
    settings.depth = static_cast<std::uint32_t>(depthWrite_.Get());
    settings.cull = static_cast<std::uint32_t>(cullFace_.Get());
    settings.source = static_cast<std::uint32_t>(sourceBlend_.Get());
    settings.destination = static_cast<std::uint32_t>(destBlend_.Get());
    settings.texturePathSet = texturePath_.Get().length() != 0;
    return settings;
}

void GLESSprite2D::RefreshDrawSettings(const std::int32_t& /*value*/) { drawSettings_ = ReadDrawSettings(); }

void GLESSprite2D::ReloadTexture(const Bstrlib::BString& path) {
    drawSettings_ = ReadDrawSettings();
    if (!ResourceCache::Instance().GetTexture(path, texture_)) {
        Debug::AssertFailure(u"loaded", u"GLESSprite2D", kPathChangeLine);
    }
}

void GLESSprite2D::RebuildTextureCoords(const RectF& uv) { textureCoords_ = render::TextureCoordsOf(uv); }

void GLESSprite2D::RebuildVertices(const SizePair& size) {
    const std::int32_t width = size.width.raw();
    const std::int32_t down = (-size.height).raw();
    vertices_ = {0, 0, 0, 0, down, 0, width, 0, 0, width, down, 0};
}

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
