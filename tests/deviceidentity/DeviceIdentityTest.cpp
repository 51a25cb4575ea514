/*
 * Checks how DeviceIdentity gathers the MEID and NAI from the registry and the MSISDN from
 * telephony, and that it reads none of them unless the radio library yields a handle. The
 * simulations are shared by the whole process, so the fixture sets them up before each test and
 * restores them after it. A test arranges a failure or a size there, builds an identity or calls
 * GetCellularNumber directly, then compares the results with the debug output, the recorded calls
 * and the counts of what is still open.
 */
#include "DeviceIdentity.h"

#include "kit/DebugOutputCapture.h"
#include "kit/TempRegistry.h"

#include "platform/Registry.h"
#include "platform/Telephony.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;
using Parvel::Services::CalvexBootstrap::DeviceIdentity;

// A failed ASSERT_EQ returns from this helper alone, so the calling test goes on; the macro also
// needs a function that returns void.
void SetPhoneInfo(const char16_t* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\PhoneInfo", &key, nullptr), ERROR_SUCCESS);
    // The size is in bytes and includes the terminator: 14 characters give (14 + 1) * 2 = 30.
    ASSERT_EQ(RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * 2)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Reports success but hands out a null handle, so a caller that checked the HRESULT alone would
// take the radio for open.
HRESULT NoHandle(DWORD, RadioResultCallback, RadioNotifyCallback, DWORD, std::uintptr_t, radio_library::HRIL* radio) {
    *radio = nullptr;
    return S_OK;
}

class DeviceIdentityTest : public ::testing::Test {
protected:
    // The members below are constructed before this body runs, so these writes already go to the
    // temporary registry.
    DeviceIdentityTest() {
        radio_library::Install();
        telephony_simulation::Reset();
        telephony_simulation::SetLines({{u"Cellular Line", u"+15551234567"}});
        SetPhoneInfo(u"MEID", u"A0000012345678");
        SetPhoneInfo(u"NAI_Slot1", u"user@operator.example");
    }
    ~DeviceIdentityTest() override {
        // Some tests replace ril.dll or make its loading fail; installing it again keeps that from
        // the tests that follow.
        radio_library::Install();
        telephony_simulation::Reset();
    }

    testkit::TempRegistry registry_;
    testkit::DebugOutputCapture debug_;
};

TEST_F(DeviceIdentityTest, ReadsAllThreeAndWritesThemMasked) {
    {
        DeviceIdentity identity;
        EXPECT_EQ(identity.MEID(), u"A0000012345678");
        EXPECT_EQ(identity.MSISDN(), u"+15551234567");
        EXPECT_EQ(identity.NAI(), u"user@operator.example");
        EXPECT_EQ(radio_simulation::OpenCount(), 1);
    }
    EXPECT_EQ(radio_simulation::OpenCount(), 0);
    // Masking keeps the length and the last four characters: the 14 characters of the MEID become
    // ten stars and 5678.
    EXPECT_EQ(debug_.text(), u"RIL_Initialize succeeded\n"
                             u"MEID : **********5678 \n"
                             u"MSISDN : ********4567 \n"
                             u"NAI : *****************mple \n");
}

TEST_F(DeviceIdentityTest, NothingIsReadWithoutTheRadioLayer) {
    struct Case {
        const char* name;
        void (*arrange)();
        // Decides the expected debug output: a missing library or entry ends the attempt silently,
        // while a call that fails or gives no handle is reported.
        bool initializeCalled;
    };
    const Case cases[] = {
        {"no ril.dll", [] { library_simulation::FailLoads(u"ril.dll", ERROR_MOD_NOT_FOUND); }, false},
        {"an entry missing",
         [] {
             library_simulation::BuiltInModule module;
             module.entries = {{"RIL_Initialize", reinterpret_cast<FARPROC>(&NoHandle)}};
             library_simulation::RegisterBuiltInModule(u"ril.dll", module);
         },
         false},
        {"an error", [] { radio_simulation::FailOpen(static_cast<HRESULT>(0x80004005u)); }, true},
        {"no handle",
         [] {
             // The full library must be in place while keep() looks up its entries, because
             // registering the module below replaces it. With all four entries present, the null
             // handle is the one thing left to fail.
             radio_library::Install();
             library_simulation::BuiltInModule module;
             const auto keep = [](const char* name) { return GetProcAddress(LoadLibrary(u"ril.dll"), name); };
             module.entries = {{"RIL_Initialize", reinterpret_cast<FARPROC>(&NoHandle)},
                               {"RIL_Deinitialize", keep("RIL_Deinitialize")},
                               {"RIL_GetUserIdentity", keep("RIL_GetUserIdentity")},
                               {"RIL_DevSpecific", keep("RIL_DevSpecific")}};
             library_simulation::RegisterBuiltInModule(u"ril.dll", module);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        radio_library::Install();
        debug_.clear();
        c.arrange();
        // The call log runs on across the cases, so the size before and after is compared: without
        // the radio, telephony must not be asked either, though the number does not come from the
        // radio library.
        const auto callsBefore = telephony_simulation::Calls().size();
        {
            DeviceIdentity identity;
            EXPECT_EQ(identity.MEID(), u"");
            EXPECT_EQ(identity.MSISDN(), u"");
            EXPECT_EQ(identity.NAI(), u"");
        }
        EXPECT_EQ(telephony_simulation::Calls().size(), callsBefore);
        EXPECT_EQ(debug_.text(), c.initializeCalled ? u"RIL_Initialize failed\n" : u"");
        EXPECT_EQ(radio_simulation::OpenCount(), 0);
    }
}

TEST_F(DeviceIdentityTest, AValueMustFitItsBufferWithItsTerminator) {
    // 31 characters and the terminator just fit; 32 do not, and the value then counts as missing
    // instead of being cut. The same holds for 96 characters of NAI, and neither failure keeps the
    // MSISDN from being read.
    SetPhoneInfo(u"MEID", std::u16string(31, u'7'));
    {
        DeviceIdentity identity;
        EXPECT_EQ(identity.MEID(), std::u16string(31, u'7'));
    }
    SetPhoneInfo(u"MEID", std::u16string(32, u'7'));
    SetPhoneInfo(u"NAI_Slot1", std::u16string(96, u'n'));
    DeviceIdentity identity;
    EXPECT_EQ(identity.MEID(), u"");
    EXPECT_EQ(identity.NAI(), u"");
    EXPECT_EQ(identity.MSISDN(), u"+15551234567");
}

TEST_F(DeviceIdentityTest, WithoutThePhoneInfoKeyBothValuesAreMissing) {
    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\PhoneInfo"), ERROR_SUCCESS);
    DeviceIdentity identity;
    EXPECT_EQ(identity.MEID(), u"");
    EXPECT_EQ(identity.NAI(), u"");
    EXPECT_EQ(debug_.text(), u"RIL_Initialize succeeded\nCannot MEID\nMSISDN : ********4567 \nCannot NAI\n");
}

// A first request offers 512 bytes. The 400-character name alone takes 800 bytes and the
// 302-character number 604, so both force a larger buffer. A number too long for the result is cut
// to 255 characters, unlike an oversized MEID or NAI.
TEST_F(DeviceIdentityTest, FindsTheCellularLineByNameAndGrowsTheCapabilitiesBuffer) {
    const std::u16string longName(400, u'x');
    const std::u16string longNumber = u"+1" + std::u16string(300, u'5');
    struct Case {
        const char* name;
        std::vector<telephony_simulation::Line> lines;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {"cellular line second", {{u"Data Line", u"+100"}, {u"Cellular Line", u"+200"}}, u"+200"},
        {"large device capabilities first", {{longName, u"+100"}, {u"Cellular Line", u"+300"}}, u"+300"},
        {"large address capabilities", {{u"Cellular Line", longNumber}}, longNumber.substr(0, 255)},
        {"no cellular line", {{u"Data Line", u"+100"}}, u""},
        {"no address", {{u"Cellular Line", u""}}, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        telephony_simulation::Reset();
        telephony_simulation::SetLines(c.lines);
        DeviceIdentity identity;
        EXPECT_EQ(identity.MSISDN(), c.expected);
        // The identity still exists here, so telephony has to be closed once the number is read,
        // not when the identity is destroyed.
        EXPECT_EQ(telephony_simulation::OpenApplications(), 0);
    }
}

// Telephony asks for the structure's fixed part and the text with its terminator.
std::size_t UnitsNeeding(std::size_t fixedBytes, std::size_t totalBytes) { return (totalBytes - fixedBytes) / 2 - 1; }

std::vector<std::u16string> CallsStartingWith(const std::u16string& prefix) {
    std::vector<std::u16string> found;
    for (const auto& call : telephony_simulation::Calls()) {
        if (call.rfind(prefix, 0) == 0) {
            found.push_back(call);
        }
    }
    return found;
}

TEST_F(DeviceIdentityTest, CapabilitiesGrowToAtMost64KiB) {
    constexpr std::size_t kLimit = 64 * 1024;
    // With its terminator this number brings the structure to exactly 65536 bytes; overName has
    // one unit more than fits, which makes 65538.
    const std::u16string fillingNumber(UnitsNeeding(sizeof(LINEADDRESSCAPS), kLimit), u'5');
    const std::u16string overName(UnitsNeeding(sizeof(LINEDEVCAPS), kLimit) + 1, u'x');
    struct Case {
        const char* name;
        std::vector<telephony_simulation::Line> lines;
        HRESULT result;
        std::u16string number;
        std::vector<std::u16string> deviceCaps;
        std::vector<std::u16string> addressCaps;
    };
    // The expected calls give the line's index and the buffer size offered. A need within the
    // limit leads to a second call with the exact size; one beyond it leads to none. Address
    // capabilities over the limit fail the whole search with E_OUTOFMEMORY, whereas a line whose
    // device capabilities are over is passed by and the next one is tried.
    const std::vector<Case> cases = {
        {"address caps of exactly 64 KiB",
         {{u"Cellular Line", fillingNumber}},
         S_OK,
         fillingNumber.substr(0, DeviceIdentity::kMsisdnCharacters - 1),
         {u"device caps 0 512"},
         {u"address caps 0 512", u"address caps 0 65536"}},
        {"address caps 2 bytes over",
         {{u"Cellular Line", fillingNumber + u"5"}},
         static_cast<HRESULT>(0x8007000Eu),
         u"",
         {u"device caps 0 512"},
         {u"address caps 0 512"}},
        {"device caps over, the cellular line next",
         {{overName, u"+100"}, {u"Cellular Line", u"+300"}},
         S_OK,
         u"+300",
         {u"device caps 0 512", u"device caps 1 512"},
         {u"address caps 1 512"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        telephony_simulation::Reset();
        telephony_simulation::SetLines(c.lines);
        char16_t buffer[DeviceIdentity::kMsisdnCharacters] = {};
        EXPECT_EQ(DeviceIdentity::GetCellularNumber(buffer), c.result);
        EXPECT_EQ(std::u16string(buffer), c.number);
        EXPECT_EQ(CallsStartingWith(u"device caps"), c.deviceCaps);
        EXPECT_EQ(CallsStartingWith(u"address caps"), c.addressCaps);
        EXPECT_EQ(telephony_simulation::OpenApplications(), 0);
    }
}

TEST_F(DeviceIdentityTest, TelephonyFailuresLeaveTheNumberEmpty) {
    using telephony_simulation::Call;
    // The first failure comes before a telephony session is open, the second while one is, so the
    // count below also proves that the error path closes it. Both must surface as E_FAIL.
    for (const auto call : {Call::Initialize, Call::AddressCaps}) {
        telephony_simulation::Reset();
        telephony_simulation::SetLines({{u"Cellular Line", u"+15551234567"}});
        telephony_simulation::FailEntry(call, LINEERR_OPERATIONFAILED);
        char16_t buffer[DeviceIdentity::kMsisdnCharacters] = {u'?'};
        EXPECT_EQ(DeviceIdentity::GetCellularNumber(buffer), static_cast<HRESULT>(0x80004005u));
        EXPECT_EQ(telephony_simulation::OpenApplications(), 0);
    }
}

}  // namespace
