// Two processes saving one hive: no save reported done is lost, no reader sees a torn hive, and a save never
// fails for a temporary file name. A few runs in CI; PARVEL_KILL_TRIALS asks for more by hand.

#include "RegistryTestSupport.h"

#include "kit/KillTrials.h"
#include "kit/TempRegistry.h"
#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace registrytest {
namespace {

using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;

constexpr int kSaves = 300;
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\n";
constexpr const char* kSection = "[HKEY_CURRENT_USER\\Software\\Writers]\n";

// In one piece, not a character at a time: the reader reads the hive thousands of times, and in the sanitizer
// build a read through character iterators took most of its processor.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream whole;
    whole << stream.rdbuf();
    return whole.str();
}

// The value of `"name"=dword:...` in a hive text; none when the value is missing.
std::optional<unsigned long> DwordIn(const std::string& text, const std::string& name) {
    const std::string prefix = "\"" + name + "\"=dword:";
    const std::size_t at = text.find(prefix);
    if (at == std::string::npos) return std::nullopt;
    return std::stoul(text.substr(at + prefix.size(), 8), nullptr, 16);
}

// A writer: loads the hive, sets its own value to the next count and saves, kSaves times. A save refused because
// the other writer saved meanwhile is tried again after loading afresh; any other failure ends the writer.
// Leaves "<name>.saved" with the last count it saved and the refusals it met.
void Write(const std::filesystem::path& folder, const std::string& name) {
    platform::DiscardDebugOutput();  // a line for every refusal
    int refusals = 0;
    for (int count = 1; count <= kSaves; ++count) {
        for (;;) {
            if (!platform::SetRegistryFolder(folder)) throw std::runtime_error("a hive file was refused");
            OpenKey key(HKEY_CURRENT_USER, u"Software\\Writers");
            const std::u16string value = platform::Utf8ToUtf16(name);
            if (SetValue(key, value.c_str(), platform::REG_DWORD, MakeBytes({count & 0xFF, count >> 8, 0, 0})) !=
                platform::ERROR_SUCCESS) {
                throw std::runtime_error("a value was refused");
            }
            const platform::LONG saved = platform::SaveRegistry();
            if (saved == platform::ERROR_SUCCESS) break;
            if (saved != platform::ERROR_FILE_INVALID) {
                std::cerr << name << ": save " << count << " failed with " << saved << "\n";
                throw std::runtime_error("a save failed");
            }
            ++refusals;
        }
        std::ofstream(folder / (name + ".saved"), std::ios::trunc) << count << " " << refusals << "\n";
    }
}

// A reader: reads the hive file until told to stop, each time something in the folder has changed (a save's
// writes wake it while the save goes on); every text it sees must be whole, and neither writer's value may ever
// go back. Waiting for a change rather than reading in a loop leaves the processors to the writers. Leaves
// "reader.seen" with the number of reads.
void Read(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "HKEY_CURRENT_USER.reg";
    const int changes = ::inotify_init1(IN_CLOEXEC);
    if (changes < 0 ||
        ::inotify_add_watch(changes, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        throw std::runtime_error("the folder cannot be watched");
    }
    unsigned long last[2] = {0, 0};
    long reads = 0;
    for (bool first = true; !std::filesystem::exists(folder / "stop"); first = false) {
        if (!first) {
            // The stop file's creation is a change too, so this never waits past the end.
            alignas(inotify_event) char events[4096];
            if (::read(changes, events, sizeof events) <= 0) throw std::runtime_error("the folder's changes are lost");
        }
        const std::string text = ReadWhole(file);
        ++reads;
        if (text.rfind(kHeader, 0) != 0 || text.back() != '\n' || text.find(kSection) == std::string::npos ||
            text.find("\"filler199\"") == std::string::npos) {
            std::cerr << "a torn hive:\n" << text << "\n";
            throw std::runtime_error("torn");
        }
        const char* names[] = {"A", "B"};
        for (int w = 0; w < 2; ++w) {
            const unsigned long now = DwordIn(text, names[w]).value_or(0);
            if (now < last[w]) {
                std::cerr << names[w] << " went back from " << last[w] << " to " << now << "\n";
                throw std::runtime_error("a saved value was lost");
            }
            last[w] = now;
        }
    }
    ::close(changes);
    std::ofstream(folder / "reader.seen") << reads;
}

TEST(HiveWritersTest, TwoProcessesSavingOneHiveLoseNothingAndNeverTearIt) {
    const testkit::TempRegistry registry;
    const int runs = testkit::KillTrialCount(1);
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1) + " of " + std::to_string(runs));
        const std::filesystem::path folder = registry.folder() / ("run" + std::to_string(run));
        std::filesystem::create_directories(folder);
        // A hive of some size, so that writing it takes a while and saves overlap.
        std::string text = std::string(kHeader) + "\n" + kSection;
        for (int i = 0; i < 200; ++i) text += "\"filler" + std::to_string(i) + "\"=\"" + std::string(40, 'x') + "\"\n";
        std::ofstream(folder / "HKEY_CURRENT_USER.reg", std::ios::binary) << text;

        const int reader = testkit::StartChild([&] { Read(folder); });
        const int writerA = testkit::StartChild([&] { Write(folder, "A"); });
        const int writerB = testkit::StartChild([&] { Write(folder, "B"); });
        const int statusA = testkit::WaitForChild(writerA);
        const int statusB = testkit::WaitForChild(writerB);
        std::ofstream(folder / "stop") << "";
        const int statusReader = testkit::WaitForChild(reader);
        EXPECT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << statusA;
        EXPECT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << statusB;
        EXPECT_TRUE(WIFEXITED(statusReader) && WEXITSTATUS(statusReader) == 0) << statusReader;

        // Both writers' last saves are in the file, whichever came last.
        const std::string saved = ReadWhole(folder / "HKEY_CURRENT_USER.reg");
        EXPECT_EQ(DwordIn(saved, "A"), static_cast<unsigned long>(kSaves));
        EXPECT_EQ(DwordIn(saved, "B"), static_cast<unsigned long>(kSaves));
        std::istringstream a(ReadWhole(folder / "A.saved")), b(ReadWhole(folder / "B.saved"));
        int savesA = 0, refusalsA = 0, savesB = 0, refusalsB = 0;
        a >> savesA >> refusalsA;
        b >> savesB >> refusalsB;
        EXPECT_EQ(savesA, kSaves);
        EXPECT_EQ(savesB, kSaves);
        std::cout << "run " << run + 1 << ": " << savesA + savesB << " saves, " << refusalsA + refusalsB
                  << " refused for a newer file and tried again, " << ReadWhole(folder / "reader.seen")
                  << " whole reads\n";
        // No temporary file is left behind.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
        }
        if (testing::Test::HasFailure()) return;
    }
}

// A process that saves over a hive another process saved since it read it fails clearly; it writes again once it
// has read the file afresh.
TEST(HiveWritersTest, ASaveOverAnotherProcesssSaveIsRefusedUntilTheHiveIsReadAgain) {
    const testkit::TempRegistry registry;
    {
        OpenKey key(HKEY_CURRENT_USER, u"Software\\Writers");
        ASSERT_EQ(SetValue(key, u"Mine", platform::REG_DWORD, MakeBytes({1, 0, 0, 0})), platform::ERROR_SUCCESS);
        ASSERT_EQ(platform::SaveRegistry(), platform::ERROR_SUCCESS);
    }
    EXPECT_FALSE(platform::RegistryHeldElsewhere());
    const int other = testkit::RunInChild([&] {
        // Set first: the hold this child inherited is the parent's own lock, not one of its own.
        if (!platform::SetRegistryFolder(registry.folder())) throw std::runtime_error("refused");
        if (!platform::RegistryHeldElsewhere()) throw std::runtime_error("the parent's hold is not seen");
        OpenKey key(HKEY_CURRENT_USER, u"Software\\Writers");
        SetValue(key, u"Theirs", platform::REG_DWORD, MakeBytes({2, 0, 0, 0}));
        if (platform::SaveRegistry() != platform::ERROR_SUCCESS) throw std::runtime_error("not saved");
    });
    ASSERT_EQ(other, 0);
    {
        OpenKey key(HKEY_CURRENT_USER, u"Software\\Writers");
        ASSERT_EQ(SetValue(key, u"Mine", platform::REG_DWORD, MakeBytes({3, 0, 0, 0})), platform::ERROR_SUCCESS);
        EXPECT_EQ(platform::RegFlushKey(key), platform::ERROR_FILE_INVALID);
    }
    EXPECT_NE(registry.readHiveFile(HKEY_CURRENT_USER).find("\"Theirs\"=dword:00000002"), std::string::npos);
    EXPECT_NE(registry.readHiveFile(HKEY_CURRENT_USER).find("\"Mine\"=dword:00000001"), std::string::npos);
    // Read afresh, the other process's value is there, and this one's next save goes through.
    ASSERT_TRUE(registry.restart());
    {
        OpenKey key(HKEY_CURRENT_USER, u"Software\\Writers");
        ASSERT_EQ(SetValue(key, u"Mine", platform::REG_DWORD, MakeBytes({3, 0, 0, 0})), platform::ERROR_SUCCESS);
        EXPECT_EQ(platform::RegFlushKey(key), platform::ERROR_SUCCESS);
    }
    EXPECT_NE(registry.readHiveFile(HKEY_CURRENT_USER).find("\"Theirs\"=dword:00000002"), std::string::npos);
    EXPECT_NE(registry.readHiveFile(HKEY_CURRENT_USER).find("\"Mine\"=dword:00000003"), std::string::npos);
}

// regimport refuses to import into hives that a running process (here this test, as a shell would) holds, and
// says so; once they are let go it imports.
TEST(HiveWritersTest, RegimportSaysSoWhenAnotherProcessHoldsTheHives) {
    const testkit::TempRegistry registry;
    ASSERT_EQ(platform::SaveRegistry(), platform::ERROR_SUCCESS);
    const std::filesystem::path import = registry.folder() / "import.reg";
    std::ofstream(import) << kHeader << "\n" << kSection << "\"Imported\"=dword:00000007\n";
    const std::filesystem::path errors = registry.folder() / "errors.txt";
    const auto run = [&] {
        return testkit::RunInChild([&] {
            std::freopen(errors.c_str(), "w", stderr);
            ::execl(REGIMPORT, REGIMPORT, registry.folder().c_str(), "import", import.c_str(), nullptr);
            throw std::runtime_error("regimport did not start");
        });
    };
    const std::string before = registry.readHiveFile(HKEY_CURRENT_USER);
    const int held = run();
    EXPECT_TRUE(WIFEXITED(held) && WEXITSTATUS(held) == 1) << held;
    EXPECT_NE(ReadWhole(errors).find("a running shell or another program holds the hives in"), std::string::npos)
        << ReadWhole(errors);
    EXPECT_EQ(registry.readHiveFile(HKEY_CURRENT_USER), before);

    ASSERT_TRUE(platform::SetRegistryFolder({}));
    const int free = run();
    EXPECT_TRUE(WIFEXITED(free) && WEXITSTATUS(free) == 0) << free << ReadWhole(errors);
    EXPECT_NE(registry.readHiveFile(HKEY_CURRENT_USER).find("\"Imported\"=dword:00000007"), std::string::npos);
}

// A process done with the hives lets them go as it goes: a change not yet saved is saved, an unchanged hive is not
// written (a file edited by hand keeps its form), and the holds go, so another process may take the hives.
TEST(HiveWritersTest, ReleasingSavesOnlyWhatChangedAndLetsTheHivesGo) {
    const testkit::TempRegistry registry;
    const std::string handWritten =
        std::string(kHeader) + "; kept by hand\n\n[HKEY_LOCAL_MACHINE\\Software\\Hand]\n\"Kept\"=dword:00000001\n";
    registry.writeHiveFile(HKEY_LOCAL_MACHINE, handWritten);
    ASSERT_TRUE(registry.restart());
    {
        OpenKey key(HKEY_CURRENT_USER, u"Software\\Writers");
        ASSERT_EQ(SetValue(key, u"Unsaved", platform::REG_DWORD, MakeBytes({5, 0, 0, 0})), platform::ERROR_SUCCESS);
    }
    EXPECT_EQ(platform::ReleaseRegistryFolder(), platform::ERROR_SUCCESS);
    EXPECT_NE(registry.readHiveFile(HKEY_CURRENT_USER).find("\"Unsaved\"=dword:00000005"), std::string::npos);
    EXPECT_EQ(registry.readHiveFile(HKEY_LOCAL_MACHINE), handWritten);
    EXPECT_TRUE(platform::GetRegistryFolder().empty());
    const int other = testkit::RunInChild([&] {
        if (!platform::SetRegistryFolder(registry.folder())) throw std::runtime_error("refused");
        if (platform::RegistryHeldElsewhere()) throw std::runtime_error("the hives are still held");
    });
    EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace registrytest
