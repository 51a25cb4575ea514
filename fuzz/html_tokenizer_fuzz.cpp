// Fuzzes the HTML tokenizer fed in pieces: the first input byte seeds the piece sizes, the rest is the document.
// However it is split, the tokenizer must report the same tags and the same text as when fed whole.

#include "ekhtml/Parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Tags, comments and attributes one line each; text runs joined, since they may arrive in pieces.
std::vector<std::string> Tokenize(std::string_view document, std::uint8_t seed) {
    std::vector<std::string> events;
    ekhtml::Parser parser;
    parser.SetDataCallback([&events](std::string_view text) {
        if (events.empty() || events.back().front() != 'T') events.emplace_back("T");
        events.back() += text;
    });
    parser.SetDefaultStartTagCallback([&events](std::string_view name, const std::vector<ekhtml::Attribute>& list) {
        std::string event = "S" + std::string(name);
        for (const ekhtml::Attribute& attribute : list) {
            event += '\0' + std::string(attribute.name) + (attribute.value ? "=" + std::string(*attribute.value) : "");
        }
        events.push_back(event);
    });
    parser.SetDefaultEndTagCallback([&events](std::string_view name) { events.push_back("E" + std::string(name)); });
    parser.SetCommentCallback([&events](std::string_view text) { events.push_back("C" + std::string(text)); });
    std::uint32_t state = seed;
    while (!document.empty()) {
        state = state * 1103515245u + 12345u;
        const std::size_t piece = seed == 0 ? document.size() : 1 + (state >> 16) % 64;
        parser.Feed(document.substr(0, piece));
        document.remove_prefix(std::min(piece, document.size()));
    }
    parser.Flush();
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view document(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (Tokenize(document, 0) != Tokenize(document, data[0] == 0 ? 1 : data[0])) std::abort();
    return 0;
}
