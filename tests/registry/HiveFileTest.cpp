/*
 * Exercises the storage of registry hives in text files, from the file system side: names,
 * permissions, layout, refused files, skipped lines and failed writes. A test typically sets
 * values or plants a hive file in a temporary folder, then flushes or restarts the registry and
 * compares three things: what the API returns, what bytes the file holds and what the debug output
 * says. Changes reach the file through RegFlushKey or SaveRegistry, and a restart rebuilds the
 * hives from the files. A key handle therefore has to be opened again after a restart, and an
 * output capture has to exist before the load or flush whose message is checked.
 */
#include "RegistryTestSupport.h"
#include "kit/DebugOutputCapture.h"
#include "kit/TempRegistry.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace platform;
using namespace registrytest;

namespace {

// Reads in binary mode so that CR LF pairs arrive unchanged, which the crlf.reg test depends on. A
// file that cannot be opened gives an empty string, so the failure shows up in the caller's
// comparison and not here.
std::string ReadFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// GoogleTest builds a new fixture object for each test, so hives and files of one test do not
// reach the next. The registry member outlives the locals of the test body, including open key
// objects.
class HiveFiles : public ::testing::Test {
protected:
    testkit::TempRegistry registry_;
};

TEST_F(HiveFiles, FilesAreNamedAfterTheirRoots) {
    EXPECT_EQ(GetRegistryFolder(), registry_.folder());
    EXPECT_EQ(GetRegistryHiveFile(HKEY_CURRENT_USER), registry_.folder() / "HKEY_CURRENT_USER.reg");
    EXPECT_EQ(GetRegistryHiveFile(HKEY_LOCAL_MACHINE), registry_.folder() / "HKEY_LOCAL_MACHINE.reg");
}

TEST_F(HiveFiles, OnlyTheirOwnerMayReadOrWriteThem) {
    // A temporary file left behind by a crash, readable by everybody, must not lend the hive its mode.
    std::filesystem::create_directories(registry_.folder());
    // The name is that of the hive file plus ".tmp", the same name the layout test expects to be
    // gone after a save. Opening an existing file for writing keeps its permissions, so a save
    // that simply reused this one would end with a hive everybody can read.
    const std::filesystem::path leftover = registry_.folder() / "HKEY_CURRENT_USER.reg.tmp";
    std::ofstream(leftover) << "left by a crash";
    std::filesystem::permissions(leftover, std::filesystem::perms::all);
    SetValue(HKEY_CURRENT_USER, u"Top", REG_DWORD, MakeBytes({1, 0, 0, 0}));
    SetValue(HKEY_LOCAL_MACHINE, u"Top", REG_DWORD, MakeBytes({2, 0, 0, 0}));
    ASSERT_EQ(SaveRegistry(), ERROR_SUCCESS);
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        // The comparison is for equality, not for a mask: the mode must be exactly 0600, and one
        // extra bit for group or others fails. The local machine hive has no leftover, so the loop
        // covers the ordinary save as well.
        EXPECT_EQ(std::filesystem::status(GetRegistryHiveFile(root)).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

TEST_F(HiveFiles, EveryKindOfValueSurvivesARestartInBothHives) {
    // The entries aim at what a text format loses easily. The default value (empty name) must stay
    // apart from a value whose name is "@", and string data with a missing terminator, an inner
    // zero or an odd byte count must come back byte for byte. A REG_DWORD of two bytes must not
    // grow to four, and a large type number must not be cut down.
    const struct {
        const char16_t* name;
        TypedValue value;
    } values[] = {
        {u"", {REG_SZ, TextBytes(u"default")}},
        {u"@", {REG_SZ, TextBytes(u"a value named @")}},
        {u"Ünïcødé 名前", {REG_SZ, TextBytes(u"Привет, 世界 🌍")}},
        {u"quote\"back\\slash", {REG_SZ, TextBytes(u"C:\\dir\\\"quoted\"\\")}},
        {u"lone surrogate", {REG_SZ, TextBytes(u"x\xD800y")}},
        {u"line breaks", {REG_SZ, TextBytes(u"one\r\ntwo")}},
        {u"no terminator", {REG_SZ, TextBytes(u"abc", false)}},
        {u"inner zero", {REG_SZ, MakeBytes({'a', 0, 0, 0, 'b', 0, 0, 0})}},
        {u"odd size", {REG_SZ, MakeBytes({'a', 0, 'b'})}},
        {u"empty text", {REG_SZ, TextBytes(u"")}},
        {u"dword", {REG_DWORD, MakeBytes({0x2A, 0, 0, 0x80})}},
        {u"short dword", {REG_DWORD, MakeBytes({1, 2})}},
        {u"binary", {REG_BINARY, MakeBytes({0, 1, 0xFE, 0xFF})}},
        {u"empty binary", {REG_BINARY, {}}},
        {u"expand", {REG_EXPAND_SZ, TextBytes(u"%PATH%")}},
        {u"multi", {REG_MULTI_SZ, MakeBytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})}},
        {u"qword", {11, MakeBytes({1, 2, 3, 4, 5, 6, 7, 8})}},
        {u"big type", {0x12345678, MakeBytes({9})}},
    };
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        OpenKey key(root, u"Software\\Orvo\\Ключ 鍵");
        for (const auto& entry : values) ASSERT_EQ(SetValue(key, entry.name, entry.value.type, entry.value.data), ERROR_SUCCESS);
        // This key holds no values, so nothing but its own section in the file can bring it back.
        // The subkey list after the restart checks for it.
        OpenKey empty(root, u"Software\\Empty");
        // The flush goes through the handle of one key, yet the sibling "Empty" is expected after
        // the restart too, so a flush has to store the whole hive and not just the branch below
        // the handle.
        ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    }

    ASSERT_TRUE(registry_.restart());

    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        // The path differs in case from the one that was created, also in its Cyrillic part, so
        // the lookup has to ignore case beyond ASCII.
        ASSERT_EQ(RegOpenKeyEx(root, u"software\\orvo\\КЛЮЧ 鍵", &key), ERROR_SUCCESS);
        for (const auto& entry : values) {
            // Each UTF-16 unit is cut down to one char here. That garbles names outside ASCII,
            // which does no harm because the string merely labels a failure.
            SCOPED_TRACE(std::string(entry.name, entry.name + std::char_traits<char16_t>::length(entry.name)));
            EXPECT_EQ(GetValue(key, entry.name), entry.value);
        }
        DWORD count = 0;
        RegQueryInfoKey(key, nullptr, nullptr, &count, nullptr, nullptr);
        // The lookups above would not notice an extra value. The count does: 18 entries went in,
        // so 18 must be there.
        EXPECT_EQ(count, std::size(values));
        RegCloseKey(key);
        ASSERT_EQ(RegOpenKeyEx(root, u"Software", &key), ERROR_SUCCESS);
        // "Orvo" was created before "Empty", so the expected list is sorted by name and not by
        // creation.
        EXPECT_EQ(SubKeyNames(key), (std::vector<std::u16string>{u"Empty", u"Orvo"}));
        RegCloseKey(key);
    }
}

TEST_F(HiveFiles, LayoutIsTheFamiliarExportText) {
    // The values are set out of order on purpose: the file must list the default value first and
    // the others sorted by name, whatever the order of the calls.
    OpenKey key(HKEY_CURRENT_USER, u"Software\\Orvo");
    SetValue(key, u"Path", REG_SZ, TextBytes(u"\\Windows\\\"x\""));
    // The bytes are little endian: 2A 00 00 00 is the number 0x0000002A, which the file shows as
    // dword:0000002a.
    SetValue(key, u"Count", REG_DWORD, MakeBytes({0x2A, 0, 0, 0}));
    SetValue(key, u"Blob", REG_BINARY, MakeBytes({1, 2, 0xAB}));
    // A null name addresses the default value, which the file writes as a bare @ without quotes.
    SetValue(key, nullptr, REG_SZ, TextBytes(u"home"));
    SetValue(key, u"List", REG_MULTI_SZ, MakeBytes({'a', 0, 0, 0, 0, 0}));
    SetValue(HKEY_CURRENT_USER, u"Top", REG_DWORD, MakeBytes({1, 0, 0, 0}));
    ASSERT_EQ(SaveRegistry(), ERROR_SUCCESS);
    // "Software" has no values but still gets a section. A blank line stands before each section
    // and none at the end of the file, and backslashes are doubled in value text but not in
    // section names.
    EXPECT_EQ(registry_.readHiveFile(HKEY_CURRENT_USER),
              "Windows Registry Editor Version 5.00\n"
              "; Parvel registry hive\n"
              "\n"
              "[HKEY_CURRENT_USER]\n"
              "\"Top\"=dword:00000001\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Orvo]\n"
              "@=\"home\"\n"
              "\"Blob\"=hex:01,02,ab\n"
              "\"Count\"=dword:0000002a\n"
              "\"List\"=hex(7):61,00,00,00,00,00\n"
              "\"Path\"=\"\\\\Windows\\\\\\\"x\\\"\"\n");
    // Nothing was set in this hive, yet the save creates its file with the two header lines. A
    // root without values gets no section of its own, unlike the current user root above, which
    // holds "Top".
    EXPECT_EQ(registry_.readHiveFile(HKEY_LOCAL_MACHINE), "Windows Registry Editor Version 5.00\n; Parvel registry hive\n");
    // The temporary file must not outlive a successful save.
    EXPECT_FALSE(std::filesystem::exists(registry_.hiveFile(HKEY_CURRENT_USER).string() + ".tmp"));
}

TEST_F(HiveFiles, HandWrittenFileLoads) {
    // The test data is copied into the temporary folder first, so the registry under test works on
    // the copy and the sample in the source tree stays as it is.
    registry_.writeHiveFile(HKEY_LOCAL_MACHINE, ReadFile(PARVEL_TEST_DATA "/handwritten.reg"));
    ASSERT_TRUE(registry_.restart());

    HKEY key = nullptr;
    // The leading backslash in the path is accepted and does not change which key is opened.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"\\Software\\Orvo\\Quinset\\Parvel", &key), ERROR_SUCCESS);
    EXPECT_EQ(GetValue(key, u"ContactCardLaunch"), (TypedValue{REG_SZ, TextBytes(u"\\Windows\\quintelLauncher.exe")}));
    EXPECT_EQ(GetValue(key, u"MicroIconDuration"), (TypedValue{REG_DWORD, MakeBytes({4, 0, 0, 0})}));
    // The decimal 110 fits in the lowest byte, so the other three are zero.
    EXPECT_EQ(GetValue(key, u"CarouselThreshold"), (TypedValue{REG_DWORD, MakeBytes({110, 0, 0, 0})}));
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Melvane_Eng\\information", &key), ERROR_SUCCESS);
    EXPECT_EQ(GetValue(key, nullptr), (TypedValue{REG_SZ, TextBytes(u"default text")}));
    EXPECT_EQ(GetValue(key, u"available_storage_card"), (TypedValue{REG_SZ, TextBytes(u"Storage Card;SD \"B\";")}));
    EXPECT_EQ(GetValue(key, u"Blob"), (TypedValue{REG_BINARY, MakeBytes({0xDE, 0xAD, 0xBE, 0xEF})}));
    EXPECT_EQ(GetValue(key, u"Modes"), (TypedValue{REG_MULTI_SZ, MakeBytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})}));
    // An empty hex list makes a value that exists with no data, which is different from a value
    // that is missing.
    EXPECT_EQ(GetValue(key, u"Empty"), (TypedValue{REG_BINARY, {}}));
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"nls\\overrides", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // The key keeps the case of its first section.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"", &key), ERROR_SUCCESS);
    // The order ignores case: by plain character codes "Software" would come before "nls", since
    // capitals have the lower codes.
    EXPECT_EQ(SubKeyNames(key), (std::vector<std::u16string>{u"nls", u"Software"}));
    RegCloseKey(key);

    // Replacing the file changes nothing in memory until the restart below reads it. The key
    // handle was closed before, because it would not survive that restart.
    registry_.writeHiveFile(HKEY_LOCAL_MACHINE, ReadFile(PARVEL_TEST_DATA "/crlf.reg"));
    ASSERT_TRUE(registry_.restart());
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"CRLF", &key), ERROR_SUCCESS);
    // The CR of the line end must not become part of the text.
    EXPECT_EQ(GetValue(key, u"Lines"), (TypedValue{REG_SZ, TextBytes(u"end with CR LF")}));
    RegCloseKey(key);
}

TEST_F(HiveFiles, ChangesThatWereNeverFlushedAreGoneAfterARestart) {
    OpenKey key(HKEY_CURRENT_USER, u"Software");
    ASSERT_EQ(SetValue(key, u"kept", REG_DWORD, MakeBytes({1, 0, 0, 0})), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    // This value is set after the flush, so it exists in memory only when the restart drops the
    // hive.
    ASSERT_EQ(SetValue(key, u"lost", REG_DWORD, MakeBytes({2, 0, 0, 0})), ERROR_SUCCESS);
    ASSERT_TRUE(registry_.restart());
    // A second handle is opened instead of reusing the first, which stays open across the restart
    // for the last check of the test.
    HKEY reopened = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", &reopened), ERROR_SUCCESS);
    EXPECT_TRUE(GetValue(reopened, u"kept"));
    EXPECT_FALSE(GetValue(reopened, u"lost"));
    RegCloseKey(reopened);
    // The handle from before the restart belongs to the hive that was dropped.
    EXPECT_EQ(SetValue(key, u"x", REG_DWORD, MakeBytes({1, 0, 0, 0})), ERROR_KEY_DELETED);
}

TEST_F(HiveFiles, BytesThatAreNoTextAreRefusedNamingTheLineAndAreNeverOverwritten) {
    const struct {
        // A std::string with an explicit length is needed because the UTF-16 cases contain zero
        // bytes, at which a plain C string would end.
        std::string bytes;
        int line;
    } cases[] = {
        {"[HKEY_CURRENT_USER\\A]\n\"v\"=\"\xC3\x28\"\n", 2},           // no UTF-8
        {"[HKEY_CURRENT_USER\\A]\r\n\r\"v\"=\"\xFF\"\n", 3},          // line ends of every kind count
        {std::string("[\0H\0K\0", 6), 1},                                   // UTF-16 without its mark
        {std::string("\xFF\xFE[\0\n\0\n\0x", 9), 3},                      // half a unit at the end
        {std::string("\xFF\xFE[\0\n\0\0\0", 8), 2},                       // a zero unit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        registry_.writeHiveFile(HKEY_CURRENT_USER, c.bytes);
        testkit::DebugOutputCapture output;
        // False means that a whole file was refused. Lines that are merely skipped leave the
        // result true, as later tests show.
        EXPECT_FALSE(registry_.restart());
        const std::string message = output.utf8();
        EXPECT_NE(message.find(registry_.hiveFile(HKEY_CURRENT_USER).string()), std::string::npos) << message;
        EXPECT_NE(message.find("line " + std::to_string(c.line) + ":"), std::string::npos) << message;

        // The hive stays empty and usable, but its file is never written over.
        EXPECT_TRUE(SubKeyNames(HKEY_CURRENT_USER).empty());
        // The write succeeds in memory and gives the next flush something to store, so its refusal
        // cannot be explained by a hive without changes.
        ASSERT_EQ(SetValue(HKEY_CURRENT_USER, u"v", REG_DWORD, MakeBytes({1, 0, 0, 0})), ERROR_SUCCESS);
        EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_ACCESS_DENIED);
        EXPECT_EQ(SaveRegistry(), ERROR_ACCESS_DENIED);
        // Compares the raw bytes, so even a rewrite with equal meaning would fail here.
        EXPECT_EQ(registry_.readHiveFile(HKEY_CURRENT_USER), c.bytes);
    }
    // The other hive is not affected.
    ASSERT_EQ(SetValue(HKEY_LOCAL_MACHINE, u"v", REG_DWORD, MakeBytes({1, 0, 0, 0})), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);

    // Once the file is mended and loads, it is written again.
    registry_.writeHiveFile(HKEY_CURRENT_USER, "[HKEY_CURRENT_USER\\A]\n");
    // A successful load lifts the write protection that the refused file had brought.
    ASSERT_TRUE(registry_.restart());
    EXPECT_EQ(SubKeyNames(HKEY_CURRENT_USER), std::vector<std::u16string>{u"A"});
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(HiveFiles, AFileOverTheSizeLimitIsRefusedUnread) {
    registry_.writeHiveFile(HKEY_CURRENT_USER, "[HKEY_CURRENT_USER\\A]\n");
    // This is 67,108,865 bytes, one more than 64 MiB. The text at the start is valid, and growing
    // the file fills the rest with zero bytes.
    std::filesystem::resize_file(registry_.hiveFile(HKEY_CURRENT_USER), 64 * 1024 * 1024 + 1);  // sparse
    testkit::DebugOutputCapture output;
    EXPECT_FALSE(registry_.restart());
    // The message matters more than the failed restart: the zero bytes could be a reason for
    // refusal as well, and only this text shows that the size decided.
    EXPECT_NE(output.utf8().find("larger than 64 MiB"), std::string::npos) << output.utf8();
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_ACCESS_DENIED);
}

TEST_F(HiveFiles, OverLongNamesAndValuesCostTheirOwnLineOnly) {
    // One character more than the 255 that Windows allows in a key name; the value name below
    // likewise exceeds its limit of 16383 by one.
    const std::string longKey(256, 'k');
    const std::string longName(16384, 'n');
    std::string bigValue = "hex:00";
    // One byte before the loop and 1,048,576 from it make 1,048,577 bytes, one more than 1 MiB.
    for (int i = 0; i < 1024 * 1024; ++i) bigValue += ",00";
    for (const std::string& line : {"[HKEY_CURRENT_USER\\" + longKey + "]", "\"" + longName + "\"=dword:00000001",
                                    "\"v\"=" + bigValue}) {
        registry_.writeHiveFile(HKEY_CURRENT_USER, "[HKEY_CURRENT_USER\\A]\n" + line + "\n[HKEY_CURRENT_USER\\B]\n");
        testkit::DebugOutputCapture output;
        EXPECT_TRUE(registry_.restart());
        EXPECT_NE(output.utf8().find("line 2 skipped"), std::string::npos) << output.utf8().substr(0, 200);
        EXPECT_EQ(SubKeyNames(HKEY_CURRENT_USER), (std::vector<std::u16string>{u"A", u"B"}));
        OpenKey key(HKEY_CURRENT_USER, u"A");
        // Key A must hold nothing: an over-long value is dropped whole, not stored with a
        // shortened name or shortened data.
        EXPECT_TRUE(ValueNames(key).empty());
    }
}

TEST_F(HiveFiles, ASkippedLineKeepsTheOriginalFileOnceAndForAll) {
    const std::string original = "[HKEY_CURRENT_USER\\A]\n\"v\"=dword:1\n\"typo\"=dwrod:2\n";
    const std::filesystem::path kept = registry_.hiveFile(HKEY_CURRENT_USER).string() + ".orig";
    registry_.writeHiveFile(HKEY_CURRENT_USER, original);
    testkit::DebugOutputCapture output;
    ASSERT_TRUE(registry_.restart());
    EXPECT_FALSE(std::filesystem::exists(kept));  // loading alone writes nothing

    ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, u"A", u"w", DWORD{3}), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    // The copy has to hold the bytes from before the first write, including the line that could
    // not be read.
    EXPECT_EQ(ReadFile(kept.string()), original);
    EXPECT_NE(output.utf8().find("kept as " + kept.string()), std::string::npos) << output.utf8();
    // The hive is written from what was loaded, so the skipped line survives in the kept copy
    // alone.
    EXPECT_EQ(registry_.readHiveFile(HKEY_CURRENT_USER).find("typo"), std::string::npos);

    // Neither a second flush nor a later load that skips lines again replaces it.
    ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, u"A", u"w", DWORD{4}), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    // This file again has a bad line, which alone would call for a copy. The copy kept earlier has
    // to win, or the first original would be lost.
    registry_.writeHiveFile(HKEY_CURRENT_USER, "[HKEY_CURRENT_USER\\A]\nbad\n");
    ASSERT_TRUE(registry_.restart());
    ASSERT_EQ(SaveRegistry(), ERROR_SUCCESS);
    EXPECT_EQ(ReadFile(kept.string()), original);

    // A file that loads whole is rewritten without keeping anything.
    std::filesystem::remove(kept);
    ASSERT_TRUE(registry_.restart());
    ASSERT_EQ(SaveRegistry(), ERROR_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST_F(HiveFiles, AHiveWhoseOriginalCannotBeKeptIsNotWritten) {
    const std::string original = "[HKEY_CURRENT_USER\\A]\nbad\n";
    registry_.writeHiveFile(HKEY_CURRENT_USER, original);
    testkit::DebugOutputCapture output;
    ASSERT_TRUE(registry_.restart());
    // Something that is not a file holds the name: the original cannot go there.
    std::filesystem::create_symlink("nowhere", registry_.hiveFile(HKEY_CURRENT_USER).string() + ".orig");
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_ACCESS_DENIED);
    EXPECT_NE(output.utf8().find("cannot keep the original"), std::string::npos) << output.utf8();
    // Losing the write is preferred to losing the text: the file stays as it was when no copy can
    // be made.
    EXPECT_EQ(registry_.readHiveFile(HKEY_CURRENT_USER), original);
}

TEST_F(HiveFiles, UnreadableOrUnwritableFilesAreReported) {
    std::filesystem::create_directory(registry_.hiveFile(HKEY_LOCAL_MACHINE));  // a folder where the file belongs
    testkit::DebugOutputCapture output;
    EXPECT_FALSE(registry_.restart());
    EXPECT_NE(output.utf8().find("HKEY_LOCAL_MACHINE.reg"), std::string::npos) << output.utf8();
    EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_ACCESS_DENIED);
    std::filesystem::remove(registry_.hiveFile(HKEY_LOCAL_MACHINE));

    // A folder that cannot hold files: the flush fails and says why.
    const std::filesystem::path blocked = registry_.folder() / "blocked";
    std::ofstream(blocked).put('x');
    ASSERT_TRUE(SetRegistryFolder(blocked));
    // Drops the messages of the failed load above, so that the search below sees just those of the
    // flush.
    output.clear();
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_ACCESS_DENIED);
    EXPECT_NE(output.utf8().find("cannot write"), std::string::npos) << output.utf8();
}

TEST_F(HiveFiles, WithoutAFolderTheHivesLiveInMemoryOnly) {
    ASSERT_TRUE(SetRegistryFolder({}));
    EXPECT_TRUE(GetRegistryHiveFile(HKEY_CURRENT_USER).empty());
    ASSERT_EQ(SetValue(HKEY_CURRENT_USER, u"v", REG_DWORD, MakeBytes({1, 0, 0, 0})), ERROR_SUCCESS);
    // Without a folder there is nothing to write, and a flush counts as a success and not as an
    // error.
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(SaveRegistry(), ERROR_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(registry_.hiveFile(HKEY_CURRENT_USER)));
}

}  // namespace
