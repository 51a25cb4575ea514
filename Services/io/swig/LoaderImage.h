#pragma once
// A loader's image as scripts hold it: the proxy keeps both the picture it showed when it was read and the
// loader itself alive, so a later load (which brings a picture of its own) never pulls it away.

#include "AsyncTask.h"

#include "ondrel/Image.h"
#include "tarnwell/swig/ScriptValue.h"

#include <boost/intrusive_ptr.hpp>

namespace Parvel::IO::script {

struct LoaderImage {
    boost::intrusive_ptr<ondrel::Image> image;
    TaskReference loader;
};

template <class Loader>
LoaderImage ImageOf(Loader& loader) {
    return LoaderImage{loader.GetImage(), TaskReference(&loader)};
}

}  // namespace Parvel::IO::script

namespace tarnwell::swig {

// A proxy of the engine's Image class (nil without an image).
template <>
struct ScriptValue<Parvel::IO::script::LoaderImage> {
    static void Push(lua_State* L, const Parvel::IO::script::LoaderImage& value);
};

}  // namespace tarnwell::swig
