/*
 * Finds rows of a fixed table that pairs language codes with numeric LCIDs, by index or by LCID.
 * Both lookups return a reference into static storage and fall back to the first row, en-us, so
 * callers need no null check.
 */
#include "ondrel/LocaleID.h"

#include "ondrel/Debug.h"

#include <iterator>

namespace ondrel {

namespace {

// The codes name the language files on the device, so they stay as those files are named.
constexpr LocaleID kLocaleIDs[] = {
    {nullptr, u"en-us", 1033}, {nullptr, u"zh-tw", 1028}, {nullptr, u"ca-es", 1027},
    {nullptr, u"cs-cz", 1029}, {nullptr, u"da-dk", 1030}, {nullptr, u"de-de", 1031},
    {nullptr, u"el-gr", 1032}, {nullptr, u"es-es_tradnl", 1034}, {nullptr, u"fi-fl", 1035},
    {nullptr, u"fr-fr", 1036}, {nullptr, u"hu-hu", 1038}, {nullptr, u"it-it", 1040},
    {nullptr, u"ja-jp", 1041}, {nullptr, u"ko-kr", 1042}, {nullptr, u"nl-nl", 1043},
    {nullptr, u"nb-no", 1044}, {nullptr, u"pl-pl", 1045}, {nullptr, u"pt-br", 1046},
    {nullptr, u"ro-ro", 1048}, {nullptr, u"ru-ru", 1049}, {nullptr, u"sk-sk", 1051},
    {nullptr, u"sv-se", 1053}, {nullptr, u"tr-tr", 1055}, {nullptr, u"zh-cn", 2052},
    {nullptr, u"en-gb", 2057}, {nullptr, u"pt-pt", 2070}, {nullptr, u"es-es", 3082},
    {nullptr, u"ar-sa", 1025}, {nullptr, u"ar-sa", 1025}, {nullptr, u"he-he", 1037},
};

// Taken from the array, so the count and the range check follow when rows are added.
constexpr int kCount = static_cast<int>(std::size(kLocaleIDs));

}  // namespace

int LocaleID::GetLocaleIDCount() { return kCount; }

const LocaleID& LocaleID::GetLocaleIDByIndex(int index) {
    if (!ONDREL_ASSERT(index >= 0 && index < kCount, u"localeid", __LINE__)) {
        return kLocaleIDs[0];
    }
    return kLocaleIDs[index];
}

// Searches from the top: 1031 gives de-de. An unlisted value gives en-us, which the caller can
// tell from a real match only by comparing the row's LCID.
const LocaleID& LocaleID::GetLocaleIDByLCID(std::int32_t lcid) {
    for (const LocaleID& row : kLocaleIDs) {
        if (row.LCID == lcid) {
            return row;
        }
    }
    return kLocaleIDs[0];
}

}  // namespace ondrel
