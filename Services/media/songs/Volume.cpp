/*
 * Wraps the EDB calls for one volume file: mounting it, creating tables in it and unmounting it.
 * The calls share guid_ and mounted_, so createDatabase() gives 0 until mount() has succeeded.
 * Failures are traced and reported through the return value; nothing here throws on purpose.
 */
#include "songs/Volume.h"

#include "songs/MvdbTrace.h"

#include <algorithm>
#include <memory>
#include <new>

namespace Parvel::Services::Media {

using namespace platform;

namespace {
constexpr DWORD kVolumeBufferSize = 256 * 1024;
constexpr std::uint32_t kMaxFields = 32;
constexpr DWORD kInfoValidity = CEDB_VALIDNAME | CEDB_VALIDTYPE | CEDB_VALIDSORTSPEC | CEDB_VALIDDBFLAGS;
}  // namespace

std::u16string Volume::path() {
    return Format(u"%s%s", u"\\Application Data\\Orvo\\Melvane_Eng\\", u"Melvane_Eng.vol");
}

bool Volume::mount() {
    const std::u16string file = path();
    // guid_ has room for one mount. Mounting over it would lose the old id, and that mount could
    // no longer be released.
    if (mounted_) unmount();
    CEVOLUMEOPTIONS options;
    options.cbBufferSize = kVolumeBufferSize;
    options.dwFlags = 1;
    if (!CeMountDBVolEx(&guid_, file.c_str(), &options, OPEN_EXISTING)) {
        MvdbTrace(u"CeMountDBVolEx Failed:%u", GetLastError());
        MvdbTrace(u"Failed to mount %s !", file);
        return false;
    }
    mounted_ = true;
    return true;
}

void Volume::unmount() {
    if (!mounted_) return;
    MvdbTrace(u"Volume::unmount()");
    CeUnmountDBVol(&guid_);
    // Cleared so that guid() does not go on handing out the id of a volume that is gone.
    guid_ = CEGUID{};
    mounted_ = false;
}

CEOID Volume::createDatabase(const char16_t* name, std::uint32_t fieldCount, const CEPROPID* properties,
                             std::uint32_t sortOrderCount, const SORTORDERSPECEX* sortOrders) {
    if (!mounted_) {
        MvdbTrace(u"Volume::createDatabase(): unmounted");
        return 0;
    }
    // 32 fields still pass, 33 are refused.
    if (fieldCount > kMaxFields) {
        MvdbTrace(u"Volume::createDatabase(): Too many fields ! %u/%u", fieldCount, kMaxFields);
        return 0;
    }
    std::vector<CEPROPSPEC> specs(fieldCount);
    for (std::uint32_t i = 0; i < fieldCount; ++i) specs[i].propid = properties[i];

    const std::unique_ptr<CEDBASEINFOEX> info(new (std::nothrow) CEDBASEINFOEX());
    if (!info) {
        MvdbTrace(u"Volume::createDatabase(): Failed to allocate memory !");
        return 0;
    }
    info->dwFlags = kInfoValidity;
    std::u16string_view text(name);
    // A name of CEDB_MAXDBASENAMELEN characters or more is cut without a trace line: the
    // terminator written below takes the last place, so one character less survives.
    text = text.substr(0, CEDB_MAXDBASENAMELEN);
    std::copy(text.begin(), text.end(), info->szDbaseName);
    info->szDbaseName[CEDB_MAXDBASENAMELEN - 1] = u'\0';
    // Sort orders beyond CEDB_MAXSORTORDER are dropped silently, which keeps the copy inside
    // rgSortSpecs.
    info->wNumSortOrder = static_cast<WORD>(std::min<std::size_t>(sortOrderCount, CEDB_MAXSORTORDER));
    std::copy(sortOrders, sortOrders + info->wNumSortOrder, info->rgSortSpecs);

    if (!mounted_) {
        MvdbTrace(u"Volume::createDatabase(): unmounted");
        return 0;
    }
    const CEOID oid = CeCreateDatabaseWithProps(&guid_, info.get(), fieldCount, specs.data());
    if (oid == 0) MvdbTrace(u"Volume::createDatabase() : CeCreateDatabaseWithProps Failed : %u", GetLastError());
    return oid;
}

}  // namespace Parvel::Services::Media
