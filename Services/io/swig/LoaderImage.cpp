/*
 * Pushes a loader's image to Lua as a proxy of the image pointer, backed by a heap copy of the
 * LoaderImage that ReleaseLoaderImage deletes.
 */
#include "LoaderImage.h"

#include "tarnwell/swig/Types.h"

#include <memory>

namespace tarnwell::swig {
namespace {

void ReleaseLoaderImage(void* held) { delete static_cast<Parvel::IO::script::LoaderImage*>(held); }

}  // namespace

void ScriptValue<Parvel::IO::script::LoaderImage>::Push(lua_State* L, const Parvel::IO::script::LoaderImage& value) {
    if (!value.image) {
        lua_pushnil(L);
        return;
    }
    auto held = std::make_unique<Parvel::IO::script::LoaderImage>(value);
    // On a null return the unique_ptr still owns the copy and frees it.
    if (SWIG_Lua_NewPointerObj(L, held->image.get(), TypeSlot<ondrel::Image>, 1, &ReleaseLoaderImage, held.get()) !=
        nullptr) {
        held.release();  // the proxy's now
    }
}

}  // namespace tarnwell::swig
