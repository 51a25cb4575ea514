#pragma once
// MusicAsyncImageLoader: an image load on a task thread of its own, so that its priority and Cancel apply.
// Pictures above 512 pixels on a side go through the imaging helpers. OnComplete fires with 1 or 0 unless the
// load was cancelled; a cancelled load stops before its texture preparation.

#include "AsyncTask.h"
#include "Decode.h"

#include "ondrel/Image.h"
#include "ondrel/RectF.h"

#include <boost/intrusive_ptr.hpp>

namespace Parvel::IO {

class MusicAsyncImageLoader : public AsyncTask {
public:
    static void* s_pvSwigType;

    explicit MusicAsyncImageLoader(ImageSource& source = PlatformImageSource());

    // Starts a load (flags as AsyncImageLoader's); false while a run is unreported and for an empty path.
    bool BeginLoadFile(const Bstrlib::BString& path, bool rescaleFlag = false, bool resizeFlag = false);

    boost::intrusive_ptr<ondrel::Image> GetImage() const { return m_Image; }
    ondrel::RectF GetTextureCoords() const { return m_TextureCoords; }
    bool GetUseImagingFactory() const { return m_UseImagingFactory; }
    void SetUseImagingFactory(bool use) { m_UseImagingFactory = use; }

    tarnwell::SwigScriptObject GetScriptObject() override;

private:
    int Run() override;
    void Completed(int result) override;

    ImageSource& m_Source;
    DecodeRequest m_Request;   // written before the run starts, read by it
    DecodedPicture m_Decoded;  // the run's picture until the UI thread takes it
    bool m_UseImagingFactory = false;
    boost::intrusive_ptr<ondrel::Image> m_Image;
    ondrel::RectF m_TextureCoords{};
};

}  // namespace Parvel::IO
