#include "AsyncImageLoader.h"

#include <utility>

namespace Parvel::IO {

void* AsyncImageLoader::s_pvSwigType = nullptr;

AsyncImageLoader::AsyncImageLoader(ImageLoader& loader) : m_Loader(loader), m_Image(new ondrel::Image) {}

bool AsyncImageLoader::BeginLoadFile(const Bstrlib::BString& path, bool rescaleFlag, bool resizeFlag) {
    // An empty path is the script's null path: nothing to load.
    if (path.length() == 0) return false;
    return m_Loader.Queue(*this, DecodeRequest{path, rescaleFlag && !resizeFlag, resizeFlag, m_UseImagingFactory});
}

tarnwell::SwigScriptObject AsyncImageLoader::GetScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

// The loader threads do the work; this task's own thread never starts.
int AsyncImageLoader::Run() { return 0; }

void AsyncImageLoader::OnLoadComplete(DecodedPicture picture) {
    m_Image = std::move(picture.image);
    m_TextureCoords = picture.textureCoords;
    OnComplete.Invoke(TaskReference(this), 1);
}

}  // namespace Parvel::IO
