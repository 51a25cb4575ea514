/*
 * Lays out four tray records in a 624-byte block and copies it into a named shared mapping.
 * Publish fills the fields and passes the block to PublishBytes, which copies it under the
 * critical section held in the second mapping and then changes a registry value through Signal.
 */
#include "kit/ShellProxy.h"

#include "platform/CriticalSection.h"
#include "platform/FileMapping.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace testkit {
namespace {

constexpr std::size_t kRecordSize = 156;
constexpr std::size_t kDataSize = 4 * kRecordSize;

// Stores just the part of value that fits a DWORD; memcpy works at whatever alignment the record
// has.
void Put(std::uint8_t* record, std::size_t offset, std::uintptr_t value) {
    const auto word = static_cast<platform::DWORD>(value);
    std::memcpy(record + offset, &word, sizeof word);
}

}  // namespace

ShellProxy::ShellProxy()
    : dataMapping_(platform::CreateFileMapping(platform::INVALID_HANDLE_VALUE, nullptr, platform::PAGE_READWRITE, 0,
                                               kDataSize, u"DataMapping_Parvel")),
      lockMapping_(platform::CreateFileMapping(platform::INVALID_HANDLE_VALUE, nullptr, platform::PAGE_READWRITE, 0,
                                               20, u"CSMapping_Parvel")),
      data_(static_cast<std::uint8_t*>(platform::MapViewOfFile(dataMapping_, platform::FILE_MAP_ALL_ACCESS, 0, 0, 0))),
      lock_(platform::MapViewOfFile(lockMapping_, platform::FILE_MAP_ALL_ACCESS, 0, 0, 0)) {
    EXPECT_NE(data_, nullptr);
    EXPECT_NE(lock_, nullptr);
}

ShellProxy::~ShellProxy() {
    platform::UnmapViewOfFile(data_);
    platform::UnmapViewOfFile(lock_);
    platform::CloseHandle(dataMapping_);
    platform::CloseHandle(lockMapping_);
}

void ShellProxy::Publish(const std::array<std::optional<TrayRecord>, 4>& slots) {
    // Starts zeroed, so bytes 28 to 155 of a filled record, and all after the first word of an
    // empty one, are 0. Slot 2 begins at 2 * 156 = 312.
    std::vector<std::uint8_t> bytes(kDataSize);
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        std::uint8_t* record = bytes.data() + slot * kRecordSize;
        if (!slots[slot]) {
            Put(record, 0, 255);
            continue;
        }
        const TrayRecord& tray = *slots[slot];
        Put(record, 0, tray.message);
        Put(record, 4, 152);
        Put(record, 8, reinterpret_cast<std::uintptr_t>(tray.owner));
        Put(record, 12, tray.identifier);
        Put(record, 16, tray.flags);
        Put(record, 20, tray.callbackMessage);
        Put(record, 24, reinterpret_cast<std::uintptr_t>(tray.icon));
    }
    PublishBytes(bytes);
}

void ShellProxy::PublishBytes(const std::vector<std::uint8_t>& bytes) {
    auto* section = static_cast<platform::CRITICAL_SECTION*>(lock_);
    platform::EnterCriticalSection(section);
    // Input shorter than 624 bytes leaves the old tail in place, and longer input is cut off
    // there.
    std::memcpy(data_, bytes.data(), std::min(bytes.size(), kDataSize));
    platform::LeaveCriticalSection(section);
    // Signalled after the lock is released, so a reader that reacts to the change need not wait
    // for this thread.
    Signal();
}

void ShellProxy::Signal() {
    platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, u"Software\\Orvo\\Tavrin", u"Sequence", ++sequence_);
}

}  // namespace testkit
