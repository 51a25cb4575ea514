#include "tarnwell/XmlDocument.h"

#include "tarnwell/XmlNestingDepth.h"
#include "XmlDocumentData.h"

#include "platform/Text.h"
#include "tarnwell/FileStream.h"

#include <cstdint>
#include <memory>

namespace tarnwell {

namespace {

struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

// The whole file; no bytes when it cannot be opened or read, is empty or too large.
FileBytes ReadFile(URL file) {
    FileStream stream;
    if (!stream.Open(file.ToString().data())) return {};
    const std::int32_t size = stream.GetLength();
    if (size <= 0 || static_cast<std::size_t>(size) > XmlDocument::kMaxFileBytes) return {};
    FileBytes bytes{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[static_cast<std::size_t>(size)]), 0};
    const std::int32_t read = stream.Read(bytes.data.get(), size);
    bytes.size = read > 0 ? static_cast<std::size_t>(read) : 0;
    return bytes;
}

// The text after a UTF-16 byte-order mark, read as little-endian, in UTF-8; nothing when the first unit is
// no mark. A trailing odd byte is ignored. A big-endian file passes the test (its mark reads as 0xFFFE) and
// then fails to parse.
std::unique_ptr<char[]> DecodeText(const FileBytes& bytes) {
    const std::size_t units = bytes.size / 2;
    if (units == 0) return nullptr;
    const unsigned mark = bytes.data[0] | (static_cast<unsigned>(bytes.data[1]) << 8);
    if (mark != 0xFEFF && mark != 0xFFFE) return nullptr;
    // Sized for the worst case plus the terminator; memory beyond what is written is never read.
    std::unique_ptr<char[]> text(new char[platform::MaxUtf8Bytes(units - 1) + 1]);
    text[platform::LittleEndianUtf16ToUtf8(bytes.data.get() + 2, units - 1, text.get())] = '\0';
    return text;
}

}  // namespace

XmlNode XmlDocument::Create(const URL& file) {
    try {
        std::unique_ptr<char[]> text = DecodeText(ReadFile(file));
        if (!text) return XmlNode();
        auto data = std::make_shared<detail::XmlDocumentData>();
        data->text = std::move(text);
        if (!xml::ParseWithinNesting<rapidxml::parse_validate_closing_tags>(data->document, data->text.get(),
                                                                               kMaxDepth)) {
            return XmlNode();
        }
        const rapidxml::xml_node<char>* root = data->document.first_node();
        return XmlNode(std::move(data), root);
    } catch (...) {
        // rapidxml::parse_error for text that is not well-formed, std::bad_alloc: the load fails.
        return XmlNode();
    }
}

}  // namespace tarnwell
