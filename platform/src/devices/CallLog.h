#pragma once
// What a simulated device was asked to do: one text line per call, oldest first, as many of the latest as the
// process keeps (platform/Journals.h). Thread-safe.

#include "../machine/Journal.h"
#include "platform/Types.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::devices {

class CallLog {
public:
    void Add(std::u16string line) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(std::move(line));
    }
    std::vector<std::u16string> Calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_.Lines();
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
    }

private:
    mutable std::mutex mutex_;
    Journal<std::u16string> calls_;
};

// Decimal and "0x..." hexadecimal forms of a number, and a possibly null text, for call lines.
std::u16string Decimal(std::uint64_t value);
std::u16string Hex(std::uint64_t value);
std::u16string TextOrNull(const char16_t* text);

}  // namespace platform::devices
