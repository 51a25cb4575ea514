#pragma once
// What the property tests share: a recorder of change events, and documents written by the document builder
// in either format and read back through the matching reader.

#include "kit/TempDeviceRoot.h"
#include "kit/DocumentBuilder.h"

#include "ondrel/Binary.h"
#include "ondrel/DocumentNode.h"
#include "ondrel/NameHash.h"
#include "ondrel/XmlDeserializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace properties_test {

// Every value a property's OnValueChanged fired with, in order.
template <class T>
class ChangeRecorder {
public:
    template <class Property>
    explicit ChangeRecorder(Property& property) {
        property.OnValueChanged.Connect(this, &ChangeRecorder::OnChanged);
    }
    ChangeRecorder(const ChangeRecorder&) = delete;
    ChangeRecorder& operator=(const ChangeRecorder&) = delete;

    const std::vector<T>& values() const { return values_; }
    std::size_t count() const { return values_.size(); }

private:
    void OnChanged(const T& value) { values_.push_back(value); }

    std::vector<T> values_;
};

inline const char* FormatName(ondrel::DocumentFormat format) {
    return format == ondrel::DocumentFormat::Xml ? "Xml" : "Binary";
}

// Tests run once per document format, each against a fresh device root.
class DocumentTest : public TempDeviceRoot, public testing::WithParamInterface<ondrel::DocumentFormat> {
protected:
    // Writes the builder's document in the test's format into the device folder (a full device path with its
    // trailing separator; created when missing) and returns its top-level node `name`; null on failure.
    ondrel::DeserializerNodePtr Load(const testkit::DocumentBuilder& builder, const std::u16string& name,
                                     const std::u16string& folder = u"\\") {
        std::string hostFolder;
        for (const char16_t unit : folder) {
            hostFolder.push_back(unit == u'\\' ? '/' : static_cast<char>(unit));
        }
        MakeHostFolder(hostFolder.substr(1));
        std::unique_ptr<ondrel::IDeserializerDocument> document;
        if (GetParam() == ondrel::DocumentFormat::Xml) {
            const std::u16string path = folder + u"movie.odv";
            EXPECT_TRUE(builder.WriteXml(path));
            document = std::make_unique<ondrel::XmlDeserializerDocument>();
            EXPECT_TRUE(document->Open(path.c_str()));
        } else {
            const std::u16string path = folder + u"movie.ondrel";
            EXPECT_TRUE(builder.WriteBinary(path));
            document = std::make_unique<ondrel::BinaryDeserializerDocument>();
            EXPECT_TRUE(document->Open(path.c_str()));
        }
        ondrel::DeserializerNodePtr node;
        EXPECT_TRUE(document->GetNode(ondrel::NameHash(name.c_str()), node));
        return node;
    }
};

#define PROPERTIES_FOR_EACH_FORMAT(suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(BothFormats, suite,                                                           \
                             testing::Values(ondrel::DocumentFormat::Binary, ondrel::DocumentFormat::Xml), \
                             [](const testing::TestParamInfo<ondrel::DocumentFormat>& info) {              \
                                 return std::string(properties_test::FormatName(info.param));              \
                             })

}  // namespace properties_test
