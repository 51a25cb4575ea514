/*
 * Sets up one texture unit for a draw: it binds a texture, points GL at the texture coordinates
 * and sends the environment settings through the GL state record. The texture is fetched either
 * when the path changes while loaded or, if none is held yet, by Apply itself. The coordinates are
 * kept ready by a handler on the "UV" property, connected between OnLoad and OnUnload.
 */
#include "ondrel/GLESTexture.h"

#include "DrawState.h"
#include "ondrel/Debug.h"
#include "ondrel/Image.h"
#include "ondrel/NameHash.h"
#include "ondrel/ResourceCache.h"

#include <GLES/gl.h>

namespace ondrel {

namespace {

constexpr tarnwell::fixed kOne = tarnwell::fixed::FromInt(1);
constexpr GLint kReplace = 0x1E01;
constexpr GLint kTexture = 0x1702;
constexpr GLint kSourceColor = 0x300;
constexpr GLint kSourceAlpha = 0x302;

// Report lines: a failed load in Apply and in the "Texture Path" handler, a GL error while binding.
constexpr int kApplyLoadLine = 158;
constexpr int kBindErrorLine = 174;
constexpr int kPathChangeLoadLine = 224;

}  // namespace

void* GLESTexture::s_pvSwigType = nullptr;

// With the mode at replace, the combine, source and operand settings have no effect in GL until
// the mode is changed to combine.
GLESTexture::GLESTexture()
    : uv_(RectF{tarnwell::fixed(), tarnwell::fixed(), kOne, kOne}),
      environmentMode_(kReplace, EnvironmentModeOptions()),
      combineRgb_(kReplace, CombineOptions()),
      source0Rgb_(kTexture, CombineSourceOptions()),
      source1Rgb_(kTexture, CombineSourceOptions()),
      source2Rgb_(kTexture, CombineSourceOptions()),
      operand0Rgb_(kSourceColor, RgbOperandOptions()),
      combineAlpha_(kReplace, CombineOptions()),
      source0Alpha_(kTexture, CombineSourceOptions()),
      source1Alpha_(kTexture, CombineSourceOptions()),
      source2Alpha_(kTexture, CombineSourceOptions()),
      operand0Alpha_(kSourceAlpha, AlphaOperandOptions()) {
    // UV is the one property made animatable here.
    uv_.SetAnimatable(true);
    PropertyList* properties = GetPropertyList();
    properties->Add(NameHash(u"Texture Path"), &texturePath_);
    properties->Add(NameHash(u"UV"), &uv_);
    properties->Add(NameHash(u"Environment Mode"), &environmentMode_);
    properties->Add(NameHash(u"Combine RGB"), &combineRgb_);
    properties->Add(NameHash(u"Source 0 RGB"), &source0Rgb_);
    properties->Add(NameHash(u"Source 1 RGB"), &source1Rgb_);
    properties->Add(NameHash(u"Source 2 RGB"), &source2Rgb_);
    properties->Add(NameHash(u"Operand 0 RGB"), &operand0Rgb_);
    properties->Add(NameHash(u"Combine Alpha"), &combineAlpha_);
    properties->Add(NameHash(u"Source 0 Alpha"), &source0Alpha_);
    properties->Add(NameHash(u"Source 1 Alpha"), &source1Alpha_);
    properties->Add(NameHash(u"Source 2 Alpha"), &source2Alpha_);
    properties->Add(NameHash(u"Operand 0 Alpha"), &operand0Alpha_);
    types_.AddType(GetType());
    typeName_ = GetType();
}

GLESTexture::~GLESTexture() {
    if (IsLoaded()) {
        GLESTexture::OnUnload();
        SetLoaded(false);
    }
}

const char16_t* GLESTexture::GetType() { return u"GLESTexture"; }

void GLESTexture::OnLoad() {
    Asset::OnLoad();
    texturePath_.OnValueChanged.Connect(this, &GLESTexture::ReloadTexture);
    uv_.OnValueChanged.Connect(this, &GLESTexture::RebuildTextureCoords);
    // Changes made before the handlers were connected are caught up here for the coordinates; the
    // texture is left to Apply.
    RebuildTextureCoords(uv_.Get());
}

void GLESTexture::OnUnload() {
    texturePath_.OnValueChanged.Disconnect(this, &GLESTexture::ReloadTexture);
    uv_.OnValueChanged.Disconnect(this, &GLESTexture::RebuildTextureCoords);
    texture_.reset();
    Asset::OnUnload();
}

void GLESTexture::ReloadTexture(const Bstrlib::BString& path) {
    // Dropped first, so an empty path leaves no texture instead of the previous one.
    texture_.reset();
    if (path.length() != 0 && !ResourceCache::Instance().GetTexture(path, texture_)) {
        Debug::AssertFailure(u"bLoaded", u"GLESTexture", kPathChangeLoadLine);
    }
}

void GLESTexture::RebuildTextureCoords(const RectF& uv) { textureCoords_ = render::TextureCoordsOf(uv); }

// Bypasses the path property, so the image's texture stays until the next path change or unload.
bool GLESTexture::SetTexture(Image& image) { return image.GetTexture(texture_); }

// Returns true only once the unit is set up. A hidden environment, or one that ends up without a
// texture, returns false before enabling anything on the unit.
bool GLESTexture::Apply(RenderContext* context, unsigned unit) {
    if (!GetVisible()) {
        return false;
    }
    GLState untracked;
    GLState& gl = render::StateOf(context, untracked);
    if (texture_ == nullptr && texturePath_.Get().length() != 0) {
        // Making a texture binds it on the active unit: let that be this unit, which is bound anew below,
        // not the unit an earlier environment of the same draw has just set up.
        gl.SelectUnit(unit);
        if (!ResourceCache::Instance().GetTexture(texturePath_.Get(), texture_)) {
            Debug::AssertFailure(u"bLoaded", u"GLESTexture", kApplyLoadLine);
        }
        // Fetching may have changed the binding without the record knowing. If the record still
        // said 7 while GL had 9 bound, a later request for 7 would be skipped and the wrong
        // texture drawn.
        gl.ForgetActiveBinding();
    }
    if (texture_ == nullptr) {
        return false;
    }
    // GL keeps the coordinate pointer and reads it at draw time, so this object must stay alive
    // and in place until the draw is done.
    gl.EnableTexture(unit, texture_->GetName(), textureCoords_.data());
    // The GL error flag may stem from an earlier call, since it persists until read. An error is
    // reported, but the settings are still sent.
    if (glGetError() != GL_NO_ERROR) {
        Debug::AssertFailure(u"glGetError() == GL_NO_ERROR", u"GLESTexture", kBindErrorLine);
    }
    // The raw enumeration values, as the document gave them, in the order of GLState::TexEnv.
    const OptionIntProperty* const settings[GLState::kTexEnvSettings] = {
        &environmentMode_, &combineRgb_,   &source0Rgb_,   &source1Rgb_,   &source2Rgb_,   &operand0Rgb_,
        &combineAlpha_,    &source0Alpha_, &source1Alpha_, &source2Alpha_, &operand0Alpha_};
    // The index becomes the TexEnv value, so the array order decides which GL setting each
    // property feeds: entry 5, operand0Rgb_, goes out as GL_OPERAND0_RGB.
    for (std::size_t setting = 0; setting < GLState::kTexEnvSettings; ++setting) {
        gl.SetTexEnv(unit, static_cast<GLState::TexEnv>(setting), settings[setting]->Get());
    }
    return true;
}

tarnwell::SwigScriptObject GLESTexture::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
