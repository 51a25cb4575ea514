// Reading MIME content: a 5 MB mixed mail with base64 attachments, against a bare base64 decode of the same
// attachments' text. The reader goes byte by byte through the part, multipart and body readers. Then the cost per
// byte at 64 KiB, 256 KiB and 1 MiB, of an ordinary mail and of multiparts nested as deep as the content allows;
// and of a crafted mail, 1 MiB of dashes under 1, 16 and 255 levels (the cost per byte must not grow with them).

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

// A mail of about `size` bytes as mail programs write it: a quoted-printable text part, its HTML alternative
// and a base64 attachment of half the size.
std::string OrdinaryMail(std::size_t size) {
    std::mt19937 random(11);
    std::string text;
    while (text.size() < size / 4) text += "Dear Anna, the minutes are attached; the figures for Q2 follow. =\r\n";
    std::string html;
    while (html.size() < size / 4) html += "<p>Dear Anna, the <b>minutes</b> are attached &amp; signed.</p>\r\n";
    std::string attachment(size / 2 / 4 * 3, '\0');
    for (char& byte : attachment) byte = static_cast<char>(random());
    return "To: Anna <anna@example.org>\r\nSubject: minutes\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
           "--outer\r\nContent-Type: multipart/alternative; boundary=\"inner\"\r\n\r\n"
           "--inner\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
           text + "\r\n--inner\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" + html + "\r\n--inner--\r\n" +
           "--outer\r\nContent-Type: application/pdf; name=\"minutes.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           EncodeBase64(attachment) + "--outer--\r\n";
}

// Multiparts each holding the next as their only part, as many as fit in `size` bytes (about 60 a level); no
// delimiter is closed. Boundaries end in "x", so that none is the start of another.
std::string NestedMultiparts(std::size_t size) {
    std::string content;
    for (std::size_t i = 0; content.size() < size; ++i) {
        const std::string boundary = "b" + std::to_string(i) + "x";
        content += "Content-Type: multipart/mixed; boundary=" + boundary + "\r\n\r\n--" + boundary + "\r\n";
    }
    return content;
}

// The crafted mail that held the reader for minutes while every byte passed each open level: `levels`
// multiparts each holding the next, whose boundaries all begin alike, then a text part of 1 MiB of dashes, every
// one of which could begin every delimiter.
std::string DashesUnderNestedMultiparts(std::size_t levels) {
    std::string content = "To: a@b.example\r\n";
    for (std::size_t i = 0; i < levels; ++i) {
        const std::string boundary = "n" + std::to_string(i) + "z";
        content += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n--" + boundary + "\r\n";
    }
    return content + "Content-Type: text/plain\r\n\r\n" + std::string(1 << 20, '-');
}

template <std::string (*Make)(std::size_t)>
void BM_ReadMimeSized(benchmark::State& state) {
    platform::SetDebugOutputSink([](std::u16string_view) {});
    const std::string content = Make(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Bstrlib::BString receiver;
        Bstrlib::BString body;
        Parvel::Services::Messaging::MailBodyMimeHandler handler(&receiver, &body);
        Parvel::Services::Messaging::ParseMimeContent(handler, content);
        benchmark::DoNotOptimize(body);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
    state.counters["ns/byte"] = benchmark::Counter(static_cast<double>(state.iterations() * content.size()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    platform::SetDebugOutputSink(nullptr);
}
BENCHMARK_TEMPLATE(BM_ReadMimeSized, OrdinaryMail)
    ->Name("BM_ReadOrdinaryMail")
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadMimeSized, NestedMultiparts)
    ->Name("BM_ReadNestedMultiparts")
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_TEMPLATE(BM_ReadMimeSized, DashesUnderNestedMultiparts)
    ->Name("BM_ReadCraftedMail")
    ->Arg(1)
    ->Arg(16)
    ->Arg(255)
    ->Unit(benchmark::kMillisecond);

}  // namespace
