// Reading MIME content: a 5 MB mixed mail with base64 attachments, against a bare base64 decode of the same
// attachments' text. The reader goes byte by byte through the part, multipart and body readers.

#include "body/MailBodyMimeHandler.h"
#include "mime/ParseMimeContent.h"
#include "platform/DebugOutput.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string EncodeBase64(const std::string& bytes) {
    std::string out;
    std::size_t line = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t remaining = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group = group << 8 | (k < remaining ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        out += kAlphabet[group >> 18 & 63];
        out += kAlphabet[group >> 12 & 63];
        out += remaining > 1 ? kAlphabet[group >> 6 & 63] : '=';
        out += remaining > 2 ? kAlphabet[group & 63] : '=';
        if ((line += 4) == 76) {
            out += "\r\n";
            line = 0;
        }
    }
    return out + "\r\n";
}

struct Mail {
    std::string content;
    std::string payload;  // the attachments' base64 text
};

const Mail& FiveMegabyteMail() {
    static const Mail mail = [] {
        std::mt19937 random(7);
        Mail built;
        built.content =
            "To: Anna <anna@example.org>\r\nContent-Type: multipart/mixed; boundary=\"==b==\"\r\n\r\n"
            "--==b==\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nSee the attached files.\r\n";
        for (int i = 0; built.content.size() < 5'000'000; ++i) {
            std::string bytes(750'000, '\0');
            for (char& byte : bytes) byte = static_cast<char>(random());
            const std::string encoded = EncodeBase64(bytes);
            built.payload += encoded;
            built.content += "--==b==\r\nContent-Type: application/octet-stream; name=\"file" + std::to_string(i) +
                             "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + encoded;
        }
        built.content += "--==b==--\r\n";
        return built;
    }();
    return mail;
}

void BM_ReadMimeContent(benchmark::State& state) {
    platform::SetDebugOutputSink([](std::u16string_view) {});
    const Mail& mail = FiveMegabyteMail();
    for (auto _ : state) {
        Bstrlib::BString receiver;
        Bstrlib::BString body;
        Parvel::Services::Messaging::MailBodyMimeHandler handler(&receiver, &body);
        Parvel::Services::Messaging::ParseMimeContent(handler, mail.content);
        benchmark::DoNotOptimize(body);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mail.content.size()));
    platform::SetDebugOutputSink(nullptr);
}
BENCHMARK(BM_ReadMimeContent)->Unit(benchmark::kMillisecond);

// A plain table decoder that skips line breaks: what decoding the attachments costs at the least.
void BM_BareBase64Decode(benchmark::State& state) {
    const std::string& payload = FiveMegabyteMail().payload;
    std::array<int, 256> symbols{};
    symbols.fill(-1);
    for (int i = 0; i < 64; ++i) symbols[static_cast<unsigned char>(kAlphabet[i])] = i;
    for (auto _ : state) {
        std::vector<char> out;
        out.reserve(payload.size() / 4 * 3);
        std::uint32_t group = 0;
        int count = 0;
        for (const char c : payload) {
            const int symbol = symbols[static_cast<unsigned char>(c)];
            if (symbol < 0) continue;
            group = group << 6 | static_cast<std::uint32_t>(symbol);
            if (++count == 4) {
                out.push_back(static_cast<char>(group >> 16));
                out.push_back(static_cast<char>(group >> 8));
                out.push_back(static_cast<char>(group));
                count = 0;
                group = 0;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
}
BENCHMARK(BM_BareBase64Decode)->Unit(benchmark::kMillisecond);

}  // namespace
