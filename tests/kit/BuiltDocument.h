#pragma once
// Documents written by the builder in either form and read back through the matching reader. Header-only:
// it uses the engine's readers, which the kit library does not link.

#include "kit/DocumentBuilder.h"

#include "ondrel/Binary.h"
#include "ondrel/DeserializerDocument.h"
#include "ondrel/DocumentNode.h"
#include "ondrel/NameHash.h"
#include "ondrel/XmlDeserializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testkit {

// Writes the builder's document to the device path `stem` plus the form's ending (".odv" or ".ondrel") and
// opens it with the matching reader; a failed write or open is a test failure.
inline std::unique_ptr<ondrel::IDeserializerDocument> OpenBuiltDocument(const DocumentBuilder& builder,
                                                                        std::u16string stem,
                                                                        ondrel::DocumentFormat format) {
    std::unique_ptr<ondrel::IDeserializerDocument> document;
    if (format == ondrel::DocumentFormat::Xml) {
        stem += u".odv";
        EXPECT_TRUE(builder.WriteXml(stem));
        document = std::make_unique<ondrel::XmlDeserializerDocument>();
    } else {
        stem += u".ondrel";
        EXPECT_TRUE(builder.WriteBinary(stem));
        document = std::make_unique<ondrel::BinaryDeserializerDocument>();
    }
    EXPECT_TRUE(document->Open(stem.c_str()));
    return document;
}

// The document's top-level node `name`; null and a test failure when it has none.
inline ondrel::DeserializerNodePtr TopNode(ondrel::IDeserializerDocument& document, const std::u16string& name) {
    ondrel::DeserializerNodePtr node;
    EXPECT_TRUE(document.GetNode(ondrel::NameHash(name.c_str()), node));
    return node;
}

// Writes and opens the document as OpenBuiltDocument does and returns its top-level node `name`.
inline ondrel::DeserializerNodePtr BuiltDocumentNode(const DocumentBuilder& builder, std::u16string stem,
                                                     const std::u16string& name, ondrel::DocumentFormat format) {
    const std::unique_ptr<ondrel::IDeserializerDocument> document =
        OpenBuiltDocument(builder, std::move(stem), format);
    return TopNode(*document, name);
}

}  // namespace testkit
