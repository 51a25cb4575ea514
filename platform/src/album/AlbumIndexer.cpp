/*
 * Plays the part of the album's indexing program in-process. Launching its image runs Start, which
 * makes the indexer's window and calls Update; Update takes its lines from the caller, a fixture
 * or a folder scan and passes them to WriteMediaList. The list is rewritten under a named mutex,
 * and two registry values change once the file is complete. HoldMutex takes the same named mutex
 * and keeps it until ReleaseMutex or destruction.
 */
#include "platform/AlbumPrograms.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Launch.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/WaitableMutex.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::album_simulation {
namespace {

// The user data is null until Start stores the indexer there, so messages sent while CreateWindow
// is still running take the default path.
LRESULT IndexerProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* indexer = reinterpret_cast<AlbumIndexer*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    return indexer != nullptr ? indexer->Receive(hwnd, message, wParam, lParam)
                              : DefWindowProc(hwnd, message, wParam, lParam);
}

// The class is the simulator's while it runs: a class of that name that another stand-in registered (a
// foreign window, say) gives way, and windows already made with it keep their procedure.
void RegisterIndexerClass() {
    UnregisterClass(kIndexerClass, nullptr);
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &IndexerProcedure;
    windowClass.lpszClassName = kIndexerClass;
    RegisterClass(&windowClass);
}

// The folders of a device path's parent, each created when missing.
void CreateParentFolders(std::u16string_view path) {
    // The search starts at 1 to step over a leading backslash: "\a\b\list.txt" creates "\a" and
    // then "\a\b". The last component is the file itself and is left alone. Results are ignored
    // because a folder may already be there; a real failure shows when the file is opened.
    for (std::size_t slash = path.find(u'\\', 1); slash != std::u16string_view::npos;
         slash = path.find(u'\\', slash + 1)) {
        (void)CreateDirectory(path.substr(0, slash));
    }
}

// Holds the named mutex for one scope. Closing the handle is the one step taken to give it up, so
// copying is forbidden: two copies would close the same handle twice.
class HeldMutex {
public:
    explicit HeldMutex(DWORD waitMilliseconds) : handle_(OpenWaitableMutex(kMutexName)) {
        // A handle that could not be opened skips the wait and counts as not taken.
        taken_ = handle_ != nullptr && WaitForWaitableMutex(handle_, waitMilliseconds) == MutexWait::Taken;
    }
    ~HeldMutex() {
        if (handle_ != nullptr) CloseHandle(handle_);
    }
    HeldMutex(const HeldMutex&) = delete;
    HeldMutex& operator=(const HeldMutex&) = delete;
    bool taken() const { return taken_; }

private:
    HANDLE handle_;
    bool taken_ = false;
};

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // The size check must come first, since std::equal takes b's length on trust and would read
    // past its end.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return ToLower(x) == ToLower(y); });
}

// Whether the file is the picture that stands for the frame of a video beside it ("<video>.thumb.png", see
// platform/VideoThumbnail.h): part of the video, not a picture of the album's own. Names compare without case,
// as the device's files do.
bool IsFrameOfAVideo(const std::u16string& name, const std::vector<std::u16string>& names) {
    constexpr std::u16string_view kFrameSuffix = u".thumb.png";
    // With <=, a file called just ".thumb.png" stays an ordinary picture, and the subtraction
    // below cannot wrap around.
    if (name.size() <= kFrameSuffix.size() ||
        !EqualsIgnoringCase(std::u16string_view(name).substr(name.size() - kFrameSuffix.size()), kFrameSuffix)) {
        return false;
    }
    // "clip.mp4.thumb.png" has 18 units and the suffix 10, which leaves "clip.mp4"; the picture is
    // skipped if a file of that name is in the same listing.
    const std::u16string_view video = std::u16string_view(name).substr(0, name.size() - kFrameSuffix.size());
    return std::any_of(names.begin(), names.end(),
                       [video](const std::u16string& other) { return EqualsIgnoringCase(other, video); });
}

}  // namespace

// Returns false when the mutex is not taken within the wait or when opening, writing or flushing
// the file fails.
bool WriteMediaList(std::u16string_view text, DWORD waitMilliseconds) {
    const HeldMutex mutex(waitMilliseconds);
    if (!mutex.taken()) return false;
    // The list is little-endian UTF-16 behind a byte-order mark: 'A' (0x0041) is stored as 41 00.
    // Units are copied one by one, so surrogate pairs pass through unchanged.
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    CreateParentFolders(kMediaListPath);
    auto file = File::Open(kMediaListPath, FileAccess::Write, FileDisposition::CreateAlways);
    // The flush happens with the mutex still held, and since locals go in reverse order, the file
    // object is destroyed before the mutex is given up.
    return file && file.value().Write(bytes.data(), bytes.size()) && file.value().Flush() == FileError::None;
}

AlbumIndexer::AlbumIndexer(Options options) : options_(std::move(options)) {
    // The callback keeps this, so the indexer has to outlive the mapping; the destructor removes
    // it before anything else.
    launch_simulation::MapInProcessProgram(kIndexerImage, [this](std::u16string_view) { return Start(); });
}

AlbumIndexer::~AlbumIndexer() {
    launch_simulation::UnmapInProcessProgram(kIndexerImage);
    ReleaseMutex();
    if (window_ != nullptr) DestroyWindow(window_);
    // Tested apart from window_, because a close message clears window_ while the class stays
    // registered.
    if (started_) UnregisterClass(kIndexerClass, nullptr);
}

bool AlbumIndexer::Start() {
    RegisterIndexerClass();
    window_ = CreateWindow(kIndexerClass, kIndexerClass, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (window_ == nullptr) return false;
    SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    started_ = true;
    // The result is ignored: the launch succeeds even if the list could not be written.
    Update();
    return true;
}

// Lines from the caller win over the fixture, and the fixture over a scan. Empty lines still count
// as given and write a list holding just the byte-order mark. When the write fails, the counter
// and the registry stay as they were.
bool AlbumIndexer::Update(std::optional<std::u16string> lines) {
    const std::u16string text = lines ? *lines : options_.fixture ? *options_.fixture : Scan();
    if (!WriteMediaList(text)) return false;
    // The values only have to change; counting keeps them changing under a clock that stands still.
    changes_ = std::max(changes_ + 1, GetTickCount());
    // With changes_ at 5000 and the clock still at 5000, the new value is 5001; once the clock
    // reads 7000 it is 7000. Both values follow the file, so whoever reacts to them finds the new
    // list.
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, kAlbumKey, u"tickcount", changes_);
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, kAlbumKey, u"as_update", changes_);
    return true;
}

// Gives an empty text when the folder cannot be listed.
std::u16string AlbumIndexer::Scan() const {
    std::u16string text;
    auto entries = FindFiles(options_.scanFolder + u"\\*");
    if (!entries) return text;
    std::vector<std::u16string> names;
    for (const DirectoryEntry& entry : entries.value()) {
        if (!entry.isDirectory) names.push_back(entry.name);
    }
    // Sorting by code unit makes the list independent of the order in which the files are found;
    // "B.jpg" comes before "a.jpg".
    std::sort(names.begin(), names.end());
    for (const std::u16string& name : names) {
        if (IsFrameOfAVideo(name, names)) continue;
        text += options_.scanFolder + u"\\" + name + u":0:0:" + name + u"\r\n";
    }
    return text;
}

bool AlbumIndexer::HoldMutex() {
    if (heldMutex_ != nullptr) return true;
    heldMutex_ = OpenWaitableMutex(kMutexName);
    // Waits zero milliseconds, so a mutex held elsewhere fails at once. The failure path closes
    // the handle again, which keeps the rule that a non-null heldMutex_ means the mutex is taken.
    if (heldMutex_ != nullptr && WaitForWaitableMutex(heldMutex_, 0) == MutexWait::Taken) return true;
    ReleaseMutex();
    return false;
}

void AlbumIndexer::ReleaseMutex() {
    // The member is cleared as the handle is closed, so a second call, such as the destructor's,
    // does nothing.
    if (heldMutex_ != nullptr) CloseHandle(std::exchange(heldMutex_, nullptr));
}

LRESULT AlbumIndexer::Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kIndexerCloseMessage) {
        closed_ = true;
        // Cleared so that the destructor does not destroy the window a second time.
        window_ = nullptr;
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::album_simulation
