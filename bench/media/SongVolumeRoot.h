#pragma once
// What the media benchmarks share: a temporary device root holding a song volume that the benchmark fills,
// mounted by song tables, and removed with its files when the root goes.

#include "platform/DebugOutput.h"
#include "platform/DevicePath.h"
#include "platform/VolumeBuilder.h"
#include "songs/SongTables.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace media_bench {

inline std::u16string Number(int value) {
    std::u16string text;
    for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
    return text;
}

class SongVolumeRoot {
public:
    // Makes the root, lets fill add tables and songs to the volume, commits it and mounts it.
    template <class Fill>
    explicit SongVolumeRoot(Fill&& fill) {
        platform::SetDebugOutputSink([](std::u16string_view) {});
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-media-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        platform::SetDeviceRoot(root_);
        {
            platform::VolumeBuilder builder(Parvel::Services::Media::Volume::path());
            fill(builder);
        }
        tables_ = std::make_unique<Parvel::Services::Media::SongTables>();
        if (!tables_->init()) std::abort();
    }
    ~SongVolumeRoot() {
        tables_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    SongVolumeRoot(const SongVolumeRoot&) = delete;
    SongVolumeRoot& operator=(const SongVolumeRoot&) = delete;

    // Makes this root the device root again (benchmarks keep one root per size).
    void Enter() const { platform::SetDeviceRoot(root_); }
    Parvel::Services::Media::SongTables& tables() { return *tables_; }

private:
    std::filesystem::path root_;
    std::unique_ptr<Parvel::Services::Media::SongTables> tables_;
};

}  // namespace media_bench
