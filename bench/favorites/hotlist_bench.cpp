// A hotlist of 10,000 favourites (with the keys a browser writes after the address) parsed into favourites,
// against a bare split of the same bytes into lines: the parse's extra cost is reading the keys and making
// the records (two texts converted from UTF-8 and a cell each).

#include "HotlistParser.h"
#include "WebFavoriteLoader.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kFavorites = 10000;

const std::string& Hotlist() {
    static const std::string text = [] {
        std::string hotlist = "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n";
        for (int i = 0; i < kFavorites; ++i) {
            const std::string n = std::to_string(i);
            hotlist += "#URL\n\tID=" + n + "\n\tNAME=Site number " + n + "\n\tURL=http://www.site" + n +
                       ".example/section/index.html\n\tCREATED=1161182862\n\tVISITED=1161183000\n\n";
        }
        return hotlist;
    }();
    return text;
}

void BareLineSplit(benchmark::State& state) {
    const std::string_view text = Hotlist();
    for (auto _ : state) {
        std::vector<std::string_view> lines;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * kFavorites);
}
BENCHMARK(BareLineSplit)->Unit(benchmark::kMicrosecond);

void ParseIntoFavorites(benchmark::State& state) {
    using namespace Parvel::Services::WebFavorites;
    for (auto _ : state) {
        const WebFavoriteCollectionPtr favorites = ParseHotlist(Hotlist(), false, WebFavoriteLoader::kNoLimit);
        if (favorites == nullptr || favorites->GetCount() != kFavorites) state.SkipWithError("favourites missing");
        benchmark::DoNotOptimize(favorites.get());
    }
    state.SetItemsProcessed(state.iterations() * kFavorites);
}
BENCHMARK(ParseIntoFavorites)->Unit(benchmark::kMicrosecond);

}  // namespace
