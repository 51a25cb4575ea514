#pragma once
// Test fixture: a fresh device root in a temporary folder, and helpers that write UTF-16 XML files into it.

#include "kit/TempDeviceRoot.h"
#include "kit/Utf16ByteString.h"

#include "Bstrlib/BString.h"
#include "platform/Text.h"
#include "tarnwell/XmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

inline std::u16string S(const Bstrlib::BString& text) {
    return std::u16string(text.data(), static_cast<std::size_t>(text.length()));
}

// A UTF-16 file with the usual little-endian byte-order mark.
inline std::string Utf16File(std::u16string_view text) { return "\xFF\xFE" + testkit::Utf16ByteString(text); }

class XmlFiles : public TempDeviceRoot {
protected:
    // Writes the bytes to the device file \<name>.
    void Write(const std::string& name, const std::string& bytes) const { MakeHostFile(name, bytes); }

    std::filesystem::path HostPath(const std::string& name) const { return root() / name; }

    // Writes the bytes to \<name> and loads that file.
    tarnwell::XmlNode Load(const std::string& name, const std::string& bytes) const {
        Write(name, bytes);
        const std::u16string path = u"\\" + platform::Utf8ToUtf16(name);
        return tarnwell::XmlDocument::Create(tarnwell::URL(path.c_str()));
    }

    // Loads a document written as UTF-16 with a byte-order mark.
    tarnwell::XmlNode LoadText(std::u16string_view text) const { return Load("doc.xml", Utf16File(text)); }
};
