// HTML to text from 10 KB to 10 MB: the cost per byte stays the same (the conversion is linear), for ordinary
// markup and for end tags that match no open element under a deep stack of open ones.

#include "body/HtmlToText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Document(std::size_t size) {
    const std::string chunk =
        "<div class=\"msg\"><p>Dear Anna,</p>\n<p>The <b>quarterly</b> report &amp; the minutes are attached. "
        "Figures:&nbsp;</p><table><tr><td>Q1</td><td>1&nbsp;200 &euro;</td></tr><tr><td>Q2</td><td>1&nbsp;450 "
        "&euro;</td></tr></table><style>p { margin: 0 }</style><!-- tracking --><br>\n"
        "<span>Regards,<br>Bertil &lt;bertil@example.org&gt;</span></div>\n";
    std::string document = "<html><head><title>Report</title></head><body>";
    while (document.size() < size) document += chunk;
    return document + "</body></html>";
}

void BM_HtmlToText(benchmark::State& state) {
    const std::string document = Document(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Bstrlib::BString text;
        Parvel::Services::Messaging::HtmlToText(text).Feed(document);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
    state.counters["ns/byte"] = benchmark::Counter(static_cast<double>(state.iterations() * document.size()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HtmlToText)
    ->Arg(10'000)
    ->Arg(64 << 10)
    ->Arg(100'000)
    ->Arg(256 << 10)
    ->Arg(1'000'000)
    ->Arg(1 << 20)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMicrosecond);

// "<b>" opened n times, then "</i>" n times: each end tag matches nothing on a stack n deep.
std::string UnmatchedEndTags(std::size_t size) {
    const std::size_t n = size / 7;
    std::string document;
    document.reserve(7 * n);
    for (std::size_t i = 0; i < n; ++i) document += "<b>";
    for (std::size_t i = 0; i < n; ++i) document += "</i>";
    return document;
}

void BM_HtmlToTextUnmatchedEndTags(benchmark::State& state) {
    const std::string document = UnmatchedEndTags(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Bstrlib::BString text;
        Parvel::Services::Messaging::HtmlToText(text).Feed(document);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
    state.counters["ns/byte"] = benchmark::Counter(static_cast<double>(state.iterations() * document.size()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HtmlToTextUnmatchedEndTags)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
