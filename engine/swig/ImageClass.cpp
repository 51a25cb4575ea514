// Image: a decoded bitmap that scripts load, transform and turn into a texture reference; and
// SPTextureResource, the texture reference scripts hand to sprites and textures.

#include "Classes.h"
#include "NativeTypes.h"

#include "ondrel/script/CountedImage.h"
#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;

// A new image held by one counted reference of its handle.
Image* NewImage() { return new Image(); }

// A number that names no filter is a failed rescale, not a filter passed on to the decoder library.
bool IsFilter(int filter) { return filter >= Image::FilterBox && filter <= Image::FilterLanczos3; }
bool RescaleBoth(Image& image, int width, int height, int filter) {
    return IsFilter(filter) && image.Rescale(width, height, static_cast<Image::ScaleFilter>(filter));
}
bool RescaleOne(Image& image, int size, int filter) {
    return IsFilter(filter) && image.Rescale(size, static_cast<Image::ScaleFilter>(filter));
}

constexpr char kImageRescale[] = "Image_Rescale";

const swig_lua_method Image_methods[] = {
    {"LoadFile", Method<&Image::LoadFile>},
    {"GetWidth", Method<&Image::GetWidth>},
    {"GetHeight", Method<&Image::GetHeight>},
    {"GetDepth", Method<&Image::GetDepth>},
    {"FlipHorizontal", Method<&Image::FlipHorizontal>},
    {"FlipVertical", Method<&Image::FlipVertical>},
    {"Rescale", Overloaded<kImageRescale, Form<4, Function<&RescaleBoth>>, Form<3, Function<&RescaleOne>>>},
    {"Crop", Method<&Image::Crop>},
    {"Clear", Method<&Image::Clear>},
    {"GetTexture", Method<&Image::ScriptGetTexture>},
    {"LoadFromDesktop", Method<&Image::LoadFromDesktop>},
    {nullptr, nullptr}};
const swig_lua_attribute Image_attributes[] = {{"Width", Method<&Image::GetWidth>, nullptr},
                                               {"Height", Method<&Image::GetHeight>, nullptr},
                                               {"Depth", Method<&Image::GetDepth>, nullptr},
                                               {nullptr, nullptr, nullptr}};
swig_lua_class* Image_bases[] = {nullptr};
const char* Image_base_names[] = {nullptr};

const swig_lua_method SPTextureResource_methods[] = {{nullptr, nullptr}};
const swig_lua_attribute SPTextureResource_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* SPTextureResource_bases[] = {nullptr};
const char* SPTextureResource_base_names[] = {nullptr};

}  // namespace

// The constructor's handles hold one counted reference; a handle that the host pushes as owned owns the image.
swig_lua_class Image_class = {"Image",
                              &TypeSlot<Image>,
                              Function<&NewImage, CountedImage>,
                              Destructor<Image>,
                              Image_methods,
                              Image_attributes,
                              Image_bases,
                              Image_base_names,
                              &Image::s_pvSwigType};

// The holder of the reference is the script's: collecting it drops the reference.
swig_lua_class SPTextureResource_class = {"SPTextureResource",         &TypeSlot<SPTextureResource>,
                                          nullptr,                     Destructor<SPTextureResource>,
                                          SPTextureResource_methods,   SPTextureResource_attributes,
                                          SPTextureResource_bases,     SPTextureResource_base_names,
                                          nullptr};

}  // namespace ondrel::script
