// AsyncImageLoader and MusicAsyncImageLoader: the same seven members over their own BeginLoadFile.

#include "Classes.h"
#include "Immutable.h"
#include "LoaderImage.h"
#include "TaskRelease.h"

#include "AsyncImageLoader.h"
#include "MusicAsyncImageLoader.h"

#include "Parvel/script/Conventions.h"

namespace Parvel::IO::script {
namespace {

using namespace Parvel::script;
using tarnwell::swig::IsBoolean;
using tarnwell::swig::IsObject;
using tarnwell::swig::IsString;

// The object of an overload: nil (which then fails as "Invalid argument 1") or a proxy of the class.
template <int I, class T>
struct IsObjectOrNil {
    // Letting nil match here means a call on nil still selects a form by its other arguments, and
    // so fails over its object and not over the choice of overload.
    static bool Test(lua_State* L) { return lua_isnil(L, I) || IsObject<I, T>::Test(L); }
};

// Holds the tables once for both loaders; each instantiation gets its own copies, bound to its own
// Loader. BeginName must be a named array, since a string literal cannot be a template argument.
template <class Loader, const char* BeginName>
struct LoaderMembers {
    // Default arguments are not part of a function's type, so a wrapper cannot use them through a
    // pointer. One function for each argument count lets BeginLoadFile supply the flags that the
    // script left out.
    static bool BeginPath(Loader& loader, Bstrlib::BString path) { return loader.BeginLoadFile(path); }
    static bool BeginRescale(Loader& loader, Bstrlib::BString path, bool rescale) {
        return loader.BeginLoadFile(path, rescale);
    }
    // Both flags are passed on as given; which one wins is left to the loader's BeginLoadFile.
    static bool BeginBoth(Loader& loader, Bstrlib::BString path, bool rescale, bool resize) {
        return loader.BeginLoadFile(path, rescale, resize);
    }

    // The counts include the object itself: loader:BeginLoadFile(path, true) has three arguments
    // and reaches BeginRescale. The forms differ in count, so at most one fits a call. A new
    // parameter needs a new function and a new form here.
    static constexpr lua_CFunction kBegin =
        Overloaded<BeginName, Form<2, Function<&BeginPath>, IsObjectOrNil<1, Loader>, IsString<2>>,
                   Form<3, Function<&BeginRescale>, IsObjectOrNil<1, Loader>, IsString<2>, IsBoolean<3>>,
                   Form<4, Function<&BeginBoth>, IsObjectOrNil<1, Loader>, IsString<2>, IsBoolean<3>, IsBoolean<4>>>;

    // GetImage goes through the free function ImageOf and so uses Function, while the other
    // getters bind the loader's members through Method.
    static inline const swig_lua_method methods[] = {
        {"BeginLoadFile", kBegin},
        {"GetImage", Function<&ImageOf<Loader>>},
        {"GetTextureCoords", Method<&Loader::GetTextureCoords>},
        {"GetUseImagingFactory", Method<&Loader::GetUseImagingFactory>},
        {"SetUseImagingFactory", Method<&Loader::SetUseImagingFactory>},
        {nullptr, nullptr}};
    // Image and TextureCoords are results of a load, so assigning them raises an error;
    // UseImagingFactory is the one attribute scripts can set.
    static inline const swig_lua_attribute attributes[] = {
        {"Image", Function<&ImageOf<Loader>>, &RaiseImmutable},
        {"TextureCoords", Method<&Loader::GetTextureCoords>, &RaiseImmutable},
        {"UseImagingFactory", Method<&Loader::GetUseImagingFactory>, Method<&Loader::SetUseImagingFactory>},
        {nullptr, nullptr, nullptr}};
};

constexpr char kAsyncBegin[] = "AsyncImageLoader_BeginLoadFile";
constexpr char kMusicBegin[] = "MusicAsyncImageLoader_BeginLoadFile";
using AsyncMembers = LoaderMembers<AsyncImageLoader, kAsyncBegin>;
using MusicMembers = LoaderMembers<MusicAsyncImageLoader, kMusicBegin>;

}  // namespace

// Same layout as the record below; only the class and its member tables differ, so a change to the
// shared task fields belongs in both.
swig_lua_class AsyncImageLoader_class = {"AsyncImageLoader",
                                         &TypeSlot<AsyncImageLoader>,
                                         kTaskConstructor<AsyncImageLoader>,
                                         &ReleaseTask<AsyncImageLoader>,
                                         AsyncMembers::methods,
                                         AsyncMembers::attributes,
                                         kTaskBases,
                                         kTaskBaseNames,
                                         &AsyncImageLoader::s_pvSwigType};

swig_lua_class MusicAsyncImageLoader_class = {"MusicAsyncImageLoader",
                                              &TypeSlot<MusicAsyncImageLoader>,
                                              kTaskConstructor<MusicAsyncImageLoader>,
                                              &ReleaseTask<MusicAsyncImageLoader>,
                                              MusicMembers::methods,
                                              MusicMembers::attributes,
                                              kTaskBases,
                                              kTaskBaseNames,
                                              &MusicAsyncImageLoader::s_pvSwigType};

}  // namespace Parvel::IO::script
