// UTF-16 -> UTF-8 conversion of 1 Mi units: all ASCII (the bulk of documents and script sources), and mixed
// text (ASCII markup around Cyrillic and CJK words). Reports bytes of UTF-16 input per second.

#include "platform/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t kUnits = 1024 * 1024;

std::u16string Repeat(const std::u16string& piece) {
    std::u16string text;
    text.reserve(kUnits + piece.size());
    while (text.size() < kUnits) text += piece;
    text.resize(kUnits);
    return text;
}

const std::u16string& AsciiText() {
    static const std::u16string text = Repeat(u"<entry id=\"42\" kind=\"item\">Plain text</entry>\r\n");
    return text;
}

const std::u16string& MixedText() {
    static const std::u16string text =
        Repeat(u"<title lang=\"ru\">\u0417\u0430\u043F\u0438\u0441\u044C</title><title lang=\"ja\">\u9805\u76EE</title>");
    return text;
}

void Convert(benchmark::State& state, const std::u16string& text) {
    for (auto _ : state) {
        std::string utf8 = platform::Utf16ToUtf8(text);
        benchmark::DoNotOptimize(utf8.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

void BM_Utf16ToUtf8_Ascii(benchmark::State& state) { Convert(state, AsciiText()); }
void BM_Utf16ToUtf8_Mixed(benchmark::State& state) { Convert(state, MixedText()); }

BENCHMARK(BM_Utf16ToUtf8_Ascii);
BENCHMARK(BM_Utf16ToUtf8_Mixed);

}  // namespace
