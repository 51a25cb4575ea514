// The Start Menu list over 2,000 files in 20 folders, against a bare recursive FindFiles and sort of the same
// names: the list's extra cost is the attribute look-up per entry and the items.

#include "managers/Managers.h"
#include "platform/DevicePath.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A temporary device root holding the Start Menu; removed at exit.
class StartMenuRoot {
public:
    // Builds 20 folders of 100 files each, the 2,000 entries that ProgramFolderManagerList checks
    // for.
    StartMenuRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-bench-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string and
        // holds the real path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root_ = pattern;
        platform::SetDeviceRoot(root_);
        for (int folder = 0; folder < 20; ++folder) {
            const auto path = root_ / "Windows" / "Start Menu" / "Programs" / ("Folder" + std::to_string(folder));
            std::filesystem::create_directories(path);
            // Each temporary stream creates an empty file and closes it at the end of the
            // statement.
            for (int file = 0; file < 100; ++file) std::ofstream(path / ("Program" + std::to_string(file) + ".lnk"));
        }
    }
    ~StartMenuRoot() {
        platform::SetDeviceRoot({});
        // With an error code remove_all reports a failed deletion there instead of throwing out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
};

// Built on the first call and shared by both benchmarks, which call it ahead of their loops so
// that creating the files is not timed.
const StartMenuRoot& Root() {
    static const StartMenuRoot root;
    return root;
}

// Walks depth first and appends to names; a folder whose search gives no result adds nothing.
void Scan(const std::u16string& folder, std::vector<std::u16string>& names) {
    const auto found = platform::FindFiles(folder + u"\\*");
    if (!found) return;
    for (const platform::DirectoryEntry& entry : *found) {
        if (entry.isDirectory) {
            Scan(folder + u"\\" + entry.name, names);
        } else {
            // Cuts the four characters of ".lnk", which every file made above ends in:
            // "Program7.lnk" becomes "Program7".
            names.push_back(entry.name.substr(0, entry.name.size() - 4));
        }
    }
}

void BareFindFilesAndSort(benchmark::State& state) {
    Root();
    for (auto _ : state) {
        // Starts empty in each pass, or the names of earlier passes would be sorted again.
        std::vector<std::u16string> names;
        Scan(u"\\Windows\\Start Menu", names);
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BareFindFilesAndSort)->Unit(benchmark::kMillisecond);

void ProgramFolderManagerList(benchmark::State& state) {
    Root();
    auto& manager = Orvo::Services::Launcher::ProgramFolderManager_Instance();
    for (auto _ : state) {
        const auto view = manager.GetLaunchItems();
        if (view->GetCount() != 2000) state.SkipWithError("the Start Menu list is incomplete");
        benchmark::DoNotOptimize(view.get());
    }
}
BENCHMARK(ProgramFolderManagerList)->Unit(benchmark::kMillisecond);

}  // namespace
