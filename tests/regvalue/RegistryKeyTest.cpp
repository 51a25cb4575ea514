// RegistryKey: opening, typed reads and writes, and what they refuse, on fresh temporary hives.

#include "Registry/RegistryKey.h"
#include "kit/TempRegistry.h"

#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Bstrlib::BString;
using namespace platform;

// The fixture does not create this key. A test that wants it to exist must write a value first.
constexpr const char16_t* kPath = u"Software\\Test\\Keys";

std::vector<BYTE> Bytes(std::initializer_list<int> values) {
    std::vector<BYTE> bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<BYTE>(value));
    }
    return bytes;
}

// Little-endian units of a text, without terminator.
std::vector<BYTE> Units(std::u16string_view text) {
    std::vector<BYTE> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    return bytes;
}

class RegistryKeyTest : public ::testing::Test {
protected:
    testkit::TempRegistry registry_;
    // Constructed while the key does not exist yet, and that is no error: opening is left to Open
    // and to the reads and writes. Declared after registry_, so it is destroyed before it.
    RegistryKey key_{HKEY_CURRENT_USER, BString(kPath)};

    // Stores the value without going through key_, as another program would. A failed ASSERT_EQ
    // leaves this helper but not the calling test.
    static void Write(const char16_t* name, DWORD type, const std::vector<BYTE>& data) {
        ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, kPath, name, type, data), ERROR_SUCCESS);
    }
    // The value as stored, or REG_NONE when absent.
    static std::pair<DWORD, std::vector<BYTE>> Stored(const char16_t* name) {
        HKEY key = nullptr;
        // A missing key and a missing value both give REG_NONE with no bytes, which is also how
        // the "absent" case of the binary test describes its start.
        std::pair<DWORD, std::vector<BYTE>> value{REG_NONE, {}};
        if (RegOpenKeyEx(HKEY_CURRENT_USER, kPath, &key) != ERROR_SUCCESS) {
            return value;
        }
        DWORD size = 0;
        // Asks for type and size first, then reads into a buffer of that size.
        if (RegQueryValueEx(key, name, &value.first, nullptr, &size) == ERROR_SUCCESS) {
            value.second.resize(size);
            RegQueryValueEx(key, name, &value.first, value.second.data(), &size);
        } else {
            value.first = REG_NONE;
        }
        RegCloseKey(key);
        return value;
    }
};

TEST_F(RegistryKeyTest, AFailedOpenIsRememberedUnlessForced) {
    EXPECT_FALSE(key_.Open(false));
    ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, kPath, u"v", DWORD{1}), ERROR_SUCCESS);
    EXPECT_FALSE(key_.Open(false)) << "the first attempt failed";
    EXPECT_TRUE(key_.Open(true));
    EXPECT_TRUE(key_.Open(false)) << "an open handle stays open";
}

// A key another program makes after a failed open stays unseen by reads until a forced open (what a change
// notification does) opens it.
TEST_F(RegistryKeyTest, ReadsDoNotRetryAFailedOpenUntilAForcedOne) {
    DWORD value = 99;
    // This read tries to open the key and fails. The object remembers that, so the reads below
    // still fail although the key has been created in between.
    EXPECT_FALSE(key_.GetDWORDValue(u"v", value));
    EXPECT_FALSE(key_.HasValue(u"v"));
    ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, kPath, u"v", DWORD{7}), ERROR_SUCCESS);
    EXPECT_FALSE(key_.GetDWORDValue(u"v", value));
    EXPECT_EQ(value, 99u);
    EXPECT_FALSE(key_.HasValue(u"v"));
    BString text;
    EXPECT_FALSE(key_.GetStringValue(u"v", text));
    EXPECT_TRUE(key_.GetSubKeyNames().empty());

    EXPECT_TRUE(key_.Open(true));
    EXPECT_TRUE(key_.GetDWORDValue(u"v", value));
    EXPECT_EQ(value, 7u);
    EXPECT_TRUE(key_.HasValue(u"v"));
}

TEST_F(RegistryKeyTest, ReadsOfMissingOrOtherTypedValuesFailAndLeaveTheOutputAlone) {
    // These writes come before the first use of key_. After an earlier read, the remembered
    // failure to open would make the checks below fail or pass for the wrong reason.
    Write(u"dword", REG_DWORD, Bytes({5, 0, 0, 0}));
    Write(u"text", REG_SZ, Units(std::u16string(u"abc") + u'\0'));
    Write(u"binary", REG_BINARY, Bytes({1, 2}));
    Write(u"empty binary", REG_BINARY, {});
    Write(u"short dword", REG_DWORD, Bytes({5, 0}));

    // "short dword" has the type REG_DWORD but just 2 bytes, so the type alone is not enough for a
    // read to succeed.
    for (const char* name : {"missing", "text", "binary", "short dword"}) {
        DWORD value = 99;
        EXPECT_FALSE(key_.GetDWORDValue(Bstrlib::__UTF8ToBString(name), value)) << name;
        EXPECT_EQ(value, 99u) << name;
    }
    for (const char* name : {"missing", "dword", "binary"}) {
        BString text(u"unchanged");
        EXPECT_FALSE(key_.GetStringValue(Bstrlib::__UTF8ToBString(name), text)) << name;
        EXPECT_EQ(text, u"unchanged") << name;
    }
    // An empty binary value counts as unreadable here, although HasValue finds it in the last
    // check of this test.
    for (const char* name : {"missing", "dword", "text", "empty binary"}) {
        BinaryRegistryData data(Bytes({9}));
        EXPECT_FALSE(key_.GetBinaryValue(Bstrlib::__UTF8ToBString(name), data)) << name;
        EXPECT_EQ(data, BinaryRegistryData(Bytes({9}))) << name;
    }
    BinaryRegistryData data;
    EXPECT_TRUE(key_.GetBinaryValue(u"binary", data));
    EXPECT_EQ(data, BinaryRegistryData(Bytes({1, 2})));
    EXPECT_TRUE(key_.HasValue(u"empty binary"));
}

TEST_F(RegistryKeyTest, StringReadsStopAtTheCapacityAndNeverReadPastTheValue) {
    struct Case {
        const char* name;
        std::vector<BYTE> stored;
        bool read;
        std::u16string text;
    };
    const std::u16string longest(4095, u'x');
    const std::u16string tooLong(4096, u'x');
    // The limit is 4096 units including a terminator, so 4095 characters can be read with or
    // without a stored one, and 4096 cannot. Half a unit at the end is dropped: 5 bytes give "ab",
    // and a single byte gives an empty text, which still counts as read.
    const Case cases[] = {
        {"4095 units", Units(longest + u'\0'), true, longest},
        {"4096 units", Units(tooLong + u'\0'), false, u""},
        {"4095 units without terminator", Units(longest), true, longest},
        {"no terminator", Units(u"ab"), true, u"ab"},
        {"odd byte count", [] { auto b = Units(u"ab"); b.push_back('c'); return b; }(), true, u"ab"},
        {"a single byte", Bytes({'a'}), true, u""},
        {"empty", {}, true, u""},
        {"stops at the first zero", Units(std::u16string(u"ab\0cd", 5)), true, u"ab"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same value, and key_ stays open across them.
        Write(u"s", REG_SZ, c.stored);
        BString text(u"unchanged");
        EXPECT_EQ(key_.GetStringValue(u"s", text), c.read) << c.name;
        EXPECT_EQ(text, c.read ? BString(c.text.c_str()) : BString(u"unchanged")) << c.name;
    }
}

TEST_F(RegistryKeyTest, WritesCreateTheKeyAndFlushTheHive) {
    // The key does not exist yet, so the first write has to create it.
    EXPECT_TRUE(key_.SetStringValue(u"name", u"Ada"));
    EXPECT_TRUE(key_.SetDWORDValue(u"count", 0xFFFFFFFFu));
    EXPECT_EQ(Stored(u"name"), std::make_pair(REG_SZ, Units(std::u16string(u"Ada") + u'\0')));
    EXPECT_EQ(Stored(u"count"), std::make_pair(REG_DWORD, Bytes({0xFF, 0xFF, 0xFF, 0xFF})));
    EXPECT_TRUE(registry_.restart()) << "the flush wrote the hive file";
    // A new object holds no handle from before the restart, so it has to open the key among what
    // was loaded again.
    RegistryKey reopened(HKEY_CURRENT_USER, BString(kPath));
    BString text;
    EXPECT_TRUE(reopened.GetStringValue(u"name", text));
    EXPECT_EQ(text, u"Ada");
}

TEST_F(RegistryKeyTest, WritesGoToTheKeyEvenAfterAFailedOpen) {
    EXPECT_FALSE(key_.Open(false));
    // Unlike a read, a write is not held back by the remembered failure. It also leaves the object
    // able to read, as the next check shows on the same key_.
    EXPECT_TRUE(key_.SetDWORDValue(u"count", 3));
    DWORD value = 0;
    EXPECT_TRUE(key_.GetDWORDValue(u"count", value));
    EXPECT_EQ(value, 3u);
}

TEST_F(RegistryKeyTest, BinaryWritesOnlyReplaceAnExistingNonEmptyBinaryValue) {
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> before;
        bool written;
    };
    const Case cases[] = {
        {"absent", REG_NONE, {}, false},
        {"a string", REG_SZ, Units(std::u16string(u"x") + u'\0'), false},
        {"an empty binary value", REG_BINARY, {}, false},
        {"a binary value", REG_BINARY, Bytes({1}), true},
    };
    const BinaryRegistryData replacement(Bytes({7, 8, 9}));
    for (const Case& c : cases) {
        // Removes what the previous case left. The result is ignored because the first case has
        // nothing to delete.
        SimulateRegistryDeleteValue(HKEY_CURRENT_USER, kPath, u"b");
        if (c.type != REG_NONE) {
            Write(u"b", c.type, c.before);
        }
        EXPECT_EQ(key_.SetBinaryValue(u"b", replacement), c.written) << c.name;
        // A refused write must leave type and bytes as they were, and for the absent value it must
        // not create one.
        const auto expected =
            c.written ? std::make_pair(REG_BINARY, Bytes({7, 8, 9})) : std::make_pair(c.type, c.before);
        EXPECT_EQ(Stored(u"b"), expected) << c.name;
    }
}

}  // namespace

namespace {

TEST_F(RegistryKeyTest, SubKeyNamesListEveryChildOnceAndNothingForAMissingKey) {
    // Uses a temporary object, as does the call after the writes: a shared one would remember this
    // failed open and list nothing later.
    EXPECT_TRUE(RegistryKey(HKEY_CURRENT_USER, kPath).GetSubKeyNames().empty());
    // The value is written one level deeper, so each child comes into being as a parent of Leaf.
    // Leaf itself must not be listed, since it is not a direct child.
    for (const char16_t* child : {u"Beta", u"alpha", u"A very long sub-key name of forty units.."}) {
        ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, std::u16string(kPath) + u"\\" + child + u"\\Leaf", u"v", 1u), 0);
    }
    std::vector<BString> names = RegistryKey(HKEY_CURRENT_USER, kPath).GetSubKeyNames();
    // Sorted so that the test does not depend on the order of enumeration. Capitals come before
    // small letters, which puts "alpha" last.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<BString>{u"A very long sub-key name of forty units..", u"Beta", u"alpha"}));
}

}  // namespace
