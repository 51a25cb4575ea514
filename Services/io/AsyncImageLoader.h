#pragma once
// AsyncImageLoader: a script's image load through the process's ImageLoader. It never starts a task thread of
// its own (IsRunning stays false, Cancel and Priority do nothing for it); OnComplete fires with 1 when a load
// succeeded, and nothing for a failed one.

#include "AsyncTask.h"
#include "Decode.h"
#include "ImageLoader.h"

#include "ondrel/Image.h"
#include "ondrel/RectF.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>

namespace Parvel::IO {

class ImageLoader;

class AsyncImageLoader : public AsyncTask {
public:
    // The script type (set when "io_svc" is first opened).
    static void* s_pvSwigType;

    explicit AsyncImageLoader(ImageLoader& loader = ImageLoader::Instance());

    // Queues a load of the file: rescale = rescaleFlag and not resizeFlag, resize = resizeFlag. False while
    // the previous request is queued or decoding, and for an empty path.
    bool BeginLoadFile(const Bstrlib::BString& path, bool rescaleFlag = false, bool resizeFlag = false);

    // The last picture loaded (an empty image until then) and the part of it that holds the picture.
    boost::intrusive_ptr<ondrel::Image> GetImage() const { return m_Image; }
    ondrel::RectF GetTextureCoords() const { return m_TextureCoords; }

    bool GetUseImagingFactory() const { return m_UseImagingFactory; }
    void SetUseImagingFactory(bool use) { m_UseImagingFactory = use; }

    tarnwell::SwigScriptObject GetScriptObject() override;

private:
    friend class ImageLoader;

    int Run() override;
    // UI thread: takes the request's picture and fires OnComplete with 1.
    void OnLoadComplete(DecodedPicture picture);

    ImageLoader& m_Loader;
    // Changed under the image loader's lock; atomic because a thread detached at a shutdown may still clear it.
    std::atomic<std::uint64_t> m_RequestId{0};
    bool m_UseImagingFactory = false;
    boost::intrusive_ptr<ondrel::Image> m_Image;
    ondrel::RectF m_TextureCoords{};
};

}  // namespace Parvel::IO
