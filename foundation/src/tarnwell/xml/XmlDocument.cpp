#include "tarnwell/XmlDocument.h"

#include "NestingDepth.h"
#include "XmlDocumentData.h"

#include "platform/Text.h"
#include "tarnwell/FileStream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell {

namespace {

// The whole file, or nothing when it cannot be opened or read, is empty or too large.
std::vector<std::uint8_t> ReadFile(URL file) {
    FileStream stream;
    if (!stream.Open(file.ToString().data())) return {};
    const std::int32_t size = stream.GetLength();
    if (size <= 0 || static_cast<std::size_t>(size) > XmlDocument::kMaxFileBytes) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    const std::int32_t read = stream.Read(bytes.data(), size);
    bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return bytes;
}

// The text after a UTF-16 byte-order mark, read as little-endian, converted to UTF-8; nothing when the
// first unit is no mark. A trailing odd byte is ignored. A big-endian file passes the test (its mark reads
// as 0xFFFE) and then fails to parse.
std::optional<std::string> DecodeUtf16(const std::vector<std::uint8_t>& bytes) {
    const std::size_t units = bytes.size() / 2;
    const auto unitAt = [&](std::size_t i) {
        return static_cast<char16_t>(bytes[2 * i] | (static_cast<unsigned>(bytes[2 * i + 1]) << 8));
    };
    if (units == 0 || (unitAt(0) != 0xFEFF && unitAt(0) != 0xFFFE)) return std::nullopt;
    std::u16string text(units - 1, u'\0');
    for (std::size_t i = 1; i < units; ++i) text[i - 1] = unitAt(i);
    return platform::Utf16ToUtf8(text);
}

}  // namespace

XmlNode XmlDocument::Create(const URL& file) {
    try {
        std::optional<std::string> text = DecodeUtf16(ReadFile(file));
        if (!text || !xml::NestingWithin(text->c_str(), kMaxDepth)) return XmlNode();
        auto data = std::make_shared<detail::XmlDocumentData>();
        data->text = std::move(*text);
        data->document.parse<rapidxml::parse_default>(data->text.data());
        const rapidxml::xml_node<char>* root = data->document.first_node();
        return XmlNode(std::move(data), root);
    } catch (...) {
        // rapidxml::parse_error for text that is not well-formed, std::bad_alloc: the load fails.
        return XmlNode();
    }
}

}  // namespace tarnwell
