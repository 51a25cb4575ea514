// GLESSprite2D and GLESTexture: textured quads and the texture environments that combine with them; Sound.

#include "Classes.h"
#include "MemberHandles.h"
#include "NativeTypes.h"
#include "OwnedAsset.h"

#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;

// The object at `index` when it is a userdata that converts to T; null otherwise (never raises).
template <class T>
T* AsObject(lua_State* L, int index) {
    void* object = nullptr;
    // The userdata test comes first so that strings, numbers and nil never reach the conversion. A
    // path given to SpriteSetTextureBody thus gives null here and falls through to the string
    // form.
    if (!lua_isuserdata(L, index) || SWIG_Lua_ConvertPtr(L, index, &object, TypeSlot<T>) != 0) {
        return nullptr;
    }
    // The pointer may still be null after a conversion that succeeded; callers treat that like a
    // wrong type and go on to their next form.
    return static_cast<T*>(object);
}

// ---- GLESSprite2D -------------------------------------------------------------------------------------

constexpr char kSpriteSetTexture[] = "GLESSprite2D_SetTexture";

// One argument, tried in order as an image, a texture reference, then a path.
int SpriteSetTextureBody(lua_State* L) {
    // The count includes self: `sprite:SetTexture(image)` leaves 2 on the stack, while a call with
    // no argument leaves 1 and is refused before anything is converted.
    if (lua_gettop(L) != 2) {
        RaiseNoMatchingOverload(L, kSpriteSetTexture);
    }
    GLESSprite2D& sprite = tarnwell::swig::detail::ConvertSelf<GLESSprite2D>(L);
    // The texture reference form yields no result of its own, so it reports this true; the image
    // and path forms overwrite it with what SetTexture returned.
    bool done = true;
    if (Image* image = AsObject<Image>(L, 2)) {
        done = sprite.SetTexture(*image);
    } else if (SPTextureResource* texture = AsObject<SPTextureResource>(L, 2)) {
        sprite.SetTexture(*texture);
    } else {
        // The path comes last because it is the only form without a type test: whatever was
        // neither an image nor a texture reference is read as a string here.
        done = sprite.SetTexture(ScriptValue<Bstrlib::BString>::Get(L, 2));
    }
    lua_pushboolean(L, done ? 1 : 0);
    return 1;
}

// SetTexture is written by hand because it chooses between C++ overloads by argument type; the
// other rows bind one member function each.
const swig_lua_method GLESSprite2D_methods[] = {{"GetColor", Method<&GLESSprite2D::GetColor>},
                                                {"SetColor", Method<&GLESSprite2D::SetColor>},
                                                {"SetTexture", tarnwell::lua::Guarded<&SpriteSetTextureBody>},
                                                {"SetTextureRef", Method<&GLESSprite2D::SetTextureRef>},
                                                {"IsTextureSet", Method<&GLESSprite2D::IsTextureSet>},
                                                {nullptr, nullptr}};
// Color goes through a getter and setter pair, while TextureCoords and Size are built from the
// accessors of the sprite's own properties.
const swig_lua_attribute GLESSprite2D_attributes[] = {
    {"Color", Method<&GLESSprite2D::GetColor>, Method<&GLESSprite2D::SetColor>},
    PropertyAttribute<&GLESSprite2D::GetTextureCoordsProperty>("TextureCoords"),
    PropertyAttribute<&GLESSprite2D::GetSizeProperty>("Size"),
    {nullptr, nullptr, nullptr}};
// Two nulls, not one: SWIG's Lua runtime looks up the base by its name and stores the record it
// finds in the first slot, and the second ends the list. With one slot the terminator would be
// overwritten.
swig_lua_class* GLESSprite2D_bases[] = {nullptr, nullptr};
// The lookup compares type names as strings, so the namespace, the space and the star all have to
// match the registered name.
const char* GLESSprite2D_base_names[] = {"ondrel::Node *", nullptr};

// ---- GLESTexture --------------------------------------------------------------------------------------

constexpr char kTextureSetTexture[] = "GLESTexture_SetTexture";

// One argument: an image, else a texture reference.
int TextureSetTextureBody(lua_State* L) {
    if (lua_gettop(L) != 2) {
        RaiseNoMatchingOverload(L, kTextureSetTexture);
    }
    GLESTexture& asset = tarnwell::swig::detail::ConvertSelf<GLESTexture>(L);
    // As for the sprite, only the image form can report false; a texture reference that converts
    // gives true.
    bool done = true;
    if (Image* image = AsObject<Image>(L, 2)) {
        done = asset.SetTexture(*image);
    } else {
        // With no path form to follow, the last form converts directly and does not probe with
        // AsObject first.
        asset.SetTexture(tarnwell::swig::detail::ConvertReference<SPTextureResource>(L, 2, 0));
    }
    lua_pushboolean(L, done ? 1 : 0);
    return 1;
}

const swig_lua_method GLESTexture_methods[] = {{"SetTexture", tarnwell::lua::Guarded<&TextureSetTextureBody>},
                                               {nullptr, nullptr}};
const swig_lua_attribute GLESTexture_attributes[] = {
    PropertyAttribute<&GLESTexture::GetTextureCoordsProperty>("TextureCoords"), {nullptr, nullptr, nullptr}};
swig_lua_class* GLESTexture_bases[] = {nullptr, nullptr};
// A texture is an Asset but not declared a Node here, unlike the sprite, so its handle converts to
// Asset alone through this list.
const char* GLESTexture_base_names[] = {"ondrel::Asset *", nullptr};

// ---- Sound --------------------------------------------------------------------------------------------

const swig_lua_method Sound_methods[] = {{"Play", Method<&Sound::Play>},         {"Stop", Method<&Sound::Stop>},
                                         {"Pause", Method<&Sound::Pause>},       {"IsPlaying", Method<&Sound::IsPlaying>},
                                         {"IsPaused", Method<&Sound::IsPaused>}, {"IsStopped", Method<&Sound::IsStopped>},
                                         {nullptr, nullptr}};
const swig_lua_attribute Sound_attributes[] = {PropertyAttribute<&Sound::GetVolumeProperty>("Volume"),
                                               {nullptr, nullptr, nullptr}};
swig_lua_class* Sound_bases[] = {nullptr, nullptr};
const char* Sound_base_names[] = {"ondrel::Asset *", nullptr};

}  // namespace

// The release function stands where the property classes have Destructor. A sprite made by a
// script and then given a parent is left alone when its handle is collected; one with no parent
// goes to DeleteReleasedAsset.
swig_lua_class GLESSprite2D_class = {"GLESSprite2D",
                                     &TypeSlot<GLESSprite2D>,
                                     Constructor<GLESSprite2D>,
                                     &ReleaseOwnedAsset<GLESSprite2D>,
                                     GLESSprite2D_methods,
                                     GLESSprite2D_attributes,
                                     GLESSprite2D_bases,
                                     GLESSprite2D_base_names,
                                     &GLESSprite2D::s_pvSwigType};

swig_lua_class GLESTexture_class = {"GLESTexture",
                                    &TypeSlot<GLESTexture>,
                                    Constructor<GLESTexture>,
                                    &ReleaseOwnedAsset<GLESTexture>,
                                    GLESTexture_methods,
                                    GLESTexture_attributes,
                                    GLESTexture_bases,
                                    GLESTexture_base_names,
                                    &GLESTexture::s_pvSwigType};

// The script makes a Sound with no arguments. Dropping the last handle to an owned Sound without a
// parent releases it, so a script has to keep the handle or give the sound a parent.
swig_lua_class Sound_class = {"Sound",
                              &TypeSlot<Sound>,
                              Constructor<Sound>,
                              &ReleaseOwnedAsset<Sound>,
                              Sound_methods,
                              Sound_attributes,
                              Sound_bases,
                              Sound_base_names,
                              &Sound::s_pvSwigType};

}  // namespace ondrel::script
