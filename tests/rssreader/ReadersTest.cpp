// The three readers on the fake clock with our own ticker plugins and registry: what each fetch gives, when the
// next poll comes, what Launch passes, the bind-once and at-least-one-second rules, and the ticker program
// started at every Init.

#include "TickerFixture.h"

#include "platform/Launch.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

namespace {

using namespace tickertest;
using platform::launch_simulation::Launches;

// The names by which the tests reach the plugins' journals and exports. They stay the .dll names
// although the installed test plugins are .so files.
constexpr char16_t kDrosk[] = u"viredazivizu.dll";
constexpr char16_t kMorvek[] = u"mProRssInterface.dll";
// Under HKEY_CURRENT_USER this key holds both the poll setting "Timer" and the entry fields that
// the registry reader takes in.
constexpr char16_t kUserKey[] = u"Software\\Orvo\\VendrillMessage";

// Counts the polls that reached the plugin, including those that gave no entry, since a failed
// fetch is journalled as "get" too. Tests compare counts before and after a step instead of
// relying on absolute numbers.
int Gets(const char16_t* library) {
    const std::string journal = testkit::PluginJournal(library);
    int count = 0;
    for (std::size_t at = journal.find("get\n"); at != std::string::npos; at = journal.find("get\n", at + 1)) ++count;
    return count;
}

// The plugin is installed in the constructor so that it is in place before a test calls Init. The
// listener is declared before the reader and so outlives it, which keeps the event's target alive
// as long as the reader.
class DroskReaderTest : public TickerFixture {
protected:
    DroskReaderTest() {
        plugins_.Install(PARVEL_TEST_PLUGINS, "drosk_ticker.so", "drosk_ticker.so");
        reader_.onMessageInfoChange.Connect(&listener_, &EntryListener::OnEntry);
    }
    // Calls an export of the test plugin; the speed shows up in the entry of the next fetch, not
    // in one already delivered.
    static void SetSpeed(unsigned speed) {
        testkit::PluginExport<void (*)(unsigned)>(kDrosk, "TestTicker_SetSpeed")(speed);
    }

    EntryListener listener_;
    RSSReaderBase<RSSReader_API> reader_;
};

TEST_F(DroskReaderTest, EachSpeedGivesItsScrollTimeAndTheNextPollTwoSecondsAfter) {
    const struct {
        unsigned speed;
        std::int32_t percent;
        std::int32_t seconds;
    } cases[] = {{0, 100, 1}, {1, 1, 100}, {30, 30, 4}, {250, 250, 1}};
    ASSERT_TRUE(reader_.Init());
    SetSpeed(cases[0].speed);
    // Has to come before Start, which fetches at once and would otherwise find no entry.
    HandOut(kDrosk, DroskEntryBytes().Title("T").Summary("S").bytes);
    reader_.Start();  // fetches at once
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(listener_.count, static_cast<int>(i) + 1) << cases[i].speed;
        EXPECT_EQ(listener_.last->nScrollSpeed, cases[i].percent);
        EXPECT_EQ(listener_.last->iScrollTime, cases[i].seconds);
        const int gets = Gets(kDrosk);
        // Stops one millisecond short of the poll. For speed 30 the scroll time is 4 s, so the
        // poll is due after 6000 ms: none may come by 5999, and one must come with the last
        // millisecond.
        AdvanceMilliseconds((cases[i].seconds + 2) * 1000 - 1);
        EXPECT_EQ(Gets(kDrosk), gets) << "no poll before " << cases[i].seconds + 2 << " s";
        // The next speed and entry are set just before the poll is due, so that the same fetch
        // brings both and the next round starts right after it. The last round hands out nothing,
        // yet its poll must still happen.
        if (i + 1 < std::size(cases)) {
            SetSpeed(cases[i + 1].speed);
            HandOut(kDrosk, DroskEntryBytes().Title("T").Summary("S").bytes);
        }
        AdvanceMilliseconds(1);
        EXPECT_EQ(Gets(kDrosk), gets + 1);
    }
}

TEST_F(DroskReaderTest, AnEntryFillsTheTextsAndNoEntryChangesNothing) {
    ASSERT_TRUE(reader_.Init());
    DroskEntryBytes entry;
    entry.Title("abc").Image("\\i.png").Red(1).Launch("go");
    entry.Field(765, std::string(1024, 's'));
    HandOut(kDrosk, entry.bytes);
    reader_.Start();
    ASSERT_EQ(listener_.count, 1);
    // A reference into the reader's own record, so the checks after the next poll look at its
    // current contents and not at a copy.
    const RSSInfo& info = *listener_.last;
    EXPECT_EQ(&info, reader_.m_MsgInfo.get()) << "the reader's own RSSInfo each time";
    EXPECT_EQ(Utf8(info.strTitle), "abc");
    EXPECT_EQ(info.strDescription.length(), 1024);
    EXPECT_EQ(Utf8(info.strImagePath), "\\i.png");
    EXPECT_EQ(info.strOtherInfo.length(), 0);
    EXPECT_EQ(info.IsRed, 1);
    EXPECT_NE(output_.utf8().find("\t\tTitle : (abc)\r\n"), std::string::npos);
    reader_.Launch();
    EXPECT_NE(testkit::PluginJournal(kDrosk).find("launch go\n"), std::string::npos);
    EXPECT_NE(output_.utf8().find("[RSSReader] - launch application(go)\r\n"), std::string::npos);
    // The fetch at Start used up the single entry handed out. A poll that finds nothing must
    // neither fire the event nor clear the texts.
    AdvanceMilliseconds(3000);
    EXPECT_EQ(listener_.count, 1) << "no entry: no event";
    EXPECT_EQ(Utf8(info.strTitle), "abc");
    reader_.Stop();
    // An entry is waiting again, so silence over the next ten seconds can only come from Stop.
    HandOut(kDrosk, entry.bytes);
    AdvanceMilliseconds(10000);
    EXPECT_EQ(listener_.count, 1) << "stopped";
}

TEST_F(DroskReaderTest, InitBindsTheLibraryOncePerReader) {
    // Clears earlier load calls, so the list below holds just those of the two Init calls: the
    // first loads the library, the second succeeds without loading it again.
    platform::library_simulation::ClearCalls();
    EXPECT_TRUE(reader_.Init());
    EXPECT_TRUE(reader_.Init());
    EXPECT_EQ(platform::library_simulation::Calls(), std::vector<std::u16string>{u"load \"viredazivizu.dll\""});
}

// Uses its own objects and an empty plugin folder in place of the fixture. Start, the clock and
// Launch are still exercised after the failed Init; they must return without an entry being
// reported.
TEST(DroskReaderAlone, WithoutTheLibraryInitFailsAndTicksDoNothing) {
    testkit::FakeClock clock;
    testkit::TempRegistry registry;
    uithread::UiThread ui;
    testkit::PluginFolder empty;
    EntryListener listener;
    RSSReaderBase<RSSReader_API> reader;
    reader.onMessageInfoChange.Connect(&listener, &EntryListener::OnEntry);
    EXPECT_FALSE(reader.Init());
    reader.Start();
    clock.AdvanceMilliseconds(10000);
    ui.Pump();
    EXPECT_EQ(listener.count, 0);
    reader.Launch();
}

// The ticker program's path is written before any test calls Init, because Init reads it to start
// the program.
class MorvekReaderTest : public TickerFixture {
protected:
    MorvekReaderTest() {
        plugins_.Install(PARVEL_TEST_PLUGINS, "morvek_ticker.so", "morvek_ticker.so");
        EXPECT_EQ(platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, u"Software\\Jeyo\\MobileRssTicker.Morvek",
                                                  u"launch", std::u16string_view(u"\\Program Files\\ticker.exe")),
                  platform::ERROR_SUCCESS);
        reader_.onMessageInfoChange.Connect(&listener_, &EntryListener::OnEntry);
    }
    EntryListener listener_;
    RSSReaderBase<RSSReader_API_Morvek> reader_;
};

TEST_F(MorvekReaderTest, EntriesLoseTheirMarkupAndAFailedFetchForgetsTheId) {
    platform::launch_simulation::ClearLaunches();
    ASSERT_TRUE(reader_.Init());
    ASSERT_TRUE(reader_.Init());
    const auto launches = Launches();
    ASSERT_EQ(launches.size(), 2u) << "every Init starts the ticker program";
    for (const auto& launch : launches) {
        EXPECT_EQ(launch.image, u"\\Program Files\\ticker.exe");
        EXPECT_EQ(launch.commandLine, u"hidden");
        EXPECT_EQ(launch.flags, 0x10u);
    }
    reader_.Start();
    EXPECT_EQ(listener_.count, 0) << "no fetch at Start";
    // No "Timer" setting is stored, so the first poll comes 3000 ms after Start: nothing at 2999,
    // one entry a millisecond later.
    HandOut(kMorvek, MorvekEntryBytes().Field(0, u"T").Field(510, u"<p>Hi</p>").Field(1020, u"o").Id(77).bytes);
    AdvanceMilliseconds(2999);
    EXPECT_EQ(listener_.count, 0);
    AdvanceMilliseconds(1);
    ASSERT_EQ(listener_.count, 1);
    EXPECT_EQ(Utf8(listener_.last->strDescription), "Hi");
    EXPECT_EQ(Utf8(listener_.last->strOtherInfo), "o");
    reader_.Launch();
    AdvanceMilliseconds(3000);
    EXPECT_EQ(listener_.count, 1);
    EXPECT_NE(output_.utf8().find("[RSSReader] - m_fGetNextEntry get data fail\r\n"), std::string::npos);
    reader_.Launch();
    // Launch passes the id of the latest fetch. After the entry it is 77; the failed fetch resets
    // it, so the second Launch passes 0.
    EXPECT_EQ(testkit::PluginJournal(kMorvek), "get\ndetail 77\nget\ndetail 0\n");
}

TEST_F(MorvekReaderTest, ATimerSettingOfZeroPollsEverySecond) {
    // Written before Init so that the reader starts with it. Zero is raised to one second, hence
    // no poll at 999 ms and one at 1000 ms.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kUserKey, u"Timer", 0u),
              platform::ERROR_SUCCESS);
    ASSERT_TRUE(reader_.Init());
    ASSERT_TRUE(reader_.Init()) << "a second Init keeps the floor";
    reader_.Start();
    const int gets = Gets(kMorvek);
    AdvanceMilliseconds(999);
    EXPECT_EQ(Gets(kMorvek), gets);
    AdvanceMilliseconds(1);
    EXPECT_EQ(Gets(kMorvek), gets + 1);
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kUserKey, u"Timer", 5u),
              platform::ERROR_SUCCESS);
    // Delivers the change notification, which applies the new interval while the reader runs. The
    // next poll then comes 5000 ms later, without another Init or Start.
    ui_.Settle();
    AdvanceMilliseconds(4999);
    EXPECT_EQ(Gets(kMorvek), gets + 1);
    AdvanceMilliseconds(1);
    EXPECT_EQ(Gets(kMorvek), gets + 2);
}

// This reader needs no plugin: the tests play the ticker program by writing the entry fields to
// the user key, while the program's launch path lies under HKEY_LOCAL_MACHINE and must be there
// before Init.
class RegistryReaderTest : public TickerFixture {
protected:
    RegistryReaderTest() {
        EXPECT_EQ(platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, u"Software\\Jeyo\\MobileRssTicker.Garsk",
                                                  u"launch", std::u16string_view(u"\\Windows\\garsk.exe")),
                  platform::ERROR_SUCCESS);
        reader_.onMessageInfoChange.Connect(&listener_, &EntryListener::OnEntry);
    }
    static void Write(const char16_t* name, const char16_t* text) {
        ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kUserKey, name, std::u16string_view(text)),
                  platform::ERROR_SUCCESS);
    }
    // Gives nullopt when "Enable" cannot be read, so that a missing value is not taken for the 0
    // that Stop writes.
    static std::optional<platform::DWORD> Enable() {
        platform::DWORD value = 0;
        if (platform::RegistryGetDWORD(platform::HKEY_CURRENT_USER, kUserKey, u"Enable", &value) != platform::S_OK) {
            return std::nullopt;
        }
        return value;
    }
    EntryListener listener_;
    RSSReaderBase<RSSReader_Registry> reader_;
};

TEST_F(RegistryReaderTest, AnEntryIsReadWhenIdChangesOnceStarted) {
    Write(u"Title", u"A");
    Write(u"Description", u"B");
    Write(u"Channel", u"C");
    platform::launch_simulation::ClearLaunches();
    EXPECT_TRUE(reader_.Init());
    EXPECT_TRUE(reader_.Init());
    EXPECT_EQ(listener_.count, 0) << "Start has not connected the reader yet";
    // Init already reads the stored entry, though no event fires. The title comes from "Channel",
    // and the description joins "Title" and "Description": "A" and "B" give "AB".
    EXPECT_EQ(Utf8(reader_.m_MsgInfo->strTitle), "C");
    EXPECT_EQ(Utf8(reader_.m_MsgInfo->strDescription), "AB");
    reader_.Start();
    EXPECT_EQ(Enable(), 1u);
    // The other fields are written before "Id", because the change of "Id" is what makes the
    // reader take in the entry. Written afterwards, they could be missed.
    Write(u"DateTime", u"today");
    Write(u"Image", u"\\i.png");
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kUserKey, u"Id", 42u),
              platform::ERROR_SUCCESS);
    ui_.Settle();
    ASSERT_EQ(listener_.count, 1);
    EXPECT_EQ(Utf8(listener_.last->strOtherInfo), "today");
    EXPECT_EQ(Utf8(listener_.last->strImagePath), "\\i.png");
    reader_.Launch();
    const auto launches = Launches();
    ASSERT_EQ(launches.size(), 3u) << "the program at each Init, then Launch";
    EXPECT_EQ(launches[0].commandLine, u"hidden");
    EXPECT_EQ(launches[1].commandLine, u"hidden");
    EXPECT_EQ(launches[2].image, u"\\Windows\\garsk.exe");
    // Launch starts the same program as Init but passes the current id, 42, where Init passes
    // "hidden".
    EXPECT_EQ(launches[2].commandLine, u"42");
    EXPECT_EQ(launches[2].flags, 0x10u);
    // An entry with neither title nor description clears the texts and tells nobody.
    Write(u"Title", u"");
    Write(u"Description", u"");
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kUserKey, u"Id", 43u),
              platform::ERROR_SUCCESS);
    ui_.Settle();
    EXPECT_EQ(listener_.count, 1);
    EXPECT_EQ(reader_.m_MsgInfo->strDescription.length(), 0);
    // The title survives because it comes from "Channel", which still holds "C"; emptying "Title"
    // and "Description" clears the joined description alone.
    EXPECT_EQ(Utf8(reader_.m_MsgInfo->strTitle), "C");
    reader_.Stop();
    EXPECT_EQ(Enable(), 0u);
    // A complete entry with a new id, which would fire the event if the reader were still
    // connected.
    Write(u"Title", u"X");
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kUserKey, u"Id", 44u),
              platform::ERROR_SUCCESS);
    ui_.Settle();
    EXPECT_EQ(listener_.count, 1) << "stopped";
}

}  // namespace
