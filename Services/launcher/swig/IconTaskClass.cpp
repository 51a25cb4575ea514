// AsyncIconLoader: its constructor, BeginLoadIcon, the image it holds and its own OnComplete (task, success).

#include "ModuleTypes.h"

#include "LoaderImage.h"
#include "TaskRelease.h"

#include "Parvel/script/Conventions.h"

namespace Orvo::Services::Launcher::script {
namespace {

using namespace Parvel::script;

// The image as scripts hold it: the proxy keeps the picture it showed and the task alive.
constexpr lua_CFunction kImage = Function<&Parvel::IO::script::ImageOf<AsyncIconLoader>>;

const swig_lua_method AsyncIconLoader_methods[] = {{"BeginLoadIcon", Method<&AsyncIconLoader::BeginLoadIcon>},
                                                   {"GetImage", kImage},
                                                   {nullptr, nullptr}};
const swig_lua_attribute AsyncIconLoader_attributes[] = {
    {"Image", kImage, &RaiseImmutable},
    {"OnComplete", EventAttribute<&AsyncIconLoader::OnComplete>("OnComplete").getmethod, &RaiseImmutable},
    {nullptr, nullptr, nullptr}};

}  // namespace

swig_lua_class AsyncIconLoader_class = {"AsyncIconLoader",
                                        &TypeSlot<AsyncIconLoader>,
                                        Parvel::IO::script::kTaskConstructor<AsyncIconLoader>,
                                        &Parvel::IO::script::ReleaseTask<AsyncIconLoader>,
                                        AsyncIconLoader_methods,
                                        AsyncIconLoader_attributes,
                                        Parvel::IO::script::kTaskBases,
                                        Parvel::IO::script::kTaskBaseNames,
                                        &AsyncIconLoader::s_pvSwigType};

}  // namespace Orvo::Services::Launcher::script
