#pragma once
// What the property tests share: a recorder of change events, and documents written by the document builder
// in either format and read back through the matching reader.

#include "kit/TempDeviceRoot.h"
#include "kit/BuiltDocument.h"

#include "ondrel/DocumentNode.h"
#include "ondrel/NameHash.h"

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
        return testkit::BuiltDocumentNode(builder, folder + u"movie", name, GetParam());
    }
};

#define PROPERTIES_FOR_EACH_FORMAT(suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(BothFormats, suite,                                                           \
                             testing::Values(ondrel::DocumentFormat::Binary, ondrel::DocumentFormat::Xml), \
                             [](const testing::TestParamInfo<ondrel::DocumentFormat>& info) {              \
                                 return std::string(properties_test::FormatName(info.param));              \
                             })

}  // namespace properties_test
