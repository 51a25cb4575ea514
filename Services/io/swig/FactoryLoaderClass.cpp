// AsyncImageFactoryLoader: scale an image file into another file in a chosen encoding.

#include "Classes.h"
#include "TaskRelease.h"

#include "AsyncImageFactoryLoader.h"

#include "Parvel/script/Conventions.h"

namespace Parvel::IO::script {
namespace {

using namespace Parvel::script;

// Only the members this class adds are listed; the shared task members come through the bases
// named in the class record. The null entry ends the table, so new methods go above it.
const swig_lua_method AsyncImageFactoryLoader_methods[] = {
    {"ResizeImage", Method<&AsyncImageFactoryLoader::ResizeImage>},
    {"GetQuality", Method<&AsyncImageFactoryLoader::GetQuality>},
    {"SetQuality", Method<&AsyncImageFactoryLoader::SetQuality>},
    {nullptr, nullptr}};
// Each row is name, getter, setter. Quality uses the same wrappers as GetQuality and SetQuality,
// so both spellings act alike.
const swig_lua_attribute AsyncImageFactoryLoader_attributes[] = {
    {"Quality", Method<&AsyncImageFactoryLoader::GetQuality>, Method<&AsyncImageFactoryLoader::SetQuality>},
    {nullptr, nullptr, nullptr}};

}  // namespace

// The fields are positional and must keep this order. The last one is the address of s_pvSwigType,
// not its value, so the slot can be filled after this record is built.
swig_lua_class AsyncImageFactoryLoader_class = {"AsyncImageFactoryLoader",
                                                &TypeSlot<AsyncImageFactoryLoader>,
                                                kTaskConstructor<AsyncImageFactoryLoader>,
                                                &ReleaseTask<AsyncImageFactoryLoader>,
                                                AsyncImageFactoryLoader_methods,
                                                AsyncImageFactoryLoader_attributes,
                                                kTaskBases,
                                                kTaskBaseNames,
                                                &AsyncImageFactoryLoader::s_pvSwigType};

}  // namespace Parvel::IO::script
