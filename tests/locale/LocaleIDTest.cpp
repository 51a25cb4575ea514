// The table of locale identifiers and the look-up by LCID, which matches exact identifiers only.

#include "ondrel/LocaleID.h"
#include "kit/TraceCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ondrel::LocaleID;

// Pins the table by row index, then checks the look-up by LCID against it, and last the guard on
// indexes outside it. Two tests compare row addresses, so both look-ups must return references
// into the one table, where row 0 doubles as the fallback. Code gives a row's code as a string, so
// codes compare by their characters.
std::u16string Code(const LocaleID& row) { return row.code; }

TEST(LocaleIDTest, TheTableHoldsThirtyRowsAsTheFilesAreNamed) {
    ASSERT_EQ(LocaleID::GetLocaleIDCount(), 30);
    const struct {
        int index;
        const char16_t* code;
        int lcid;
    } cases[] = {
        {0, u"en-us", 1033},  {1, u"zh-tw", 1028}, {7, u"es-es_tradnl", 1034}, {8, u"fi-fl", 1035},
        {19, u"ru-ru", 1049}, {23, u"zh-cn", 2052}, {26, u"es-es", 3082},      {27, u"ar-sa", 1025},
        {28, u"ar-sa", 1025}, {29, u"he-he", 1037},
    };
    for (const auto& c : cases) {
        const LocaleID& row = LocaleID::GetLocaleIDByIndex(c.index);
        EXPECT_EQ(Code(row), c.code) << c.index;
        EXPECT_EQ(row.LCID, c.lcid) << c.index;
    }
    // The name pointer is null in the rows the sample above leaves out too, so code reading it
    // must allow for null.
    for (int index = 0; index < LocaleID::GetLocaleIDCount(); ++index) {
        EXPECT_EQ(LocaleID::GetLocaleIDByIndex(index).name, nullptr) << index;
    }
}

TEST(LocaleIDTest, LookUpByLcidHasNoFallbackByPrimaryLanguage) {
    const struct {
        std::int32_t lcid;
        const char16_t* code;
    } cases[] = {
        {1031, u"de-de"}, {2057, u"en-gb"}, {1037, u"he-he"},
        {0x0C07, u"en-us"},  // German (Austria): its primary language is not looked for
        {0x0407 & 0x3FF, u"en-us"}, {0, u"en-us"}, {-1, u"en-us"}, {0x7FFFFFFF, u"en-us"},
    };
    // 0x0407 & 0x3FF keeps the low ten bits of 1031, which is 7: a bare primary language matches
    // no row, although de-de is in the table.
    for (const auto& c : cases) {
        EXPECT_EQ(Code(LocaleID::GetLocaleIDByLCID(c.lcid)), c.code) << c.lcid;
    }
    // The first of the two Arabic rows.
    EXPECT_EQ(&LocaleID::GetLocaleIDByLCID(1025), &LocaleID::GetLocaleIDByIndex(27));
    EXPECT_EQ(&LocaleID::GetLocaleIDByLCID(0x0C07), &LocaleID::GetLocaleIDByIndex(0));
}

TEST(LocaleIDTest, AnIndexOutsideTheTableIsReportedAndGivesTheFirstRow) {
    for (const int index : {-1, 30, 1 << 30}) {
        // A fresh capture per index makes the single expected line belong to that index; the valid
        // look-up of row 0 must add none.
        TraceCapture trace;
        EXPECT_EQ(&LocaleID::GetLocaleIDByIndex(index), &LocaleID::GetLocaleIDByIndex(0)) << index;
        ASSERT_EQ(trace.Lines().size(), 1u) << index;
        EXPECT_NE(trace.Lines()[0].find("ASSERT FAIL!"), std::string::npos);
    }
}

}  // namespace
