// Fuzzes string tables and reference expansion: the input is an XLIFF file (UTF-16 behind a byte-order mark)
// read into a locale's table, and the same bytes, read as UTF-16 text, are expanded with ProcessString
// against that table. Expansion must end within its bounds whatever the table holds.

#include "FuzzDevice.h"

#include "ondrel/Language.h"
#include "ondrel/Locale.h"

#include <boost/shared_ptr.hpp>

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzDevice device;
    device.Write("input.xml", data, size);
    const boost::shared_ptr<ondrel::Language> table = ondrel::Language::Create(u"\\input.xml");

    ondrel::Locale locale;
    if (table) {
        locale.Link(table);
    }
    std::vector<char16_t> units(size / 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    const Bstrlib::BString text(units.data(), static_cast<std::int32_t>(units.size()));
    const Bstrlib::BString expanded = locale.ProcessString(text);
    if (expanded.length() > text.length() + ondrel::Locale::kMaxExpansionGrowth) {
        std::abort();
    }
    return 0;
}
