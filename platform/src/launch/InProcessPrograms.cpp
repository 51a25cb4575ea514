/*
 * Keeps a process-wide table of callables by image, which Launch asks before the launch map and
 * runs instead of spawning a program.
 */
#include "InProcessPrograms.h"

#include "LaunchMap.h"

#include <map>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::mutex& TableMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers hold TableMutex for as long as they use the reference or an iterator into it.
std::map<std::u16string, launch_simulation::InProcessProgram>& Table() {
    static std::map<std::u16string, launch_simulation::InProcessProgram> table;
    return table;
}

}  // namespace

namespace launch {

std::optional<launch_simulation::InProcessProgram> InProcessProgramFor(std::u16string_view image) {
    std::lock_guard<std::mutex> lock(TableMutex());
    const auto found = Table().find(FoldedFileName(image));
    if (found == Table().end()) return std::nullopt;
    return found->second;
}

}  // namespace launch

namespace launch_simulation {

void MapInProcessProgram(std::u16string_view image, InProcessProgram program) {
    std::lock_guard<std::mutex> lock(TableMutex());
    // Mapping an image again replaces its earlier program; images that fold to the same name share
    // one entry.
    Table()[launch::FoldedFileName(image)] = std::move(program);
}

void UnmapInProcessProgram(std::u16string_view image) {
    std::lock_guard<std::mutex> lock(TableMutex());
    // Erasing an unmapped image does nothing.
    Table().erase(launch::FoldedFileName(image));
}

}  // namespace launch_simulation
}  // namespace platform
