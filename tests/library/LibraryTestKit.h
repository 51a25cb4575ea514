#pragma once
// What the library tests share: documents written by the builder and read back in either form.

#include "kit/TempDeviceRoot.h"
#include "kit/BuiltDocument.h"
#include "kit/TraceCapture.h"

#include "ondrel/NameHash.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace library_test {

class DocumentTest : public TempDeviceRoot, public testing::WithParamInterface<ondrel::DocumentFormat> {
protected:
    // Writes the builder's document under the folder in the test's form and returns its node `name`.
    ondrel::DeserializerNodePtr Node(const testkit::DocumentBuilder& builder, const std::u16string& name,
                                     const std::u16string& folder = u"\\Movies\\") {
        MakeHostFolder("Movies");
        return testkit::BuiltDocumentNode(
            builder, folder + u"doc" + std::u16string(1, static_cast<char16_t>(u'a' + documents_++)), name,
            GetParam());
    }

private:
    int documents_ = 0;
};

inline std::string FormatName(const testing::TestParamInfo<ondrel::DocumentFormat>& info) {
    return info.param == ondrel::DocumentFormat::Xml ? "Xml" : "Binary";
}

}  // namespace library_test
