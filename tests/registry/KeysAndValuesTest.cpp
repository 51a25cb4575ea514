/*
 * Checks the key and value calls of the registry one rule at a time: paths, names, limits,
 * enumeration, deletion, bad handles and data sizes. The tests call the Reg functions directly
 * where the raw result, handle or buffer matters, and otherwise go through the helpers OpenKey,
 * SetValue, GetValue, SubKeyNames and ValueNames. RegistryKeys gives each test its own temporary
 * registry, and RegistryValues adds one open key to it. Many tests end by listing names or reading
 * a value back, to show that a refused call left nothing behind.
 */
#include "RegistryTestSupport.h"
#include "kit/TempRegistry.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace platform;
using namespace registrytest;

namespace {

class RegistryKeys : public ::testing::Test {
protected:
    testkit::TempRegistry registry_;
};

TEST_F(RegistryKeys, CreateMakesEveryMissingKeyAndReportsWhetherItWasNew) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Three levels are missing here, and one call makes them all. The disposition speaks for the
    // last key of the path.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", &key, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", &key, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Orvo", &key), ERROR_SUCCESS);
    EXPECT_EQ(SubKeyNames(key), std::vector<std::u16string>{u"Parvel"});
    RegCloseKey(key);

    // The other hive is a separate tree.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software", &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeys, PathForms) {
    OpenKey existing(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Quinset");
    // 255 characters is the longest key name accepted; the table also tries it with one more, 256,
    // which is refused as a bad parameter and not as a missing key.
    const std::u16string longest(255, u'k');
    struct Case {
        std::u16string path;
        LONG open;    // RegOpenKeyEx
        LONG create;  // RegCreateKeyEx
    };
    // The rows share one registry and run in order, so a key created by one row exists for the
    // rows after it. An empty path component is ERROR_BADKEY, wherever it stands beyond the one
    // permitted leading backslash; a name that is too long or holds a line break is
    // ERROR_INVALID_PARAMETER.
    const Case cases[] = {
        {u"Software\\Orvo\\Quinset", ERROR_SUCCESS, ERROR_SUCCESS},
        {u"\\Software\\Orvo\\Quinset", ERROR_SUCCESS, ERROR_SUCCESS},  // one leading backslash
        {u"SOFTWARE\\orvo\\qUINSET", ERROR_SUCCESS, ERROR_SUCCESS},    // names without case
        {u"", ERROR_SUCCESS, ERROR_SUCCESS},                           // the key itself
        {u"Software\\Missing", ERROR_FILE_NOT_FOUND, ERROR_SUCCESS},
        {longest, ERROR_FILE_NOT_FOUND, ERROR_SUCCESS},
        {longest + u"k", ERROR_INVALID_PARAMETER, ERROR_INVALID_PARAMETER},
        {u"Software\\\\Orvo", ERROR_BADKEY, ERROR_BADKEY},
        {u"\\\\Software", ERROR_BADKEY, ERROR_BADKEY},
        {u"Software\\", ERROR_BADKEY, ERROR_BADKEY},
        {u"Line\nBreak", ERROR_INVALID_PARAMETER, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, c.path.c_str(), &key), c.open);
        if (c.open == ERROR_SUCCESS) RegCloseKey(key);
        // Opening is tried before creating, since the create would make the missing paths exist
        // and spoil the open's expected ERROR_FILE_NOT_FOUND. The keys made here, Missing and the
        // 255-character one, show up in the listings after the loop.
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, c.path.c_str(), &key, nullptr), c.create);
        if (c.create == ERROR_SUCCESS) RegCloseKey(key);
    }
    // Refused paths created nothing.
    EXPECT_EQ(SubKeyNames(HKEY_LOCAL_MACHINE), (std::vector<std::u16string>{longest, u"Software"}));
    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software", &software), ERROR_SUCCESS);
    EXPECT_EQ(SubKeyNames(software), (std::vector<std::u16string>{u"Missing", u"Orvo"}));
    RegCloseKey(software);
}

TEST_F(RegistryKeys, NestingIsLimited) {
    std::u16string path = u"k";
    // One key to start with and 511 more make 512 levels, the deepest path allowed.
    for (int i = 1; i < 512; ++i) path += u"\\k";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), &key, nullptr), ERROR_SUCCESS);
    // key is both the parent and the place for the result. The refused call must leave it as it
    // was, or the close below would not get the valid handle.
    EXPECT_EQ(RegCreateKeyEx(key, u"deeper", &key, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryKeys, NamesCompareWithoutCaseAndKeepTheirFirstCase) {
    OpenKey first(HKEY_CURRENT_USER, u"Software\\Orvo");
    DWORD disposition = 0;
    HKEY again = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\ORVO", &again, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(again);
    EXPECT_EQ(SubKeyNames(HKEY_CURRENT_USER), std::vector<std::u16string>{u"Software"});

    ASSERT_EQ(SetValue(first, u"ParvelTestCommandLine", REG_SZ, TextBytes(u"one")), ERROR_SUCCESS);
    // The second write replaces the data of the same value, but the name keeps the spelling of the
    // first write.
    ASSERT_EQ(SetValue(first, u"PARVELTESTCOMMANDLINE", REG_SZ, TextBytes(u"two")), ERROR_SUCCESS);
    EXPECT_EQ(GetValue(first, u"parveltestcommandline"), (TypedValue{REG_SZ, TextBytes(u"two")}));
    EXPECT_EQ(ValueNames(first), std::vector<std::u16string>{u"ParvelTestCommandLine"});

    // Beyond ASCII too: Cyrillic and Greek names fold.
    ASSERT_EQ(SetValue(first, u"Ключ", REG_DWORD, MakeBytes({1, 0, 0, 0})), ERROR_SUCCESS);
    // The accented letter has to fold as well, for the lower-case lookup below to find this value.
    ASSERT_EQ(SetValue(first, u"ΣΊΓΜΑ", REG_DWORD, MakeBytes({2, 0, 0, 0})), ERROR_SUCCESS);
    EXPECT_TRUE(GetValue(first, u"КЛЮЧ"));
    EXPECT_TRUE(GetValue(first, u"σίγμα"));
}

TEST_F(RegistryKeys, EnumerationIsSortedByNameWithoutCase) {
    OpenKey parent(HKEY_CURRENT_USER, u"Order");
    // Each name becomes both a subkey and a value, created out of order, so one expected list
    // serves both enumerations.
    for (const char16_t* name : {u"gamma", u"Alpha", u"delta", u"Beta"}) {
        OpenKey child(parent, name);
        ASSERT_EQ(SetValue(parent, name, REG_BINARY, {}), ERROR_SUCCESS);
    }
    const std::vector<std::u16string> sorted = {u"Alpha", u"Beta", u"delta", u"gamma"};
    EXPECT_EQ(SubKeyNames(parent), sorted);
    EXPECT_EQ(ValueNames(parent), sorted);

    char16_t name[8];
    DWORD length = 5;  // "Alpha" needs 6 with its terminator
    EXPECT_EQ(RegEnumKeyEx(parent, 0, name, &length), ERROR_MORE_DATA);
    // The length is left at 5, not raised to the size needed. The RegEnumValue call below relies
    // on that to be one character short as well.
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(RegEnumValue(parent, 0, name, &length, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    length = 8;
    // Four entries have the indexes 0 to 3, so 4 is the first one past the end. The length is set
    // back to 8 first, so that a short buffer cannot be the reason for the failure.
    EXPECT_EQ(RegEnumKeyEx(parent, 4, name, &length), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumValue(parent, 4, name, &length, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryKeys, QueryInfoCountsAndMeasures) {
    OpenKey key(HKEY_CURRENT_USER, u"Info");
    OpenKey shortChild(key, u"ab");
    OpenKey longChild(key, u"abcdef");
    // The longest name and the largest data belong to different values: "longer" has 6 characters
    // and 3 bytes, "x" has 1 character and 10 bytes. The two maxima must therefore be found
    // separately.
    ASSERT_EQ(SetValue(key, u"x", REG_BINARY, Bytes(10)), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(key, u"longer", REG_BINARY, Bytes(3)), ERROR_SUCCESS);
    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxSize = 0;
    ASSERT_EQ(RegQueryInfoKey(key, &subKeys, &maxSubKey, &values, &maxName, &maxSize), ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u);
    // Name lengths are counted in characters without the terminator: "abcdef" gives 6, not 7.
    EXPECT_EQ(maxSubKey, 6u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxName, 6u);
    EXPECT_EQ(maxSize, 10u);
    // Each result is optional, even all of them at once.
    EXPECT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
}

TEST_F(RegistryKeys, DeletingAKeyTakesEverythingBelowIt) {
    // This handle stays open across the deletion of its parent and is used again at the end of the
    // test.
    OpenKey child(HKEY_CURRENT_USER, u"Top\\Middle\\Bottom");
    ASSERT_EQ(SetValue(child, u"v", REG_DWORD, MakeBytes({1, 0, 0, 0})), ERROR_SUCCESS);

    // An empty path names the key itself when opening, but deleting refuses it, so a root cannot
    // be deleted this way.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Top\\Other"), ERROR_FILE_NOT_FOUND);
    // Middle still has the subkey Bottom. The delete takes the whole branch in one call, while Top
    // stays.
    ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"TOP\\middle"), ERROR_SUCCESS);

    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Top\\Middle", &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Top", &key), ERROR_SUCCESS);
    RegCloseKey(key);

    // The handle of a deleted key stays safe to use and reports the deletion, also once the path exists again.
    OpenKey recreated(HKEY_CURRENT_USER, u"Top\\Middle\\Bottom");
    DWORD size = 0;
    // The old handle belongs to the deleted key, not to its path, so it does not come to life
    // again when the same path is created anew.
    EXPECT_EQ(RegQueryValueEx(child, u"v", nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(SetValue(child, u"v", REG_DWORD, MakeBytes({2, 0, 0, 0})), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyEx(child, u"x", &key, nullptr), ERROR_KEY_DELETED);
    // The new key starts empty. Neither the value from before the deletion nor the write refused
    // above may show up in it.
    EXPECT_FALSE(GetValue(recreated, u"v"));
}

TEST_F(RegistryKeys, BadHandlesAreRefusedWithoutHarm) {
    HKEY closed = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Closed", &closed, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    // Three kinds of bad handle: one that was valid until it was closed, a null one, and a number
    // that no call returned.
    const HKEY bad[] = {closed, nullptr, reinterpret_cast<HKEY>(std::uintptr_t{0xDEADBEEF})};
    for (const HKEY key : bad) {
        HKEY result = nullptr;
        DWORD number = 0;
        char16_t name[8];
        // The data is a well-formed dword, so the handle is the only thing wrong with the call
        // that uses it.
        BYTE data[4] = {1, 0, 0, 0};
        EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegOpenKeyEx(key, u"", &result), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCreateKeyEx(key, u"x", &result, nullptr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteKey(key, u"x"), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegQueryValueEx(key, u"v", nullptr, nullptr, &number), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegSetValueEx(key, u"v", REG_DWORD, data, 4), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteValue(key, u"v"), ERROR_INVALID_HANDLE);
        // The buffer length is made valid again before enumerating, so that only the handle can
        // cause the refusal.
        number = 8;
        EXPECT_EQ(RegEnumKeyEx(key, 0, name, &number), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegEnumValue(key, 0, name, &number, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegQueryInfoKey(key, &number, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegFlushKey(key), ERROR_INVALID_HANDLE);
    }
    // The predefined roots cannot be closed away.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    // Closing a handle does not delete its key, so Closed is still listed.
    EXPECT_EQ(SubKeyNames(HKEY_CURRENT_USER), std::vector<std::u16string>{u"Closed"});
}

// The base class part is built first and destroyed last, so the temporary registry is in place
// before key_ opens its path and is still there when key_ goes.
class RegistryValues : public RegistryKeys {
protected:
    OpenKey key_{HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Values"};
};

TEST_F(RegistryValues, EveryTypeKeepsItsBytes) {
    // The store must not tidy what it is given: text without a terminator stays without one, empty
    // data stays empty, and an unknown type number is kept. The multi-string is UTF-16 with the
    // low byte first: a, null, b, null and a closing null.
    const TypedValue values[] = {
        {REG_SZ, TextBytes(u"Wert ✓")},
        {REG_SZ, TextBytes(u"no terminator", false)},
        {REG_EXPAND_SZ, TextBytes(u"%TEMP%\\x")},
        {REG_BINARY, MakeBytes({0x00, 0xFF, 0x10})},
        {REG_BINARY, {}},
        {REG_DWORD, MakeBytes({0x2A, 0, 0, 0})},
        {REG_MULTI_SZ, MakeBytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})},
        {11, MakeBytes({1, 2, 3, 4, 5, 6, 7, 8})},  // a type this store does not know
    };
    for (const TypedValue& value : values) {
        // All rows use the same name, so each write after the first also replaces a value of
        // another type or length, such as empty data over three bytes.
        ASSERT_EQ(SetValue(key_, u"v", value.type, value.data), ERROR_SUCCESS);
        EXPECT_EQ(GetValue(key_, u"v"), value);
    }
}

TEST_F(RegistryValues, NullAndEmptyNamesAreTheDefaultValue) {
    ASSERT_EQ(SetValue(key_, nullptr, REG_SZ, TextBytes(u"default")), ERROR_SUCCESS);
    EXPECT_EQ(GetValue(key_, u""), (TypedValue{REG_SZ, TextBytes(u"default")}));
    // The default value is enumerated like the others, under an empty name.
    EXPECT_EQ(ValueNames(key_), std::vector<std::u16string>{u""});
    EXPECT_EQ(RegDeleteValue(key_, u""), ERROR_SUCCESS);
    // Set through null and deleted through an empty name, it must be gone through null too.
    EXPECT_FALSE(GetValue(key_, nullptr));
}

TEST_F(RegistryValues, QueryReportsSizesAndShortBuffers) {
    const Bytes stored = MakeBytes({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(SetValue(key_, u"blob", REG_BINARY, stored), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueEx(key_, u"blob", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(RegQueryValueEx(key_, u"blob", nullptr, nullptr, nullptr), ERROR_SUCCESS);  // existence only

    // The nines are a marker: whatever a call writes into the buffer can be told from what was
    // there before.
    BYTE buffer[6] = {9, 9, 9, 9, 9, 9};
    // One byte less than the six stored. The call still reports the type and the size needed, so a
    // caller can enlarge its buffer and ask again.
    size = 5;
    type = 0;
    EXPECT_EQ(RegQueryValueEx(key_, u"blob", &type, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(type, REG_BINARY);
    // A short buffer gets nothing at all, not the first five bytes.
    EXPECT_EQ(Bytes(buffer, buffer + 6), Bytes(6, 9));

    size = 6;
    EXPECT_EQ(RegQueryValueEx(key_, u"blob", nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(Bytes(buffer, buffer + 6), stored);
    // A buffer without a size is refused, as the call could not know how much fits.
    EXPECT_EQ(RegQueryValueEx(key_, u"blob", nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(key_, u"missing", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    // Enumeration reads data the same way.
    char16_t name[8];
    DWORD length = 8;
    // The name "blob" fits into eight characters, so it is the two bytes of data space that fall
    // short.
    size = 2;
    EXPECT_EQ(RegEnumValue(key_, 0, name, &length, &type, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
}

TEST_F(RegistryValues, OverLongNamesAndValuesChangeNothing) {
    const Bytes old = MakeBytes({7});
    ASSERT_EQ(SetValue(key_, u"v", REG_BINARY, old), ERROR_SUCCESS);

    // 16383 characters is the longest value name accepted; one more is refused.
    const std::u16string longestName(16383, u'n');
    EXPECT_EQ(SetValue(key_, longestName.c_str(), REG_BINARY, old), ERROR_SUCCESS);
    const std::u16string tooLongName = longestName + u"n";
    EXPECT_EQ(SetValue(key_, tooLongName.c_str(), REG_BINARY, old), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetValue(key_, u"line\rbreak", REG_BINARY, old), ERROR_INVALID_PARAMETER);

    // Data may have up to 1024 * 1024 = 1048576 bytes. The next line tries one byte more on v,
    // which already holds a value, to show that a refused write does not damage the old data.
    EXPECT_EQ(SetValue(key_, u"big", REG_BINARY, Bytes(1024 * 1024, 1)), ERROR_SUCCESS);
    EXPECT_EQ(SetValue(key_, u"v", REG_BINARY, Bytes(1024 * 1024 + 1, 1)), ERROR_INVALID_PARAMETER);
    // Null data is refused when the size says that there are bytes to read.
    EXPECT_EQ(RegSetValueEx(key_, u"v", REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);

    EXPECT_EQ(GetValue(key_, u"v"), (TypedValue{REG_BINARY, old}));
    // Only the two writes at the limits added names; the refused long name and the one with a line
    // break are absent.
    EXPECT_EQ(ValueNames(key_), (std::vector<std::u16string>{u"big", longestName, u"v"}));
}

TEST_F(RegistryValues, DeleteValue) {
    ASSERT_EQ(SetValue(key_, u"gone", REG_DWORD, MakeBytes({1, 0, 0, 0})), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key_, u"GONE"), ERROR_SUCCESS);
    EXPECT_FALSE(GetValue(key_, u"gone"));
    // Deleting a second time is reported as an error, not passed over as already done.
    EXPECT_EQ(RegDeleteValue(key_, u"gone"), ERROR_FILE_NOT_FOUND);
}

}  // namespace
