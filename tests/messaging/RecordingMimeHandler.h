#pragma once
// A MIME handler that writes down every call, one line each, for comparing with an expected list:
// "headers text/plain", "type text/plain", "data <bytes>" (consecutive data of one part joined), "end text/plain".
// Parts nested in a multipart are indented by two spaces a level.

#include "mime/IMimeHandler.h"

#include <string>
#include <vector>

namespace messaging_test {

using Parvel::Services::Messaging::MimePart;

class RecordingMimeHandler : public Parvel::Services::Messaging::IMimeHandler {
public:
    void OnHeaders(const MimePart& part) override {
        Add(part, "headers " + Media(part));
        headers.push_back(part.headers);
    }
    void OnContentType(const MimePart& part) override { Add(part, "type " + Media(part)); }
    void OnBodyData(const MimePart& part, std::string_view bytes) override {
        const std::string prefix = Indent(part) + "data ";
        if (!calls.empty() && calls.back().rfind(prefix, 0) == 0) {
            calls.back() += bytes;
        } else {
            calls.push_back(prefix + std::string(bytes));
        }
    }
    void OnPartEnd(const MimePart& part) override { Add(part, "end " + Media(part)); }

    std::vector<std::string> calls;
    // The headers of each part whose body started, in order.
    std::vector<decltype(MimePart::headers)> headers;

private:
    static std::string Media(const MimePart& part) { return part.type + "/" + part.subtype; }
    static std::string Indent(const MimePart& part) {
        std::string indent;
        for (const MimePart* p = part.parent; p != nullptr; p = p->parent) indent += "  ";
        return indent;
    }
    void Add(const MimePart& part, const std::string& call) { calls.push_back(Indent(part) + call); }
};

}  // namespace messaging_test
