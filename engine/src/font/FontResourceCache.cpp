#include "FontResourceCache.h"

#include "FontLink.h"

#include "platform/DevicePath.h"
#include "platform/Font.h"

namespace ondrel::font {

namespace {

// Face names are held in 32 units with their terminating zero, as font descriptions hold them.
constexpr std::size_t kMaxFaceNameUnits = 31;

}  // namespace

FontResourceCache::~FontResourceCache() {
    for (const auto& [path, faceName] : faceNames_) {
        platform::RemoveFontResource(path);
    }
}

const std::u16string* FontResourceCache::FindOrCreate(const std::u16string& lowerPath) {
    const auto found = faceNames_.find(lowerPath);
    if (found != faceNames_.end()) {
        return &found->second;
    }
    std::optional<std::u16string> faceName = platform::GetFontFileFaceName(lowerPath);
    if (!faceName || faceName->size() > kMaxFaceNameUnits) {
        return nullptr;
    }
    WriteFallbackLink(*faceName);
    if (platform::AddFontResource(lowerPath) == 0) {
        return nullptr;
    }
    return &faceNames_.emplace(lowerPath, std::move(*faceName)).first->second;
}

FontResourceCache& TheFontCache() {
    // The cache takes its files back at exit through the file layer, whose state must therefore be made
    // before the cache, so that it is destroyed after it.
    static const bool fileLayerReady = !platform::GetDeviceRoot().empty();
    static_cast<void>(fileLayerReady);
    static FontResourceCache cache;
    return cache;
}

}  // namespace ondrel::font
