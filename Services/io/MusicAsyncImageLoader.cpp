/*
 * Loads one picture per run and publishes it only once the run is over. BeginLoadFile fills
 * m_Request, Run decodes into m_Decoded away from the visible fields, and Completed moves the
 * result to m_Image and m_TextureCoords. A failed load leaves the previous picture in place.
 */
#include "MusicAsyncImageLoader.h"

#include <utility>

namespace Parvel::IO {

void* MusicAsyncImageLoader::s_pvSwigType = nullptr;

MusicAsyncImageLoader::MusicAsyncImageLoader(ImageSource& source) : m_Source(source), m_Image(new ondrel::Image) {}

bool MusicAsyncImageLoader::BeginLoadFile(const Bstrlib::BString& path, bool rescaleFlag, bool resizeFlag) {
    if (IsRunning() || path.length() == 0) return false;
    // Padding wins when both flags are set: true, true becomes rescale false, resize true.
    m_Request = DecodeRequest{path, rescaleFlag && !resizeFlag, resizeFlag, m_UseImagingFactory};
    m_Decoded = DecodedPicture{};
    return Start();
}

tarnwell::SwigScriptObject MusicAsyncImageLoader::GetScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

int MusicAsyncImageLoader::Run() {
    if (IsCancelled()) return 0;
    DecodedPicture picture;
    if (!Decode(m_Source, m_Request, LargePicture::Above512, picture, [this] { return IsCancelled(); })) return 0;
    m_Decoded = std::move(picture);
    return 1;
}

void MusicAsyncImageLoader::Completed(int result) {
    if (result == 1) {
        m_Image = std::move(m_Decoded.image);
        m_TextureCoords = m_Decoded.textureCoords;
    }
    m_Decoded = DecodedPicture{};
}

}  // namespace Parvel::IO
