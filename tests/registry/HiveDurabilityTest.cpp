// A hive keeps every change that a flush reported written, across kills at any point of the rewrite.

#include "RegistryTestSupport.h"

#include "kit/DurabilityTrials.h"
#include "kit/StoreFileChecks.h"
#include "kit/TempRegistry.h"
#include "platform/Text.h"

#include <set>
#include <stdexcept>

namespace registrytest {
namespace {

using platform::HKEY_CURRENT_USER;
using Names = std::set<std::string>;

// Has a writer change registry values until it is killed, then reloads the hive and compares the
// stored names with what the writer had reported. The writer announces each change before making
// it and reports it done only after the flush. A change left at "try" may thus be stored or not,
// while a finished one must be there.
constexpr const char16_t* kKey = u"Software\\Trials";

Names StoredNames() {
    const OpenKey key(HKEY_CURRENT_USER, kKey);
    Names names;
    for (const std::u16string& name : ValueNames(key)) names.insert(platform::Utf16ToUtf8(name));
    return names;
}

TEST(HiveDurabilityTest, EveryChangeAFlushReportedWrittenSurvivesAKill) {
    const testkit::TempRegistry registry;
    // Lives outside the trials, as does the registry: names from earlier trials stay in the hive
    // and must survive the later kills too.
    Names expected;
    testkit::RunKillTrials(
        [](int trial, testkit::SavedReporter& reporter) {
            platform::HKEY key = nullptr;
            if (platform::RegCreateKeyEx(HKEY_CURRENT_USER, kKey, &key, nullptr) != platform::ERROR_SUCCESS) {
                throw std::runtime_error("no key");
            }
            // Sets values, and deletes every third one again, each flushed to the hive file.
            for (int i = 0;; ++i) {
                const std::string name = "t" + std::to_string(trial) + "-" + std::to_string(i);
                // Each third step deletes the name set just before it. In trial 0, steps 0 and 1
                // set t0-0 and t0-1, and step 2 deletes t0-1, so t0-0 stays. The trial number
                // keeps names of different trials apart.
                const bool erase = i % 3 == 2;
                const std::string target = erase ? "t" + std::to_string(trial) + "-" + std::to_string(i - 1) : name;
                reporter.Saved((erase ? "try delete " : "try set ") + target);
                const std::u16string value = platform::Utf8ToUtf16(target);
                const platform::LONG changed =
                    erase ? platform::RegDeleteValue(key, value.c_str())
                          : SetValue(key, value.c_str(), platform::REG_SZ, TextBytes(u"a value long enough to matter"));
                if (changed != platform::ERROR_SUCCESS || platform::RegFlushKey(key) != platform::ERROR_SUCCESS) {
                    throw std::runtime_error("a change was not written");
                }
                // Reached only when both the change and its flush succeeded, so "done" vouches for
                // the file and not just for memory.
                reporter.Saved("done");
            }
        },
        [&](const testkit::KillTrialOutcome& outcome) {
            // The hive loads whole: nothing refused, no line skipped (which would keep an original aside).
            ASSERT_TRUE(registry.restart());
            EXPECT_FALSE(std::filesystem::exists(registry.hiveFile(HKEY_CURRENT_USER).string() + ".orig"));
            // A kill before the first finished flush can leave no hive file at all, so the mode is
            // checked only when there is one.
            if (std::filesystem::exists(registry.hiveFile(HKEY_CURRENT_USER))) {
                EXPECT_EQ(testkit::ModeOf(registry.hiveFile(HKEY_CURRENT_USER)), 0600u);
            }
            testkit::ExpectKeptAsReported(StoredNames(), expected, testkit::ReportedChangesOf(outcome.saved),
                                          [](Names& names, const testkit::ReportedChange& change) {
                                              // Replays a reported change on a set of names,
                                              // turning the writer's reports into the names that
                                              // should be stored.
                                              if (change.verb == "set") names.insert(change.subject);
                                              if (change.verb == "delete") names.erase(change.subject);
                                          });
        });
}

}  // namespace
}  // namespace registrytest
