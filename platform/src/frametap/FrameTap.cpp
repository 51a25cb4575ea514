#include "platform/FrameTap.h"

#include "Png.h"
#include "platform/DebugOutput.h"
#include "platform/Settings.h"
#include "platform/Text.h"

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

// Saves the frame as the next numbered file and names it on the debug output. The file is written under another
// name and renamed, so a picture appears whole or not at all, and its line comes after it: a program that
// watches the output knows that the picture shows what was drawn after every line before. Lock held.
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
    std::filesystem::path partial = file;
    partial += ".part";
    const bool written = WritePng(partial, frame.width, frame.height, topDown);
    std::error_code failed;
    if (written) std::filesystem::rename(partial, file, failed);
    if (!written || failed) {
        std::filesystem::remove(partial, failed);
        return std::nullopt;
    }
    ++tap.next;
    OutputDebugString(u"Frame tap: saved " + Utf8ToUtf16(name) + u"\n");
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
