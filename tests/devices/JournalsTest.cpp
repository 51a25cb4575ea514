// The simulated devices' journals keep what the process allows: every line (tests and tools), the latest few,
// or none (a running shell), whichever device and journal it is.

#include "platform/ContactStore.h"
#include "platform/Journals.h"
#include "platform/MessageStore.h"
#include "platform/NavigationDriver.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace devicestest {
namespace {

using namespace platform;

// Puts back the default whatever the test did.
struct KeepWholeAfterwards {
    ~KeepWholeAfterwards() { journals::KeepWhole(); }
};

// Each device goes through the same numbered calls: 1 to 5 kept whole, 6 to 8 and then 9 under a
// limit of two, 10 under a limit of none, and 1 again kept whole. Lines are compared only with
// each other, so no device's wording matters here.
TEST(Journals, KeepEveryLineTheLatestOrNoneAsTheProcessAllows) {
    // Its destructor also runs when a failed ASSERT leaves the test early.
    const KeepWholeAfterwards restore;
    struct Device {
        const char* name;
        std::function<void(int)> call;  // one journalled call, its line telling the number
        std::function<std::vector<std::string>()> journal;
        std::function<void()> reset;
    };
    // The navigation driver's journal is UTF-16, the other two are already narrow strings.
    const auto narrow = [](const std::vector<std::u16string>& lines) {
        std::vector<std::string> narrowed;
        for (const std::u16string& line : lines) narrowed.push_back(Utf16ToUtf8(line));
        return narrowed;
    };
    const Device devices[] = {
        {"navigation driver", [](int n) { OrvoNavSetMode(nullptr, static_cast<DWORD>(n)); },
         [&] { return narrow(navigation_simulation::Calls()); }, [] { navigation_simulation::Reset(); }},
        {"contact store",
         [](int n) {
             pim::ItemPtr item;
             pim::FindMatchingContact(nullptr, Utf8ToUtf16(std::to_string(n)), 1, &item, nullptr);
         },
         [] { return contact_store_simulation::Journal(); }, [] { contact_store_simulation::Reset(); }},
        {"message store",
         [](int n) {
             // The number must fit one byte to keep the lines distinct; the test goes up to 10.
             const std::uint8_t id[] = {static_cast<std::uint8_t>(n)};
             mapi::MailDisplayMessage(id, 1);
         },
         [] { return message_store_simulation::Journal(); }, [] { message_store_simulation::Reset(); }},
    };
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        journals::KeepWhole();
        // The counts below start from an empty journal, whatever ran before in this process.
        device.reset();
        std::vector<std::string> lines;
        for (int n = 1; n <= 5; ++n) {
            device.call(n);
            lines = device.journal();
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(n)) << "every line is kept";
        }
        const std::string first = lines.front();
        const std::string last = lines.back();

        journals::KeepLatest(2);
        // Five lines are there when the limit drops to two, so after these three calls only those
        // of 7 and 8 remain.
        device.call(6);
        device.call(7);
        device.call(8);
        lines = device.journal();
        ASSERT_EQ(lines.size(), 2u) << "the oldest lines go";
        EXPECT_NE(lines[0], last);
        EXPECT_NE(lines[0], lines[1]);
        device.call(9);
        const std::vector<std::string> later = device.journal();
        ASSERT_EQ(later.size(), 2u);
        // The journal went from 7, 8 to 8, 9, so the former second line is now the first.
        EXPECT_EQ(later[0], lines[1]) << "the latest line stays, its predecessor goes";

        journals::KeepLatest(0);
        device.call(10);
        // The lines of 8 and 9 must go as well, not just the new one be left out.
        EXPECT_TRUE(device.journal().empty());

        journals::KeepWhole();
        device.call(1);
        // Lines dropped under the limits do not come back.
        ASSERT_EQ(device.journal().size(), 1u);
        // Call 1 gives its first line again, so a line depends on the call and not on how many
        // came before.
        EXPECT_EQ(device.journal().front(), first) << "the same call, the same line";
        device.reset();
    }
}

}  // namespace
}  // namespace devicestest
