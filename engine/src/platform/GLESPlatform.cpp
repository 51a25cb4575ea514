// The OpenGL ES platform's plug-in registrations, in lookup order.

#include "ondrel/GLESPlatform.h"

#include "ondrel/Behavior.h"
#include "ondrel/Component.h"
#include "ondrel/ComponentClip.h"
#include "ondrel/Debug.h"
#include "ondrel/GLESMask.h"
#include "ondrel/GLES2DCamera.h"
#include "ondrel/GLES3DCamera.h"
#include "ondrel/GLESSprite2D.h"
#include "ondrel/GLESText.h"
#include "ondrel/GLESTexture.h"
#include "ondrel/GLESTextureCharacter.h"
#include "ondrel/Group.h"
#include "ondrel/lists/ListView.h"
#include "ondrel/Sound.h"

#include <memory>
#include <new>

namespace ondrel {

namespace {

// The plug-in making T under `name`. One that cannot be allocated is reported and std::bad_alloc passed on:
// a platform missing a plug-in would silently skip every object of that type.
template <class T>
std::unique_ptr<AssetPlugin> AssetPluginFor(const char16_t* name) {
    try {
        return std::make_unique<AssetPluginOf<T>>(name);
    } catch (const std::bad_alloc&) {
        ONDREL_ASSERT(false, u"AssetPlugin", 72);
        throw;
    }
}

template <class T>
std::unique_ptr<CharacterPlugin> CharacterPluginFor(const char16_t* name, const char16_t* extensions) {
    try {
        return std::make_unique<CharacterPluginOf<T>>(name, extensions);
    } catch (const std::bad_alloc&) {
        ONDREL_ASSERT(false, u"CharacterPlugin", 80);
        throw;
    }
}

}  // namespace

GLESPlatform::GLESPlatform() = default;

GLESPlatform::~GLESPlatform() = default;

bool GLESPlatform::Initialize() {
    // The core objects.
    Register(CharacterPluginFor<ComponentClipCharacter>(u"ComponentClipCharacter", u"nothing"));
    Register(AssetPluginFor<Group>(u"Group"));
    Register(AssetPluginFor<Component>(u"Component"));
    Register(AssetPluginFor<Behavior>(u"Behavior"));
    Register(AssetPluginFor<Sound>(u"Sound"));
    Register(AssetPluginFor<ListView>(u"ListView"));
    Register(AssetPluginFor<SequentialListView>(u"SequentialListView"));
    // The OpenGL ES objects.
    Register(CharacterPluginFor<GLESTextureCharacter>(u"GLESTextureCharacter", u"bmp,jpg,png,gif"));
    Register(AssetPluginFor<GLESSprite2D>(u"GLESSprite2D"));
    Register(AssetPluginFor<GLESTexture>(u"GLESTexture"));
    Register(AssetPluginFor<GLESText>(u"GLESText"));
    Register(AssetPluginFor<GLESOrthographicCamera>(u"2D Camera"));
    Register(AssetPluginFor<GLESPerspectiveCamera>(u"3D Camera"));
    Register(AssetPluginFor<GLESMask>(u"GLESMask"));
    return true;
}

}  // namespace ondrel
