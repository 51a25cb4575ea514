#pragma once
// AsyncImageFactoryLoader: reads an image file, scales it and writes it to another file in a chosen encoding,
// on a task thread of its own. OnComplete fires with 1 for a written file and 0 for a failure.

#include "AsyncTask.h"

#include "Bstrlib/BString.h"

#include <atomic>
#include <optional>

namespace Parvel::IO {

class AsyncImageFactoryLoader : public AsyncTask {
public:
    static void* s_pvSwigType;

    AsyncImageFactoryLoader() = default;

    // Starts the job; false while a run is unreported or for an empty path. An encoder type outside
    // EncoderType fails in the run.
    bool ResizeImage(const Bstrlib::BString& source, const Bstrlib::BString& destination, int encoderType,
                     unsigned width, unsigned height, bool keepAspect, bool allowEnlarging);

    // The JPEG quality of the next write (1 to 100; 100 by default).
    int GetQuality() const { return m_Quality.load(); }
    void SetQuality(int quality) { m_Quality.store(quality); }

    tarnwell::SwigScriptObject GetScriptObject() override;

private:
    struct Job {
        Bstrlib::BString source;
        Bstrlib::BString destination;
        int encoderType = 0;
        unsigned width = 0;
        unsigned height = 0;
        bool keepAspect = false;
        bool allowEnlarging = false;
    };

    int Run() override;

    std::optional<Job> m_Job;  // none until the first ResizeImage
    std::atomic<int> m_Quality{100};
};

}  // namespace Parvel::IO
