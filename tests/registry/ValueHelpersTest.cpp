/*
 * Exercises the helpers that read or write a DWORD or a string in one call, given a root or open
 * key, an optional sub-key and a value name. Several tests store raw bytes with SetValue,
 * including types and lengths a helper must refuse, or read them back with GetValue, so that a
 * helper is checked against what is really stored. Outputs are filled with a marker before reads
 * that should fail, to show that a failure leaves them alone.
 */
#include "RegistryTestSupport.h"
#include "kit/TempRegistry.h"

#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using namespace registrytest;

namespace {

class ValueHelpers : public ::testing::Test {
protected:
    testkit::TempRegistry registry_;
};

TEST_F(ValueHelpers, DwordsRoundTripWithAndWithoutSubKey) {
    EXPECT_EQ(RegistrySetDWORD(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Quinset\\CustomizedKey", u"Enabled", 1), S_OK);
    DWORD value = 0;
    // Reads with a leading backslash and a lower-case name what was written without either.
    EXPECT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"\\Software\\Orvo\\Quinset\\CustomizedKey", u"enabled", &value), S_OK);
    EXPECT_EQ(value, 1u);

    // On an open key, with no sub-key.
    OpenKey key(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Quinset\\CustomizedKey");
    // A null sub-key addresses the open key itself. The largest DWORD shows that all 32 bits
    // survive.
    EXPECT_EQ(RegistrySetDWORD(key, nullptr, u"WheelMsgFilter", 0xFFFFFFFF), S_OK);
    EXPECT_EQ(RegistryGetDWORD(key, nullptr, u"WheelMsgFilter", &value), S_OK);
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_EQ(GetValue(key, u"WheelMsgFilter"), (TypedValue{REG_DWORD, MakeBytes({0xFF, 0xFF, 0xFF, 0xFF})}));
}

TEST_F(ValueHelpers, StringsAreWrittenWithTheirTerminator) {
    EXPECT_EQ(RegistrySetString(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"Theme", u"Nacht ✓"), S_OK);
    OpenKey key(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel");
    EXPECT_EQ(GetValue(key, u"Theme"), (TypedValue{REG_SZ, TextBytes(u"Nacht ✓")}));
    char16_t buffer[16];
    EXPECT_EQ(RegistryGetString(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"Theme", buffer, 16), S_OK);
    EXPECT_EQ(std::u16string(buffer), u"Nacht ✓");
}

TEST_F(ValueHelpers, StringReadsFitTheCapacityWithTheTerminator) {
    OpenKey key(HKEY_CURRENT_USER, u"Texts");
    // 4095 characters and the terminator fill a capacity of 4096 exactly. The next value needs
    // 4097 and must be refused whole, not cut short.
    SetValue(key, u"fits", REG_SZ, TextBytes(std::u16string(4095, u'x')));
    SetValue(key, u"too long", REG_SZ, TextBytes(std::u16string(4096, u'x')));
    SetValue(key, u"unterminated", REG_SZ, TextBytes(u"abc", false));
    SetValue(key, u"inner zero", REG_SZ, MakeBytes({'a', 0, 0, 0, 'b', 0, 0, 0}));

    std::u16string buffer(4096, u'?');
    EXPECT_EQ(RegistryGetString(key, nullptr, u"fits", buffer.data(), 4096), S_OK);
    EXPECT_EQ(std::u16string(buffer.c_str()), std::u16string(4095, u'x'));

    // Refilled because the successful read above overwrote the markers.
    buffer.assign(4096, u'?');
    EXPECT_EQ(RegistryGetString(key, nullptr, u"too long", buffer.data(), 4096), HRESULT_FROM_WIN32(ERROR_MORE_DATA));
    EXPECT_EQ(buffer, std::u16string(4096, u'?'));

    char16_t small[4] = {u'?', u'?', u'?', u'?'};
    // Three characters are stored without a terminator. The helper has to add it, which just fits
    // a capacity of 4.
    EXPECT_EQ(RegistryGetString(key, nullptr, u"unterminated", small, 4), S_OK);
    EXPECT_EQ(std::u16string(small), u"abc");
    // The stored units are a, 0, b, 0, which also fill the 4 places. Read as a C string, the text
    // ends at the first zero.
    EXPECT_EQ(RegistryGetString(key, nullptr, u"inner zero", small, 4), S_OK);
    EXPECT_EQ(std::u16string(small), u"a");
}

TEST_F(ValueHelpers, FailuresLeaveTheOutputAlone) {
    OpenKey key(HKEY_CURRENT_USER, u"Mixed");
    SetValue(key, u"text", REG_SZ, TextBytes(u"12"));
    SetValue(key, u"short", REG_DWORD, MakeBytes({1, 2}));
    SetValue(key, u"number", REG_DWORD, MakeBytes({1, 0, 0, 0}));

    // Each case is read with both helpers; dword and string are the results expected from each.
    // "short" has the right type but 2 bytes instead of 4, so neither can read it.
    struct Case {
        const char16_t* subKey;
        const char16_t* name;
        HRESULT dword;
        HRESULT string;
    };
    const Case cases[] = {
        {u"Mixed", u"missing", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {u"Missing", u"text", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {u"Mixed", u"text", E_INVALIDARG, S_OK},
        {u"Mixed", u"short", E_INVALIDARG, E_INVALIDARG},
        {u"Mixed", u"number", S_OK, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // 99 occurs in none of the stored values, so finding it afterwards proves that nothing was
        // written.
        DWORD value = 99;
        EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, c.subKey, c.name, &value), c.dword);
        if (c.dword != S_OK) {
            EXPECT_EQ(value, 99u);
        }
        char16_t text[8] = {u'?', 0};
        EXPECT_EQ(RegistryGetString(HKEY_CURRENT_USER, c.subKey, c.name, text, 8), c.string);
        if (c.string != S_OK) {
            EXPECT_EQ(std::u16string(text), u"?");
        }
    }
    DWORD value = 0;
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"Mixed", u"number", nullptr), E_INVALIDARG);
    EXPECT_EQ(RegistryGetString(HKEY_CURRENT_USER, u"Mixed", u"text", nullptr, 8), E_INVALIDARG);
    EXPECT_EQ(RegistrySetString(HKEY_CURRENT_USER, u"Mixed", u"text", nullptr), E_INVALIDARG);
    EXPECT_EQ(RegistryGetDWORD(nullptr, u"Mixed", u"number", &value), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
    // The doubled backslash leaves an empty key name in the path, which a write refuses too.
    EXPECT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, u"bad\\\\path", u"v", 1), HRESULT_FROM_WIN32(ERROR_BADKEY));
}

}  // namespace
