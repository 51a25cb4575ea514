#pragma once
// DocumentBuilder: writes one description of a movie document (a tree of named nodes holding named, typed
// values) both as a binary document and as an XML document, the way an authoring tool would, so that tests
// load the same content through both readers.
//
// Encodings (binary payload / XML attribute text):
//   Int, Fixed (raw 16.16 word), enumerations and options: 4-byte little-endian word / "%d"
//   Bool: word 1 or 0 / "True" or "False"
//   String (also texts read in place): UTF-16LE units and a zero unit / the text, escaped
//   Color: 4 bytes r, g, b, a / "%u, %u, %u, %u"
//   Vector2 and Size, Vector3, Rect: 2, 3, 4 raw words / "%d, %d[, %d[, %d]]"
//   Bytes: the bytes / Base64 as the element's text (one byte value per node in XML)
//   Script: UTF-16LE source units without terminator as bytes / the source as text
// Character ids and names, like every property, are "Property" children with "Name" and "Value".
//
// The builder hashes names itself (as a separate tool would), so the readers' hash is checked against an
// independent one.

#include "tarnwell/fixed.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace testkit {

// The 31-bit djb2 hash of a document name (0 for an empty name).
std::uint32_t DocumentNameHash(std::u16string_view name);

// Binary record kinds.
constexpr std::uint32_t kNodeRecord = 1;
constexpr std::uint32_t kValueRecord = 2;

// Appends one record (kind, hash, payload length, payload) to bytes.
void AppendRecord(std::vector<std::uint8_t>& bytes, std::uint32_t kind, std::uint32_t hash,
                  const std::vector<std::uint8_t>& payload);
// Text as UTF-16LE bytes, with a zero unit when terminated.
std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text, bool terminated);
// Writes bytes to a device file, replacing it; false when the file cannot be written.
bool WriteDeviceFile(std::u16string_view devicePath, const std::vector<std::uint8_t>& bytes);

class DocumentNode {
public:
    explicit DocumentNode(std::u16string name);
    DocumentNode(const DocumentNode&) = delete;
    DocumentNode& operator=(const DocumentNode&) = delete;

    // Values; each returns this node, so calls chain.
    DocumentNode& Int(std::u16string name, std::int32_t value);
    DocumentNode& Fixed(std::u16string name, tarnwell::fixed value);
    DocumentNode& Bool(std::u16string name, bool value);
    DocumentNode& String(std::u16string name, std::u16string_view value);
    DocumentNode& Color(std::u16string name, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    DocumentNode& Vector2(std::u16string name, tarnwell::fixed x, tarnwell::fixed y);
    DocumentNode& Size(std::u16string name, tarnwell::fixed width, tarnwell::fixed height);
    DocumentNode& Vector3(std::u16string name, tarnwell::fixed x, tarnwell::fixed y, tarnwell::fixed z);
    DocumentNode& Rect(std::u16string name, tarnwell::fixed x, tarnwell::fixed y, tarnwell::fixed width,
                       tarnwell::fixed height);
    // Names must be XML names (no blanks): std::invalid_argument otherwise.
    // Throws std::logic_error for a second byte value in one node (XML holds one, as the element's text).
    DocumentNode& Bytes(std::u16string name, std::vector<std::uint8_t> bytes);
    DocumentNode& Script(std::u16string name, std::u16string_view source);

    // Appends a child node and returns it.
    DocumentNode& Child(std::u16string name);
    // Appends a "Property" child carrying "Name" and returns it; add its "Value" (or "Animated" and
    // "Keyframes") to the result.
    DocumentNode& Property(std::u16string_view name);

    // Appends this node as one node record.
    void WriteBinary(std::vector<std::uint8_t>& out) const;
    // Appends this node as one element (UTF-16 text, no byte-order mark).
    void WriteXml(std::u16string& out) const;

private:
    struct Value {
        std::u16string name;
        std::vector<std::uint8_t> payload;
        std::u16string text;
        bool isBytes = false;
    };

    DocumentNode& Add(std::u16string name, std::vector<std::uint8_t> payload, std::u16string text);
    DocumentNode& AddWords(std::u16string name, const std::vector<std::int32_t>& words);

    std::u16string name_;
    std::vector<std::variant<Value, std::unique_ptr<DocumentNode>>> entries_;  // in document order
};

class DocumentBuilder {
public:
    // Appends a top-level node and returns it.
    DocumentNode& Node(std::u16string name);

    std::vector<std::uint8_t> Binary() const;
    // The XML document: byte-order mark FF FE, then UTF-16LE text.
    std::vector<std::uint8_t> Xml() const;
    std::u16string XmlText() const;

    // Write the document to a device file; false when it cannot be written.
    bool WriteBinary(std::u16string_view devicePath) const;
    bool WriteXml(std::u16string_view devicePath) const;

private:
    std::vector<std::unique_ptr<DocumentNode>> nodes_;
};

}  // namespace testkit
