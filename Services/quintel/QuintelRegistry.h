#pragma once
// The registry access of the favourite contacts: keys under HKEY_LOCAL_MACHINE opened with creation (a
// missing key is made), texts read only as REG_SZ of at most 8192 bytes and DWORDs only as REG_DWORD; texts
// written as their characters alone, each write flushed.

#include "platform/Registry.h"

#include <optional>
#include <string>

namespace Parvel::Operator::Vexo::Quintel {

class QuintelKey {
public:
    explicit QuintelKey(const std::u16string& path);
    ~QuintelKey();
    QuintelKey(const QuintelKey&) = delete;
    QuintelKey& operator=(const QuintelKey&) = delete;

    bool opened() const { return key_ != nullptr; }
    std::optional<std::u16string> ReadText(const char16_t* name) const;
    std::optional<platform::DWORD> ReadDword(const char16_t* name) const;
    void WriteText(const char16_t* name, const std::u16string& text) const;
    void WriteDword(const char16_t* name, platform::DWORD value) const;

private:
    platform::HKEY key_ = nullptr;
};

}  // namespace Parvel::Operator::Vexo::Quintel
