#pragma once
// Plays the maker's shell proxy, the program that mirrors tray icons into shared memory: it opens the two
// named mappings as that program does, writes the four 156-byte records while it holds the shared critical
// section, then signals new data under HKCU "Software\Orvo\Tavrin" (a counter, so every signal is a change).

#include "platform/Handles.h"
#include "platform/Window.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace testkit {

// One tray request as the proxy records it.
struct TrayRecord {
    platform::DWORD message = 0;  // 0 add, 1 modify, 2 delete
    platform::HWND owner = nullptr;
    platform::UINT identifier = 0;
    platform::UINT flags = 0x2;  // NIF_ICON
    platform::UINT callbackMessage = 0;
    platform::HICON icon = nullptr;
};

class ShellProxy {
public:
    ShellProxy();
    ~ShellProxy();
    ShellProxy(const ShellProxy&) = delete;
    ShellProxy& operator=(const ShellProxy&) = delete;

    // Writes the four slots (an empty one as message 255) under the lock, then signals.
    void Publish(const std::array<std::optional<TrayRecord>, 4>& slots);
    // Writes the 624 bytes as they are under the lock, then signals.
    void PublishBytes(const std::vector<std::uint8_t>& bytes);

private:
    void Signal();

    platform::HANDLE dataMapping_;
    platform::HANDLE lockMapping_;
    std::uint8_t* data_;
    void* lock_;
    platform::DWORD sequence_ = 0;
};

}  // namespace testkit
