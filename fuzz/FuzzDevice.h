#pragma once
// The readers open documents by device path: each fuzz input is written to a file under a private device
// root (a temporary folder, removed when the process ends), and the document read from there is walked.

#include "kit/DocumentWalk.h"

#include "ondrel/NameHash.h"
#include "platform/DevicePath.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class FuzzDevice {
public:
    FuzzDevice() {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        root_ = pattern;
        platform::SetDeviceRoot(root_);
    }
    ~FuzzDevice() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Writes the input as the file `name` in the device root.
    void Write(const char* name, const std::uint8_t* data, std::size_t size) const {
        std::ofstream(root_ / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // The names the seed documents use, so that the walk asks for values that exist.
    static std::vector<std::uint32_t> SeedNameHashes() {
        std::vector<std::uint32_t> hashes;
        for (const char16_t* name : {u"Int", u"Flag", u"Text", u"Tint", u"Pair", u"Point", u"Box", u"Chunk",
                                     u"Keyframes", u"Keyframe", u"Frame", u"Animated", u"Children", u"Path"}) {
            hashes.push_back(ondrel::NameHash(name));
        }
        return hashes;
    }

private:
    std::filesystem::path root_;
};
