// The script class OrvoCameraAlbum: constructor `OrvoCameraAlbum` (owned by its proxy, whose collection
// destroys the service), one method for each of the service's operations and the read-only event OnDBUpdate.
// The image results are the service's one image, handed out as views kept with the service's handle, so an
// image a script holds keeps the service alive. Assigning the event raises "This variable is immutable".

#include "CameraAlbumTypes.h"

#include "OrvoCameraAlbum.h"

#include "Parvel/script/Conventions.h"

namespace Parvel::cameraalbumscript {
namespace {

using namespace Parvel::script;
using Services::CameraAlbum::OrvoCameraAlbum;

constexpr char kNewOrvoCameraAlbum[] = "new_OrvoCameraAlbum";

OrvoCameraAlbum* NewOrvoCameraAlbum() { return new OrvoCameraAlbum; }

const swig_lua_method OrvoCameraAlbum_methods[] = {
    {"Init", Method<&OrvoCameraAlbum::Init>},
    {"GetItemPropertyAsString", Method<&OrvoCameraAlbum::GetItemPropertyAsString>},
    {"GetItemPropertyAsInt", Method<&OrvoCameraAlbum::GetItemPropertyAsInt>},
    {"GetRandom", Method<&OrvoCameraAlbum::GetRandom>},
    {"GetImageCount", Method<&OrvoCameraAlbum::GetImageCount>},
    {"GetImageFilePath", Method<&OrvoCameraAlbum::GetImageFilePath>},
    {"GetImageFileType", Method<&OrvoCameraAlbum::GetImageFileType>},
    {"GetEnableSlideshow", Method<&OrvoCameraAlbum::GetEnableSlideshow>},
    {"CreateProcess", Method<&OrvoCameraAlbum::CreateProcess>},
    {"GetTickCount", Method<&OrvoCameraAlbum::GetTickCount>},
    {"GetVideoThumbnail", Method<&OrvoCameraAlbum::GetVideoThumbnail, Dependent>},
    {"EnableScaladoCodec", Method<&OrvoCameraAlbum::EnableScaladoCodec>},
    {"StartTickCount", Method<&OrvoCameraAlbum::StartTickCount>},
    {"TickCountDelta", Method<&OrvoCameraAlbum::TickCountDelta>},
    {"LoadImageFromFile", Method<&OrvoCameraAlbum::LoadImageFromFile, Dependent>},
    {"GetThumbnailImage", Method<&OrvoCameraAlbum::GetThumbnailImage, Dependent>},
    {"GetActualWidth", Method<&OrvoCameraAlbum::GetActualWidth>},
    {"GetActualHeight", Method<&OrvoCameraAlbum::GetActualHeight>},
    {"IsItemPlayable", Method<&OrvoCameraAlbum::IsItemPlayable>},
    {"IsCameraEnabled", Method<&OrvoCameraAlbum::IsCameraEnabled>},
    {"IsDBExists", Method<&OrvoCameraAlbum::IsDBExists>},
    {nullptr, nullptr}};

const swig_lua_attribute OrvoCameraAlbum_attributes[] = {EventAttribute<&OrvoCameraAlbum::OnDBUpdate>("OnDBUpdate", &RaiseImmutable),
                                                         {nullptr, nullptr, nullptr}};

}  // namespace

swig_lua_class OrvoCameraAlbum_class = {"OrvoCameraAlbum",
                                        &TypeSlot<OrvoCameraAlbum>,
                                        Overloaded<kNewOrvoCameraAlbum, Form<0, Function<&NewOrvoCameraAlbum, Owned>>>,
                                        Destructor<OrvoCameraAlbum>,
                                        OrvoCameraAlbum_methods,
                                        OrvoCameraAlbum_attributes,
                                        kNoBases,
                                        kNoBaseNames,
                                        nullptr};

}  // namespace Parvel::cameraalbumscript
