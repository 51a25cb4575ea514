#include "Journal.h"

#include "../machine/Journal.h"

#include "platform/Settings.h"
#include "platform/Text.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace platform {
namespace launch {
namespace {

struct Journal {
    std::mutex mutex;
    devices::Journal<launch_simulation::Launch> launches;
};

Journal& TheJournal() {
    static Journal journal;
    return journal;
}

// A field of a journal line: tabs, line breaks and backslashes are escaped, so every launch stays one line.
std::string Field(std::u16string_view text) {
    std::string field;
    for (const char byte : Utf16ToUtf8(text)) {
        switch (byte) {
        case '\t': field += "\\t"; break;
        case '\n': field += "\\n"; break;
        case '\r': field += "\\r"; break;
        case '\\': field += "\\\\"; break;
        default: field.push_back(byte);
        }
    }
    return field;
}

// One line: call, image, flags in hex, whether it started, command line; fields separated by tabs.
std::string Line(const launch_simulation::Launch& launch) {
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%X", launch.flags);
    return Field(launch.call) + '\t' + Field(launch.image) + '\t' + flags + '\t' +
           (launch.started ? "started" : "recorded") + '\t' + Field(launch.commandLine) + '\n';
}

}  // namespace

void Record(const launch_simulation::Launch& launch) {
    Journal& journal = TheJournal();
    std::lock_guard<std::mutex> lock(journal.mutex);
    journal.launches.push_back(launch);
    if (const auto file = settings::LaunchJournal()) {
        std::ofstream(*file, std::ios::app | std::ios::binary) << Line(launch);
    }
}

}  // namespace launch

namespace launch_simulation {

bool Launch::operator==(const Launch& other) const {
    return call == other.call && image == other.image && commandLine == other.commandLine && flags == other.flags &&
           started == other.started;
}

std::vector<Launch> Launches() {
    launch::Journal& journal = launch::TheJournal();
    std::lock_guard<std::mutex> lock(journal.mutex);
    return journal.launches.Lines();
}

void ClearLaunches() {
    launch::Journal& journal = launch::TheJournal();
    std::lock_guard<std::mutex> lock(journal.mutex);
    journal.launches.clear();
}

}  // namespace launch_simulation
}  // namespace platform
