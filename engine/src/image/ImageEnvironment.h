#pragma once
// What images need around them: whether the caller is the UI thread, the platform's debug output for work
// that arrives on the wrong thread, and whole files by device path.

#include "Bstrlib/BString.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ondrel::image {

// Whether the caller is the UI thread (the thread of the first movie).
bool OnUiThread();
void Diagnose(std::u16string_view text);

// The whole file at a device path (hashed names apply); none when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFile(const Bstrlib::BString& path);

}  // namespace ondrel::image
