// BString against std::u16string on the same data: copying (shared record vs deep copy), appending,
// searching and comparing.

#include "Bstrlib/BString.h"

#include <benchmark/benchmark.h>

#include <string>

using Bstrlib::BString;

namespace {

// Times each operation twice, once on BString and once on std::u16string, with equal inputs so the
// two figures can be set side by side. Text makes the input by repeating the 23 letters a to w,
// and ToBString carries it over to the other class. Copy, search and comparison inputs are built
// before the timed loop, so their construction is not measured; the append cases build a new
// string inside it. DoNotOptimize keeps the compiler from dropping unused results.
std::u16string Text(std::size_t units) {
    std::u16string text;
    text.reserve(units);
    for (std::size_t i = 0; i < units; ++i) text.push_back(static_cast<char16_t>(u'a' + i % 23));
    return text;
}

// The length is passed explicitly and narrowed to 32 bits, so a text must stay below 2^31 units;
// the largest here has 524,288.
BString ToBString(const std::u16string& text) {
    return BString(text.data(), static_cast<std::int32_t>(text.size()));
}

// 1 MB of text: 512 Ki units.
constexpr std::size_t kMegabyteUnits = 512 * 1024;

void BM_Copy1MB_BString(benchmark::State& state) {
    const BString source = ToBString(Text(kMegabyteUnits));
    for (auto _ : state) {
        BString copy(source);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_Copy1MB_BString);

void BM_Copy1MB_U16String(benchmark::State& state) {
    const std::u16string source = Text(kMegabyteUnits);
    for (auto _ : state) {
        std::u16string copy(source);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_Copy1MB_U16String);

// The string starts empty in every pass, so the cost of growing it is part of the figure. Items
// are single appends: 1000 per pass.
void BM_AppendUnits_BString(benchmark::State& state) {
    const auto count = state.range(0);
    for (auto _ : state) {
        BString text;
        for (std::int64_t i = 0; i < count; ++i) text += u'x';
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendUnits_BString)->Arg(1000);

void BM_AppendUnits_U16String(benchmark::State& state) {
    const auto count = state.range(0);
    for (auto _ : state) {
        std::u16string text;
        for (std::int64_t i = 0; i < count; ++i) text += u'x';
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendUnits_U16String)->Arg(1000);

// An item is one append of six units, so 1000 items make a text of 6000 units. The rate is not
// comparable per unit with the single-unit case above.
void BM_AppendText_BString(benchmark::State& state) {
    const auto count = state.range(0);
    for (auto _ : state) {
        BString text;
        for (std::int64_t i = 0; i < count; ++i) text += u"word, ";
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendText_BString)->Arg(1000);

void BM_AppendText_U16String(benchmark::State& state) {
    const auto count = state.range(0);
    for (auto _ : state) {
        std::u16string text;
        for (std::int64_t i = 0; i < count; ++i) text += u"word, ";
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendText_U16String)->Arg(1000);

// The needle sits at the end of 64 Ki units.
constexpr std::size_t kSearchUnits = 64 * 1024;
// The filler has no space, so it cannot contain the needle, yet it offers an n every 23 units that
// fails on the next letter. The match is found at index 65,536.
const char16_t* const kNeedle = u"needle in the text";

void BM_Find_BString(benchmark::State& state) {
    const BString text = ToBString(Text(kSearchUnits) + kNeedle);
    for (auto _ : state) benchmark::DoNotOptimize(text.find(kNeedle));
    // One pass covers 65,536 + 18 units, or 131,108 bytes. The 64-bit iteration count comes first,
    // which keeps the product out of 32-bit arithmetic.
    state.SetBytesProcessed(state.iterations() * text.length() * 2);
}
BENCHMARK(BM_Find_BString);

void BM_Find_U16String(benchmark::State& state) {
    const std::u16string text = Text(kSearchUnits) + kNeedle;
    for (auto _ : state) benchmark::DoNotOptimize(text.find(kNeedle));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()) * 2);
}
BENCHMARK(BM_Find_U16String);

// Two equal texts in different blocks, so the whole length is compared.
void BM_Compare_BString(benchmark::State& state) {
    const BString left = ToBString(Text(kSearchUnits));
    const BString right = ToBString(Text(kSearchUnits));
    for (auto _ : state) benchmark::DoNotOptimize(left.Compare(right));
}
BENCHMARK(BM_Compare_BString);

void BM_Compare_U16String(benchmark::State& state) {
    const std::u16string left = Text(kSearchUnits);
    const std::u16string right = Text(kSearchUnits);
    for (auto _ : state) benchmark::DoNotOptimize(left.compare(right));
}
BENCHMARK(BM_Compare_U16String);

// Both sides have the same length and content, so neither a length check nor an early difference
// can settle the answer.
void BM_Equal_BString(benchmark::State& state) {
    const BString left = ToBString(Text(kSearchUnits));
    const BString right = ToBString(Text(kSearchUnits));
    for (auto _ : state) benchmark::DoNotOptimize(left == right);
}
BENCHMARK(BM_Equal_BString);

void BM_Equal_U16String(benchmark::State& state) {
    const std::u16string left = Text(kSearchUnits);
    const std::u16string right = Text(kSearchUnits);
    for (auto _ : state) benchmark::DoNotOptimize(left == right);
}
BENCHMARK(BM_Equal_U16String);

}  // namespace
