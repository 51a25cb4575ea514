/*
 * Asks the operator's photo library for one file's upload status and reduces its answer buffer to
 * a single number, with -1 for failure.
 */
#include "TolvanePhotos.h"

#include "ExportBinder.h"

#include <array>
#include <cstring>

namespace Parvel::Operators::Tolvane {
namespace {

constexpr std::size_t kStatusBufferSize = 516;
using GetUploadStatus = int (*)(const char16_t* path, unsigned char* buffer);

// The photo library's own cells, apart from the downloads library's.
platform::HMODULE g_photoModule = nullptr;
platform::FARPROC g_getUploadStatus = nullptr;

}  // namespace

std::int32_t GetPhotoUploadStatus(const Bstrlib::BString& path) {
    BindExport(g_photoModule, u"nbTolvanePhotoAPI.DLL", g_getUploadStatus, "PAPIGetUploadStatus");
    std::array<unsigned char, kStatusBufferSize> buffer{};
    if (g_getUploadStatus == nullptr) return -1;
    if (reinterpret_cast<GetUploadStatus>(g_getUploadStatus)(path.data(), buffer.data()) == 0) return -1;
    std::int32_t status = 0;
    // memcpy takes the first four of the 516 bytes without assuming that the byte array is aligned
    // for an integer.
    std::memcpy(&status, buffer.data(), sizeof status);
    return status;
}

}  // namespace Parvel::Operators::Tolvane
