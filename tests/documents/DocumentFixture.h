#pragma once
// Tests of the document readers run against a fresh device root; documents are written into it by the
// builder or copied from the hand-written files in data/.

#include "kit/TempDeviceRoot.h"
#include "kit/DocumentBuilder.h"

#include "ondrel/Binary.h"
#include "ondrel/XmlDeserializer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class DocumentFixture : public TempDeviceRoot {
protected:
    // Writes bytes to a device file.
    void WriteFile(const std::u16string& devicePath, const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(testkit::WriteDeviceFile(devicePath, bytes));
    }

    // Copies a file of data/ to the device root under the same name.
    void CopyDataFile(const std::string& name) {
        std::filesystem::copy_file(std::filesystem::path(PARVEL_TEST_DATA) / name, root() / name);
    }

    // A reader over bytes written to a device file; null when Open fails.
    std::unique_ptr<ondrel::BinaryDeserializerDocument> OpenBinary(const std::vector<std::uint8_t>& bytes) {
        WriteFile(u"\\doc.ondrel", bytes);
        auto document = std::make_unique<ondrel::BinaryDeserializerDocument>();
        return document->Open(u"\\doc.ondrel") ? std::move(document) : nullptr;
    }

    std::unique_ptr<ondrel::XmlDeserializerDocument> OpenXml(const std::vector<std::uint8_t>& bytes) {
        WriteFile(u"\\doc.odv", bytes);
        auto document = std::make_unique<ondrel::XmlDeserializerDocument>();
        return document->Open(u"\\doc.odv") ? std::move(document) : nullptr;
    }
};
