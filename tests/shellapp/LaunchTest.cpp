// Launching: the steps' failure messages, the root package's language fallback and integrity check, the
// display escapes around the stage, broadcast texts and the render step's visibility rule.

#include "ShellMovies.h"

#include "Parvel/PackageIntegrity.h"
#include "ondrel/Library.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/Node.h"
#include "ondrel/Scene.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/Radio.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace shellapp {
namespace {

using Bstrlib::BString;

std::string Utf8(const BString& text) { return platform::Utf16ToUtf8(Bstrlib::View(text)); }

constexpr const char16_t* kSettings = u"Software\\Orvo\\Parvel";

// Gives the same bytes on each call, so the key that ConfigureKey stores is the one Package
// combines into its trailers. Byte 0 is 0xA5, byte 1 is 0xA5 ^ 7 = 0xA2 and byte 31 is 0xA5 ^ 217
// = 0x7C.
Parvel::PackageKey TestKey() {
    Parvel::PackageKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 7));
    return key;
}

// `size` bytes whose last 64 are a trailer: a block, then the block combined with the key (or not, when bad).
std::vector<std::uint8_t> Package(std::size_t size, bool goodTrailer, std::vector<std::uint8_t> body = {}) {
    std::vector<std::uint8_t> bytes = std::move(body);
    bytes.resize(size, 0x20);
    if (size >= 64) {
        const Parvel::PackageKey key = TestKey();
        for (std::size_t i = 0; i < 32; ++i) {
            const std::uint8_t block = static_cast<std::uint8_t>(i * 13 + 1);
            bytes[size - 64 + i] = block;
            // A bad trailer differs in the lowest bit of its last byte only, so a check that stops
            // one byte early would let it pass. For i = 31 the block is 404 mod 256 = 0x94 and the
            // key byte 0x7C, which gives 0xE8 when good and 0xE9 when bad.
            bytes[size - 32 + i] = static_cast<std::uint8_t>(block ^ key[i] ^ (goodTrailer ? 0 : (i == 31 ? 1 : 0)));
        }
    }
    return bytes;
}

// Stores the test key as a binary value under the settings path, where ReadPackageKey finds it.
// Tests that launch with a key must call this before the launch.
void ConfigureKey() {
    const Parvel::PackageKey key = TestKey();
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kSettings, u"PackageKey",
                                              platform::REG_BINARY,
                                              std::vector<platform::BYTE>(key.begin(), key.end())),
              platform::ERROR_SUCCESS);
}

class LaunchTest : public LaunchFixture {};

TEST_F(LaunchTest, EachStepFailsWithItsMessage) {
    struct Case {
        const char* name;
        std::function<void(Parvel::Application&)> prepare;
        std::string failure;
    };
    // Each case removes the obstacle that stopped an earlier one, so the messages also pin the
    // order of the launch steps.
    const std::vector<Case> cases = {
        {"no configuration file", [](Parvel::Application&) {},
         "Application::Launch could not load the configuration file."},
        {"no window",
         [](Parvel::Application& application) {
             testkit::WriteConfiguration(Configuration());
             // The root package is missing here too, yet the window's message is expected: the
             // window is checked before the root movie is loaded.
             application.SetHWND(nullptr);
         },
         "Application::Launch HWND is null, SetHWND must be called first"},
        {"no root package", [](Parvel::Application&) { testkit::WriteConfiguration(Configuration()); },
         "Application::Launch could not create Parvel.odv movie"},
        {"no page package",
         [](Parvel::Application&) {
             WriteRootMovie(u"\\Movies\\root.odv");
             testkit::WriteConfiguration(Configuration());
         },
         "Parvel::ComponentReference::Attach could not load it's referenced movie."},
        {"no navigation and no dialogs: the root movie still plays",
         [](Parvel::Application&) {
             WriteRootMovie(u"\\Movies\\root.odv");
             testkit::WriteConfiguration("<Application OndrelPath=\"Movies\\root.odv\"/>");
         },
         ""},
        {"everything there",
         [](Parvel::Application&) {
             WriteRootMovie(u"\\Movies\\root.odv");
             WritePagePackage(u"\\Movies\\weather.odv");
             testkit::WriteConfiguration(Configuration());
         },
         ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case needs a fresh application and device root. The framework has already run
        // SetUp once and will run TearDown after the body, so tearing down first keeps the calls
        // paired. `application` is replaced here, which is why `prepare` receives it only
        // afterwards.
        TearDown();
        ASSERT_NO_FATAL_FAILURE(SetUp());
        test.prepare(*application);
        EXPECT_EQ(LaunchFailure(), test.failure);
    }
    // These checks look at the application of the last case, the complete launch, so that case
    // must stay at the end of the list.
    ASSERT_NE(application->GetRootMovie(), nullptr);
    EXPECT_NE(application->GetRootMovie()->GetLibraryManager()->GetLibrary(BString(u"weather"), false), nullptr);
    // Compares addresses: the navigation must use the very node that stands in the active scene.
    // If the scene has no such node, `dock` stays null, the cast gives null and the comparison
    // fails.
    EXPECT_EQ(&application->GetNavigation()->GetGizmoDock(),
              [&] {
                  ondrel::Asset* dock = nullptr;
                  application->GetRootMovie()->GetActiveScene()->FindFirst(BString(u"GizmoDock"), dock);
                  return dynamic_cast<ondrel::Node*>(dock);
              }());
}

TEST_F(LaunchTest, TheStageIsInitialisedBetweenTheDisplayEscapes) {
    // Drops escapes recorded earlier, since the comparison below demands exactly these two, in
    // this order.
    platform::display_simulation::Reset();
    ASSERT_EQ(LaunchDefault(), "");
    EXPECT_EQ(platform::display_simulation::Escapes(), (std::vector<int>{100025, 100026}));
}

TEST_F(LaunchTest, AMissingBinaryPackageFallsBackToTheXmlOneInEnglish) {
    WriteRootMovie(u"\\Movies\\root.odv");
    // 0x0419 is the Windows language identifier for Russian, so the package loaded directly
    // reports ru-ru.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kSettings, u"LocaleOverride",
                                              platform::DWORD{0x0419}),
              platform::ERROR_SUCCESS);
    boost::intrusive_ptr<ondrel::Movie> direct;
    ASSERT_TRUE(application->LoadMovie(tarnwell::URL(u"Movies\\root.odv"), 0, direct));
    EXPECT_EQ(Utf8(direct->GetLocale()->GetCode()), "ru-ru");

    boost::intrusive_ptr<ondrel::Movie> fallback;
    // No binary package exists, so the loader turns to the .odv file beside it and the movie
    // reports that path. The capitals show that the extension is matched without regard to case.
    // The override is still set, yet the fallback comes up in English.
    ASSERT_TRUE(application->LoadMovie(tarnwell::URL(u"Movies\\root.ONDREL"), 0, fallback));
    EXPECT_EQ(Utf8(fallback->GetPath()), "Movies\\root.odv");
    EXPECT_EQ(Utf8(fallback->GetLocale()->GetCode()), "en-us");

    boost::intrusive_ptr<ondrel::Movie> missing;
    EXPECT_FALSE(application->LoadMovie(tarnwell::URL(u"Movies\\none.ondrel"), 0, missing));
    // A failed load still hands back a movie object, so callers must go by the return value and
    // not by the pointer.
    EXPECT_NE(missing, nullptr);
}

TEST_F(LaunchTest, ALocaleOverrideThatIsNoNumberLeavesTheUsersLanguage) {
    WriteRootMovie(u"\\Movies\\root.odv");
    // The text names the same number as 0x0419, but it is stored as a string and not as a DWORD,
    // so it is ignored.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kSettings, u"LocaleOverride",
                                              std::u16string_view(u"1049")),
              platform::ERROR_SUCCESS);
    const char* previous = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    // Afterwards `previous` only tells whether the variable was set at all, so that an unset one
    // is unset again and not left empty.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    boost::intrusive_ptr<ondrel::Movie> movie;
    // The result is kept and asserted only after the environment is restored. A failing ASSERT
    // returns at once and would leave the German locale to later tests in this process.
    const bool loaded = application->LoadMovie(tarnwell::URL(u"Movies\\root.odv"), 0, movie);
    previous != nullptr ? ::setenv("LC_ALL", saved.c_str(), 1) : ::unsetenv("LC_ALL");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Utf8(movie->GetLocale()->GetCode()), "de-de");
}

TEST_F(LaunchTest, ALoadedMovieAsksForAFrame) {
    WriteRootMovie(u"\\Movies\\root.odv");
    boost::intrusive_ptr<ondrel::Movie> movie;
    ASSERT_TRUE(application->LoadMovie(tarnwell::URL(u"Movies\\root.odv"), 0, movie));
    // Empties the message queue first, so that a frame request the movie posted has reached the
    // window before the messages are counted.
    platform::MSG message{};
    while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(&message);
    const auto triggers = window.messages(ondrel::Movie::kUpdateMessage);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0].wParam, 0u);
    EXPECT_EQ(triggers[0].lParam, 0);
}

TEST(PackageIntegrityTest, TheTrailerMustMatchTheKey) {
    testkit::ScopedDeviceRoot root;
    struct Case {
        std::size_t size;
        bool goodTrailer;
        bool passes;
    };
    // The sizes sit on both sides of each limit: up to 31 bytes passes unchecked, 32 to 63 fails,
    // and from 64 on the trailer decides.
    const std::vector<Case> cases = {
        {0, true, true},     {31, true, true},   {32, true, false},  {40, true, false}, {63, true, false},
        {64, true, true},    {64, false, false}, {100, true, true},  {100, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.size << " bytes, good trailer " << test.goodTrailer);
        ASSERT_TRUE(testkit::WriteDeviceFile(u"\\p.ondrel", Package(test.size, test.goodTrailer)));
        EXPECT_EQ(Parvel::CheckPackageIntegrity(BString(u"\\p.ondrel"), TestKey()), test.passes);
    }
    // A missing file fails although an empty one passes, so the check must tell the two apart.
    EXPECT_FALSE(Parvel::CheckPackageIntegrity(BString(u"\\missing.ondrel"), TestKey()));
}

TEST(PackageIntegrityTest, TheKeyIsASettingOfExactly32Bytes) {
    testkit::TempRegistry registry;
    EXPECT_FALSE(Parvel::ReadPackageKey().has_value());
    // One byte short: the value is refused as a whole, with the same result as no value, and is
    // not padded.
    const std::vector<std::uint8_t> shortKey(31, 1);
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kSettings, u"PackageKey", platform::REG_BINARY,
                                    shortKey);
    EXPECT_FALSE(Parvel::ReadPackageKey().has_value());
    ConfigureKey();
    ASSERT_TRUE(Parvel::ReadPackageKey().has_value());
    EXPECT_EQ(*Parvel::ReadPackageKey(), TestKey());
}

// Launches with a binary root package configured and the page package already in place, so each
// test varies only the root package and the key.
class IntegrityLaunchTest : public LaunchFixture {
protected:
    void SetUp() override {
        // Counts instead of ending the process, so a failed check can be observed and the launch
        // returns to the test.
        hooks.endProcess = [this] { ++endings; };
        LaunchFixture::SetUp();
        WritePagePackage(u"\\Movies\\weather.odv");
        testkit::WriteConfiguration(Configuration("Movies\\root.ondrel"));
    }

    int endings = 0;
};

TEST_F(IntegrityLaunchTest, ABadTrailerEndsTheProcessWithALogLine) {
    ConfigureKey();
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\Movies\\root.ondrel", Package(64, false)));
    // The hook returns here, so the launch itself must also stop: it reports the failure and
    // leaves no root movie.
    EXPECT_EQ(LaunchFailure(), "Application::Launch the root package failed its integrity check");
    EXPECT_EQ(endings, 1);
    EXPECT_TRUE(Logged("3 parvelmain - The root package failed its integrity check: Movies\\root.ondrel"));
    EXPECT_EQ(application->GetRootMovie(), nullptr);
}

TEST_F(IntegrityLaunchTest, WithoutAKeyNoBinaryPackageIsTrusted) {
    // The trailer is good, so only the absent key can stop this launch. It has a log line of its
    // own, different from that of a bad trailer.
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\Movies\\root.ondrel", Package(64, true)));
    EXPECT_NE(LaunchFailure(), "");
    EXPECT_EQ(endings, 1);
    EXPECT_TRUE(Logged("3 parvelmain - No package key is configured: Movies\\root.ondrel"));
}

TEST_F(IntegrityLaunchTest, AGoodPackageLoads) {
    ConfigureKey();
    WriteRootMovie(u"\\Movies\\built.ondrel", RootMovie{true, true});
    const auto built = platform::ReadWholeFile(u"\\Movies\\built.ondrel");
    ASSERT_TRUE(built.ok());
    // The 64 extra bytes put the trailer behind the movie's content instead of over it. No
    // root.odv exists in this test, so the launch succeeds only if the binary package loads with
    // its trailer attached.
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\Movies\\root.ondrel", Package(built->size() + 64, true, *built)));
    EXPECT_EQ(LaunchFailure(), "");
    EXPECT_EQ(endings, 0);
    ASSERT_NE(application->GetRootMovie(), nullptr);
    EXPECT_EQ(Utf8(application->GetRootMovie()->GetPath()), "Movies\\root.ondrel");
}

TEST_F(IntegrityLaunchTest, AShortBinaryPackagePassesAndFallsBackToXml) {
    ConfigureKey();
    // Ten bytes are below the 32 at which the check begins, so the process goes on. The padding is
    // no movie, and the loader then takes the XML package.
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\Movies\\root.ondrel", Package(10, true)));
    WriteRootMovie(u"\\Movies\\root.odv");
    EXPECT_EQ(LaunchFailure(), "");
    EXPECT_EQ(endings, 0);
    EXPECT_EQ(Utf8(application->GetRootMovie()->GetPath()), "Movies\\root.odv");
}

TEST_F(LaunchTest, BroadcastTextsArriveTrimmedOnTheUiThread) {
    // The setting is written before the launch, so it is in place when the application starts.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kSettings, u"EnableBroadcastMsg",
                                              platform::DWORD{1}),
              platform::ERROR_SUCCESS);
    ASSERT_EQ(LaunchDefault(), "");
    struct Counter {
        void Count() { ++fired; }
        int fired = 0;
    } counter;
    application->OnBroadcastMessageChanged.Connect(&counter, &Counter::Count);
    platform::radio_simulation::Notify(platform::RIL_NOTIFY_BROADCAST_TEXT, u"  Cell 42 \u0436  ");
    platform::radio_simulation::Notify(platform::RIL_NOTIFY_BROADCAST_TEXT, u"");
    // Nothing fires at the notification itself; the text waits until the main dispatcher is run.
    // The empty text adds no firing, so the count then stops at one.
    EXPECT_EQ(counter.fired, 0);
    application->GetMainDispatcher().ProcessAll();
    EXPECT_EQ(counter.fired, 1);
    EXPECT_EQ(Utf8(application->GetBroadcastMessage()), "Cell 42 \u0436");
    // The length counts characters after trimming: "Cell 42 " is eight and the Cyrillic letter
    // one, although that letter takes two bytes in UTF-8.
    EXPECT_EQ(application->GetBroadcastMessageLength(), 9);
}

TEST_F(LaunchTest, NothingRendersWhileHiddenUnlessTopMostOrForced) {
    ASSERT_EQ(LaunchDefault(), "");
    // The clock moves by the same amount before every call, so the calls differ only in
    // visibility. A result of zero means that nothing was rendered.
    clock.Advance(2184);
    EXPECT_EQ(application->UpdateAndRender(false), 0);
    clock.Advance(2184);
    EXPECT_NE(application->UpdateAndRender(true), 0);
    application->SetTopMost(true);
    clock.Advance(2184);
    EXPECT_NE(application->UpdateAndRender(false), 0);
    // Top-most is taken back first, so the last frame can only come from the simulated foreground
    // answer.
    application->SetTopMost(false);
    platform::shell_library_simulation::SetForegroundAnswer(1);
    clock.Advance(2184);
    EXPECT_NE(application->UpdateAndRender(false), 0);
}

TEST_F(LaunchTest, NoRootMovieRendersNothing) {
    // Top-most and forced together would get past the visibility rule, so the zero comes from the
    // missing root movie.
    application->SetTopMost(true);
    EXPECT_EQ(application->UpdateAndRender(true), 0);
}

}  // namespace
}  // namespace shellapp
