// Loading a ~5 MB UTF-16 XML document through XmlDocument (file read, byte-order mark, UTF-16 -> UTF-8,
// nesting check, parse) against a bare rapidxml parse of the same document's UTF-8 bytes.
// BM_XmlLoadVsBareParse reports the ratio of the two as the counter "ratio" (goal: under 2).

#include "platform/DevicePath.h"
#include "platform/Text.h"
#include "tarnwell/XmlDocument.h"

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A document of about targetBytes in UTF-16: entries with attributes, nested fields and mixed-script text.
std::u16string GenerateDocument(std::size_t targetBytes) {
    std::u16string text = u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<catalog version=\"2\">\r\n";
    // A UTF-16 unit takes two bytes, hence the doubling. The length is tested only between
    // entries, so a target of 5,242,880 bytes ends with the first whole entry that reaches
    // 2,621,440 units.
    for (std::size_t i = 0; text.size() * 2 < targetBytes; ++i) {
        const std::u16string n = platform::Utf8ToUtf16(std::to_string(i));
        text += u"  <entry id=\"" + n + u"\" kind=\"item\" visible=\"true\">\r\n";
        text += u"    <title lang=\"ru\">\u0417\u0430\u043F\u0438\u0441\u044C " + n + u"</title>\r\n";
        text += u"    <title lang=\"ja\">\u9805\u76EE " + n + u" &amp; \u8AAC\u660E</title>\r\n";
        text += u"    <media uri=\"\\Storage\\Media\\item" + n + u".png\" width=\"128\" height=\"96\"/>\r\n";
        // The entities and the character reference give the parser text to translate, not just to
        // skip over.
        text += u"    <note>Plain text with &lt;markup&gt; and a reference &#x263A;.</note>\r\n";
        text += u"  </entry>\r\n";
    }
    return text + u"</catalog>\r\n";
}

// Puts the same document in two places: as a UTF-16 file under a temporary device root for
// XmlDocument, and as UTF-8 in memory for the bare parse.
struct Fixture {
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-xml-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer itself, so root can be taken from
        // pattern only after the call.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        platform::SetDeviceRoot(root);
        const std::u16string document = GenerateDocument(5 * 1024 * 1024);
        // The little-endian byte-order mark, so each unit follows with its low byte first: U+0417
        // is written as 17 04.
        std::string bytes = "\xFF\xFE";
        for (const char16_t unit : document) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        fileBytes = bytes.size();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything loads it.
        std::ofstream(root / "catalog.xml", std::ios::binary) << bytes;
        utf8 = platform::Utf16ToUtf8(document);
    }
    ~Fixture() {
        platform::SetDeviceRoot({});
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path root;
    std::size_t fileBytes = 0;
    std::string utf8;
};

// Built on first use and shared by the benchmarks, so the document is generated only once.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

tarnwell::XmlNode LoadCatalog() { return tarnwell::XmlDocument::Create(tarnwell::URL(u"\\catalog.xml")); }

// The bare parse works in place, so each run parses a fresh copy of the UTF-8 text.
void BareParse(const std::string& utf8) {
    std::string copy = utf8;
    rapidxml::xml_document<char> document;
    document.parse<rapidxml::parse_default>(copy.data());
    benchmark::DoNotOptimize(document.first_node());
}

void BM_XmlDocumentLoad(benchmark::State& state) {
    Fixture& fixture = Shared();
    for (auto _ : state) {
        const tarnwell::XmlNode root = LoadCatalog();
        // A load that fails early would otherwise pass for a very fast one.
        if (!root.IsValid()) state.SkipWithError("the document did not load");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.fileBytes));
}
BENCHMARK(BM_XmlDocumentLoad)->Unit(benchmark::kMillisecond);

void BM_RapidxmlBareParse(benchmark::State& state) {
    Fixture& fixture = Shared();
    for (auto _ : state) BareParse(fixture.utf8);
    // Uses the size of the UTF-16 file, not of the UTF-8 text, so both rates refer to the same
    // document and can be compared directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.fileBytes));
}
BENCHMARK(BM_RapidxmlBareParse)->Unit(benchmark::kMillisecond);

// Times both sides in turn within each iteration, so they run under like conditions. The time the
// library reports is the sum of the two; the comparison is in the counter.
void BM_XmlLoadVsBareParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Fixture& fixture = Shared();
    Clock::duration load{};
    Clock::duration bare{};
    for (auto _ : state) {
        const auto start = Clock::now();
        // The returned node is a temporary that dies before the next clock reading, so releasing
        // it counts as part of the load.
        benchmark::DoNotOptimize(LoadCatalog());
        const auto loaded = Clock::now();
        BareParse(fixture.utf8);
        const auto parsed = Clock::now();
        load += loaded - start;
        bare += parsed - loaded;
    }
    // Both totals are in the same clock's ticks, so the unit cancels out: 30 ms against 20 ms
    // gives 1.5.
    state.counters["ratio"] = static_cast<double>(load.count()) / static_cast<double>(bare.count());
}
BENCHMARK(BM_XmlLoadVsBareParse)->Unit(benchmark::kMillisecond);

}  // namespace
