#include "ondrel/Startup.h"

#include "image/ImageFormats.h"

#include <FreeImage.h>

#include <cstdint>

namespace {

// Start-ups minus shutdowns; the host calls both on its UI thread.
std::int32_t g_startupCount = 0;

}  // namespace

bool ondrelInitialize() {
    if (g_startupCount++ == 0) {
        FreeImage_Initialise(FALSE);
    }
    // Registering again would give the format a second number, and files would be recognised under the old one.
    ondrel::image::RegisterQtcFormat();
    return true;
}

void ondrelDeinitialize() {
    if (--g_startupCount == 0) {
        FreeImage_DeInitialise();
        ondrel::image::RefreshQtcFormat();
    }
}
