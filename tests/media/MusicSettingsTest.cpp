// The music settings, the helpers, the browse stack and the current song's file name.

#include "kit/DebugOutputCapture.h"
#include "kit/HostFileCopy.h"
#include "kit/ScopedDeviceRoot.h"
#include "kit/TempRegistry.h"
#include "library/MusicRandom.h"
#include "music/MusicBrowseStack.h"
#include "music/MusicConfig.h"
#include "music/MusicHelper.h"
#include "music/MusicPropertyInfo.h"
#include "ondrel/GLESText.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "platform/TextDraw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace media_test {
namespace {

using namespace Parvel::Services::Melvane;
namespace fs = std::filesystem;

// Goes to the registry directly, past MusicConfig, so a test can tell what is stored from what the
// settings object answers. An absent value gives nullopt and a stored empty text gives "". The 600
// units leave room for the longest text the tests try, so a wrongly stored one would show.
std::optional<std::u16string> StoredSetting(const char16_t* name) {
    char16_t buffer[600] = {};
    if (platform::RegistryGetString(platform::HKEY_LOCAL_MACHINE, kMusicSettingsKey, name, buffer, 600) < 0) {
        return std::nullopt;
    }
    return std::u16string(buffer);
}

// Opening a key doesn't create it, so asking the question leaves the answer unchanged.
bool SettingsKeyExists() {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, kMusicSettingsKey, &key) != 0) return false;
    platform::RegCloseKey(key);
    return true;
}

class MusicConfigTest : public testing::Test {
protected:
    // A fixture object is made for each test, so each starts from its own registry, and restart()
    // lets a test go on as a new process.
    testkit::TempRegistry registry_;
};

// A read has the side effect of creating the key, but the default "10" is answered without being
// stored. A later StoredSetting therefore finds no value although the key exists.
TEST_F(MusicConfigTest, FirstReadGivesTheDefaultsAndMakesTheKey) {
    ASSERT_FALSE(SettingsKeyExists());
    MusicConfig config;
    EXPECT_EQ(config.GetSetting(CONFIG_WHEEL_SKIP_VALUE), u"10");
    EXPECT_TRUE(SettingsKeyExists());
    EXPECT_EQ(config.GetSetting(CONFIG_GROUP), u"");
    EXPECT_FALSE(StoredSetting(u"wheel_skip_value")) << "the default is not written";
}

// The limit is 260 units with the terminator, so 259 is the longest text that fits. A longer text
// is refused whole, not cut: both the value in memory and the stored one stay as they were.
TEST_F(MusicConfigTest, WritesTextsShorterThanTheBuffer) {
    struct Case {
        const char* name;
        std::u16string text;
        bool stored;
    };
    const Case cases[] = {
        {"259 units", std::u16string(259, u'a'), true},
        {"260 units", std::u16string(260, u'b'), false},
        {"empty", u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicConfig config;
        // Gives a refused write something to leave in place; starting from the empty default, a
        // refusal and a stored empty text would look alike.
        config.SetSetting(CONFIG_CURRENT_ARTIST, BString(u"before"));
        config.SetSetting(CONFIG_CURRENT_ARTIST, BString(c.text.data(), static_cast<std::int32_t>(c.text.size())));
        const std::u16string expected = c.stored ? c.text : u"before";
        EXPECT_EQ(View(config.GetSetting(CONFIG_CURRENT_ARTIST)), expected);
        EXPECT_EQ(StoredSetting(u"current_artist"), expected);
    }
}

// The first read loads the settings, and later reads answer from memory. The play media path is
// the exception and is fetched from the registry on each read, so a path written by someone else
// is seen.
TEST_F(MusicConfigTest, OnlyThePlayMediaPathIsReadAfresh) {
    MusicConfig config;
    // This read does the loading, so both outside writes below come after it. Without it the group
    // would be loaded with its new text and the test would prove nothing.
    EXPECT_EQ(config.GetSetting(CONFIG_ASSIGN_PLAYMEDIA_PATH), u"");
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kMusicSettingsKey, u"assign_playmedia_path",
                                    std::u16string_view(u"\\My Music\\a.mp3"));
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kMusicSettingsKey, u"group",
                                    std::u16string_view(u"written elsewhere"));
    EXPECT_EQ(config.GetSetting(CONFIG_ASSIGN_PLAYMEDIA_PATH), u"\\My Music\\a.mp3");
    EXPECT_EQ(config.GetSetting(CONFIG_GROUP), u"") << "loaded once per process";
}

TEST_F(MusicConfigTest, SettingsOutliveTheProcess) {
    MusicConfig(/*first process*/).SetSetting(CONFIG_CURRENT_PLAYINDEX, BString(u"7"));
    // The restart stands for a new process: the second MusicConfig has to load the 7 from the
    // registry instead of finding it in memory.
    ASSERT_TRUE(registry_.restart());
    MusicConfig config;
    EXPECT_EQ(config.GetSetting(CONFIG_CURRENT_PLAYINDEX), u"7");
}

TEST_F(MusicConfigTest, IndexesOutsideTheTableReadEmptyAndWriteNothing) {
    MusicConfig config;
    // Just below the table, one past its last entry, and far beyond it. Each is turned away before
    // the settings are loaded, which is why the key doesn't exist at the end.
    for (const std::int32_t index : {-1, static_cast<std::int32_t>(CONFIG_STRING_SETTINGS_MAX), 1000}) {
        config.SetSetting(index, BString(u"x"));
        EXPECT_EQ(config.GetSetting(index), u"") << index;
    }
    EXPECT_FALSE(SettingsKeyExists()) << "nothing was loaded or written";
}

TEST(MusicHelperTest, Arithmetic) {
    struct Case {
        std::int32_t seconds;
        const char16_t* text;
    };
    // Minutes don't roll over into hours, so 3600 seconds read 60:00; the seconds are padded to
    // two digits and the minutes aren't.
    for (const Case c : {Case{0, u"0:00"}, Case{59, u"0:59"}, Case{61, u"1:01"}, Case{125, u"2:05"},
                         Case{3600, u"60:00"}}) {
        EXPECT_EQ(MusicHelper_FormatTime(c.seconds), c.text) << c.seconds;
    }
    EXPECT_EQ(MusicHelper_IntDevide(7, 2), 3);
    // Division drops the fraction toward zero: -7 / 2 is -3.5 and gives -3, not -4.
    EXPECT_EQ(MusicHelper_IntDevide(-7, 2), -3);
    // The two divisions that C++ leaves undefined get fixed answers: dividing by zero gives 0, and
    // INT32_MIN / -1, whose true result is one too large for the type, gives INT32_MAX.
    EXPECT_EQ(MusicHelper_IntDevide(5, 0), 0);
    EXPECT_EQ(MusicHelper_IntDevide(INT32_MIN, -1), INT32_MAX);
    EXPECT_EQ(MusicHelper_LogicAnd(6, 3), 2);
    // All bits of -1 are set, so the result is the mask itself.
    EXPECT_EQ(MusicHelper_LogicAnd(-1, 0x40), 0x40);
}

TEST(MusicHelperTest, RandomDrawsFromTheServiceSourceWithoutReseeding) {
    // A bound of zero or less gives 0 and leaves no range to draw from.
    EXPECT_EQ(MusicHelper_Random(0), 0);
    EXPECT_EQ(MusicHelper_Random(-5), 0);
    MusicHelper_Random(10);  // the first call seeds the source once
    // Has to follow the first call above, whose one-time seeding would otherwise replace 42. The
    // expected numbers are drawn straight from the source, then the same seed rewinds it, so
    // MusicHelper_Random must take one number per call and reduce it the same way.
    Parvel::database::SeedMusicRandom(42);
    std::vector<std::int32_t> expected;
    for (int i = 0; i < 8; ++i) expected.push_back(static_cast<std::int32_t>(Parvel::database::MusicRandom() % 1000));
    Parvel::database::SeedMusicRandom(42);
    std::vector<std::int32_t> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(MusicHelper_Random(1000));
    EXPECT_EQ(drawn, expected) << "calls within one tick go on along the sequence";
    for (int i = 0; i < 100; ++i) {
        const std::int32_t r = MusicHelper_Random(3);
        EXPECT_TRUE(r >= 0 && r < 3) << r;
    }
}

// A directory counts as existing too. The second delete finds no file and has to pass quietly.
TEST(MusicHelperTest, FilesAndTrace) {
    testkit::ScopedDeviceRoot device;
    fs::create_directories(device.path() / "My Music");
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is looked for.
    std::ofstream(device.path() / "My Music" / "a.mp3") << "x";
    EXPECT_TRUE(MusicHelper_FileExists(BString(u"\\My Music")));
    EXPECT_TRUE(MusicHelper_FileExists(BString(u"\\My Music\\a.mp3")));
    MusicHelper_DeleteFile(BString(u"\\My Music\\a.mp3"));
    MusicHelper_DeleteFile(BString(u"\\My Music\\a.mp3"));
    EXPECT_FALSE(MusicHelper_FileExists(BString(u"\\My Music\\a.mp3")));

    testkit::DebugOutputCapture capture;
    MusicHelper_RetailMsg(BString(u"hello"));
    // Long messages are cut, not dropped: 5 units of "[MG] ", 248 of text and 2 of line end make
    // 255.
    const std::u16string long_(400, u'z');
    MusicHelper_RetailMsg(BString(long_.data(), static_cast<std::int32_t>(long_.size())));
    EXPECT_EQ(capture.text(), u"[MG] hello\r\n[MG] " + std::u16string(248, u'z') + u"\r\n");
}

TEST(MusicBrowseStackTest, PushPeekPopSerialize) {
    MusicBrowseStack stack;
    EXPECT_TRUE(stack.GetEmpty());
    EXPECT_EQ(stack.Peek(), nullptr);
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Serialize(), u"");

    // The items are reference counted, and each of these pointers holds one reference of its own.
    const MusicBrowseStackDataPtr a(new MusicBrowseStackData), b(new MusicBrowseStackData),
        c(new MusicBrowseStackData);
    a->Value = u"x";
    b->Value = u"y";
    c->Value = u"z";
    stack.Push(a);
    stack.Push(b);
    stack.Push(c);
    EXPECT_EQ(stack.Serialize(), u"x|y|z");
    // Clear has to give up the stack's references; otherwise the count of 3 expected below would
    // be higher.
    stack.Clear();

    stack.Push(a);
    stack.Push(b);
    stack.Push(a);
    // One reference from the pointer a and one from each of its two elements. Pop takes the top
    // item and removes the other elements that hold the same item, so x, y, x becomes y and the
    // count falls back to 1.
    EXPECT_EQ(a->GetReferenceCount(), 3);
    EXPECT_EQ(stack.Peek(), a);
    EXPECT_EQ(stack.Pop(), a);
    EXPECT_EQ(a->GetReferenceCount(), 1) << "both elements holding A are gone";
    EXPECT_EQ(stack.Serialize(), u"y");
    EXPECT_FALSE(stack.GetEmpty());
}

TEST(MusicPropertyInfoTest, Filename) {
    struct Case {
        const char16_t* location;
        const char16_t* filename;
    };
    // The name is what follows the last backslash, so a path ending in one gives an empty name. A
    // backslash at the very start doesn't count as a separator, and "\song.mp3" comes back whole.
    for (const Case c : {Case{u"", u""}, Case{u"\\My Music\\song.mp3", u"song.mp3"}, Case{u"song.mp3", u"song.mp3"},
                         Case{u"\\song.mp3", u"\\song.mp3"}, Case{u"\\My Music\\", u""}}) {
        MusicPropertyInfo info;
        info.Location = c.location;
        EXPECT_EQ(info.GetFilename(), c.filename) << std::string(c.location, c.location + std::u16string(c.location).size());
    }
}

// The helper's width has to equal a direct measurement with the font the node would draw in, first
// the default one and then a loaded file.
TEST(MusicHelperTest, StringWidthMeasuresInTheNodesFont) {
    testkit::ScopedDeviceRoot device;
    testkit::TempRegistry registry;
    fs::create_directories(device.path() / "fonts");
    testkit::PlaceHostFile("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", device.path() / "fonts" / "serif.ttf");
    const BString text(u"Quiet Songs\nand a longer second line");

    ondrel::GLESText node;
    EXPECT_EQ(MusicHelper_GetStringWidth(&node, text),
              platform::MeasureText(nullptr, View(text), {}, platform::DT_CALCRECT).right)
        << "no font path: the default font, as the node draws";

    node.SetFontPath(BString(u"\\fonts\\serif.ttf"));
    node.SetFontSize(30);
    ondrel::FontResource font;
    // Loaded with the same path and size 30 as the node, so the two widths are comparable exactly.
    ASSERT_TRUE(font.Load(BString(u"\\fonts\\serif.ttf"), BString(), 30, false, false, false, false));
    const std::int32_t width = platform::MeasureText(font, View(text), {}, platform::DT_CALCRECT).right;
    EXPECT_EQ(MusicHelper_GetStringWidth(&node, text), width);
    // Shows that the node's font took effect: a helper that ignored it would return the smaller
    // default width.
    EXPECT_GT(width, platform::MeasureText(nullptr, View(text), {}, platform::DT_CALCRECT).right);
    EXPECT_EQ(MusicHelper_GetStringWidth(nullptr, text), 0);
}

}  // namespace
}  // namespace media_test
