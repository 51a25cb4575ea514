/*
 * Runs one decode, scale and encode job on the task's thread. ResizeImage stores the parameters
 * and calls Start; Run then reads them on the new thread, and its 0 or 1 travels through AsyncTask
 * to OnComplete. Cancellation is looked at only once, before decoding, so a later Cancel waits for
 * the whole job.
 */
#include "AsyncImageFactoryLoader.h"

#include "EncoderType.h"
#include "Imaging.h"

#include "ondrel/Image.h"

#include <cstdint>

namespace Parvel::IO {

void* AsyncImageFactoryLoader::s_pvSwigType = nullptr;

bool AsyncImageFactoryLoader::ResizeImage(const Bstrlib::BString& source, const Bstrlib::BString& destination,
                                          int encoderType, unsigned width, unsigned height, bool keepAspect,
                                          bool allowEnlarging) {
    // Run reads m_Job without a lock, so the job may be replaced only while no run is active.
    if (IsRunning() || source.length() == 0 || destination.length() == 0) return false;
    m_Job = Job{source, destination, encoderType, width, height, keepAspect, allowEnlarging};
    return Start();
}

tarnwell::SwigScriptObject AsyncImageFactoryLoader::GetScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

// The budget product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32. The quality
// is loaded after decoding, so a change made during the decode still counts.
int AsyncImageFactoryLoader::Run() {
    if (IsCancelled() || !m_Job) return 0;
    const Job& job = *m_Job;
    // An enlarged copy is as large as the script asks: no larger than the engine would decode.
    if (job.allowEnlarging &&
        std::uint64_t{job.width} * std::uint64_t{job.height} > ondrel::Image::GetPixelBudget()) {
        return 0;
    }
    Imaging::BitmapPtr image;
    if (Imaging::CreateImageFromFile(job.source, &image) < 0) return 0;
    const Imaging::HRESULT result =
        Imaging::SaveScaledImage(image, job.destination, MimeTypeOf(job.encoderType), job.width, job.height,
                                 job.keepAspect, job.allowEnlarging, m_Quality.load());
    return result >= 0 ? 1 : 0;
}

}  // namespace Parvel::IO
