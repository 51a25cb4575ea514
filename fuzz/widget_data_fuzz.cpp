// Fuzzes the widget service's "WIDGETDATA" parser over areas of any length: it never reads past the area (the
// bytes are copied to a buffer of exactly their size), never yields more records than fit, and every text it
// returns lies within the area.

#include "WidgetData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Parvel::Services::Lunet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto area = std::make_unique<std::uint8_t[]>(size);
    if (size > 0) std::memcpy(area.get(), data, size);
    const std::vector<WidgetsClass> records = ParseWidgetData(area.get(), size);
    if (records.size() > kMaxWidgetRecords) std::abort();
    std::size_t units = 0;
    for (const WidgetsClass& record : records) {
        for (const std::u16string& text : record.m_texts) units += text.size();
    }
    if (units * 2 > size) std::abort();
    return 0;
}
