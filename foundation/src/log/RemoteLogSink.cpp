/*
 * Turns log messages into binary records and hands them to a RecordSender, which does the network
 * work. The default constructor takes the address from the current user's registry and creates no
 * sender when tracing is not configured; the other uses the address it is given. Without a sender
 * the state reads Unconnected and Write does nothing.
 */
#include "Log/RemoteLogSink.h"

#include "RecordSender.h"
#include "Utf16LittleEndian.h"
#include "platform/Registry.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Log {

namespace {

constexpr const char16_t* kConfigurationKey = u"Software\\Microsoft\\CoreCon";
constexpr Level kDroppedLevel = 2;

// The REG_SZ value as text without its terminator; no value when it is missing or not text.
std::optional<std::u16string> ReadString(platform::HKEY key, const char16_t* name) {
    platform::DWORD type = 0;
    platform::DWORD size = 0;
    // The first query yields type and byte size, the second fills the text. A size of 20 bytes
    // makes room for 10 units.
    if (platform::RegQueryValueEx(key, name, &type, nullptr, &size) != platform::ERROR_SUCCESS ||
        type != platform::REG_SZ) {
        return std::nullopt;
    }
    std::u16string text(size / sizeof(char16_t), u'\0');
    if (platform::RegQueryValueEx(key, name, nullptr, reinterpret_cast<platform::BYTE*>(text.data()), &size) !=
        platform::ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Cuts at the first terminator, since the stored size may or may not include one.
    text.resize(text.find(u'\0') == std::u16string::npos ? text.size() : text.find(u'\0'));
    return text;
}

// The configured address when remote tracing is switched on, else no value.
std::optional<std::u16string> ConfiguredAddress() {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, kConfigurationKey, &key) != platform::ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::optional<std::u16string> address;
    // The mere presence of this value switches tracing on; its content is not read.
    if (platform::RegQueryValueEx(key, u"TransportDll", nullptr, nullptr, nullptr) == platform::ERROR_SUCCESS) {
        address = ReadString(key, u"IPAddress").value_or(u"127.0.0.1");
        address->resize(std::min(address->size(), address->find(u';')));
    }
    platform::RegCloseKey(key);
    return address;
}

// Shifting puts the lowest byte first whatever the host's byte order: 258 becomes 02 01 00 00.
void AppendInt32LittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One record as it goes on the wire.
std::vector<std::uint8_t> MakeRecord(Level level, const Bstrlib::BString& channel, const Bstrlib::BString& text) {
    Bstrlib::BString line;
    line.format(u"%s - %s", channel, text);
    std::vector<std::uint8_t> record;
    AppendInt32LittleEndian(record, static_cast<std::uint32_t>(level));
    AppendInt32LittleEndian(record, static_cast<std::uint32_t>(line.length()) * 2);
    AppendUtf16LittleEndian(record, line);
    return record;
}

}  // namespace

RemoteLogSink::RemoteLogSink() {
    if (const auto address = ConfiguredAddress()) ConnectTo(*address, kPort);
}

RemoteLogSink::RemoteLogSink(const Bstrlib::BString& address, std::uint16_t port) {
    ConnectTo(Bstrlib::View(address), port);
}

void RemoteLogSink::ConnectTo(std::u16string_view address, std::uint16_t port) {
    sender_ = std::make_unique<RecordSender>(platform::Utf16ToUtf8(address), port, kQueueBytes,
                                             [](std::size_t dropped) {
                                                 Bstrlib::BString text;
                                                 text.format(u"%u log messages dropped",
                                                             static_cast<unsigned>(dropped));
                                                 return MakeRecord(kDroppedLevel, u"remotelog", text);
                                             });
}

RemoteLogSink::~RemoteLogSink() = default;

RemoteLogSink::State RemoteLogSink::GetState() const {
    return sender_ != nullptr ? sender_->GetState() : State::Unconnected;
}

void RemoteLogSink::Write(boost::posix_time::ptime, Level level, Bstrlib::BString channel, Bstrlib::BString text) {
    // Saves the formatting once the connection is gone, and also guards the next line: a missing
    // sender reads as Unconnected.
    if (GetState() == State::Unconnected) return;
    sender_->Send(MakeRecord(level, channel, text));
}

}  // namespace Log
