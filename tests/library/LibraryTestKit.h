#pragma once
// What the library tests share: documents written by the builder and read back in either form.

#include "kit/TempDeviceRoot.h"
#include "kit/DocumentBuilder.h"
#include "kit/TraceCapture.h"

#include "ondrel/Binary.h"
#include "ondrel/NameHash.h"
#include "ondrel/XmlDeserializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace library_test {

inline bool HasLine(const TraceCapture& trace, const std::string& part) {
    const std::vector<std::string> lines = trace.Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

class DocumentTest : public TempDeviceRoot, public testing::WithParamInterface<ondrel::DocumentFormat> {
protected:
    // Writes the builder's document under the folder in the test's form and returns its node `name`.
    ondrel::DeserializerNodePtr Node(const testkit::DocumentBuilder& builder, const std::u16string& name,
                                     const std::u16string& folder = u"\\Movies\\") {
        MakeHostFolder("Movies");
        std::u16string path = folder + u"doc" + std::u16string(1, static_cast<char16_t>(u'a' + documents_++));
        std::unique_ptr<ondrel::IDeserializerDocument> document;
        if (GetParam() == ondrel::DocumentFormat::Xml) {
            path += u".odv";
            EXPECT_TRUE(builder.WriteXml(path));
            document = std::make_unique<ondrel::XmlDeserializerDocument>();
        } else {
            path += u".ondrel";
            EXPECT_TRUE(builder.WriteBinary(path));
            document = std::make_unique<ondrel::BinaryDeserializerDocument>();
        }
        EXPECT_TRUE(document->Open(path.c_str()));
        ondrel::DeserializerNodePtr node;
        EXPECT_TRUE(document->GetNode(ondrel::NameHash(name.c_str()), node));
        return node;
    }

private:
    int documents_ = 0;
};

inline std::string FormatName(const testing::TestParamInfo<ondrel::DocumentFormat>& info) {
    return info.param == ondrel::DocumentFormat::Xml ? "Xml" : "Binary";
}

}  // namespace library_test
