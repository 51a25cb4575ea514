#pragma once
// TextureResource: one OpenGL ES texture name, always held through boost::shared_ptr<TextureResource>
// (script type SPTextureResource). When the last reference goes, the name is handed to
// Movie::DeleteTexture, which deletes it at once on the UI thread and otherwise queues it for the next
// frame, so a texture may be released on any thread.

#include "ondrel/Export.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API TextureResource {
public:
    // Takes ownership of a GL texture name (0 = none).
    explicit TextureResource(std::uint32_t name) noexcept : name_(name) {}
    TextureResource(const TextureResource&) = delete;
    TextureResource& operator=(const TextureResource&) = delete;
    ~TextureResource();

    std::uint32_t GetName() const noexcept { return name_; }

private:
    std::uint32_t name_;
};

}  // namespace ondrel
