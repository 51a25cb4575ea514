#include "platform/FrameTap.h"

#include "Png.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform::frame_tap {
namespace {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bottomUpRgba;
};

struct Tap {
    std::mutex mutex;
    std::optional<Frame> last;  // captured and not saved yet
    unsigned next = 1;
};

Tap& TheTap() {
    static Tap tap;
    return tap;
}

// Saves the frame as the next numbered file. Lock held.
std::optional<std::filesystem::path> Save(Tap& tap, const Frame& frame) {
    const auto folder = settings::FrameTapFolder();
    if (!folder) return std::nullopt;
    const std::size_t stride = static_cast<std::size_t>(frame.width) * 4;
    std::vector<std::uint8_t> topDown(frame.bottomUpRgba.size());
    for (int y = 0; y < frame.height; ++y) {
        const std::size_t from = stride * static_cast<std::size_t>(frame.height - 1 - y);
        std::copy_n(frame.bottomUpRgba.begin() + static_cast<std::ptrdiff_t>(from), stride,
                    topDown.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y)));
    }
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06u.png", tap.next);
    const std::filesystem::path file = *folder / name;
    if (!WritePng(file, frame.width, frame.height, topDown)) return std::nullopt;
    ++tap.next;
    return file;
}

}  // namespace

bool Wanted() { return settings::FrameTapFolder().has_value(); }

void Capture(int width, int height, std::vector<std::uint8_t> bottomUpRgba) {
    if (!Wanted() || width <= 0 || height <= 0 ||
        bottomUpRgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return;
    }
    Tap& tap = TheTap();
    std::lock_guard<std::mutex> lock(tap.mutex);
    Frame frame{width, height, std::move(bottomUpRgba)};
    if (settings::FrameTapEveryFrame()) {
        Save(tap, frame);
        tap.last.reset();
    } else {
        tap.last = std::move(frame);
    }
}

std::optional<std::filesystem::path> EndOfBurst() {
    Tap& tap = TheTap();
    std::lock_guard<std::mutex> lock(tap.mutex);
    if (!tap.last) return std::nullopt;
    const std::optional<std::filesystem::path> file = Save(tap, *tap.last);
    tap.last.reset();
    return file;
}

}  // namespace platform::frame_tap
