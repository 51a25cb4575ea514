// Fuzzes the news ticker's reading of what the ticker libraries hand it: the first byte chooses the sibling
// library's 2,052-byte entry, the outside library's 2,044-byte entry (shorter inputs padded with zeros, longer
// ones cut) or the markup removal over the rest taken as 16-bit units. Besides staying free of faults: every
// text ends within its field, the entry id is the record's last word, and removing markup leaves no "<" and
// never lengthens the text.

#include "EntryRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace Orvo::Services::RSSReader;

void Check(bool condition) {
    if (!condition) std::abort();
}

template <std::size_t N>
std::array<std::uint8_t, N> Padded(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, N> buffer{};
    std::memcpy(buffer.data(), data, std::min(size, N));
    return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t choice = data[0] % 3;
    ++data;
    --size;
    if (choice == 0) {
        const DroskEntry entry = DecodeDroskEntry(Padded<kDroskEntrySize>(data, size));
        Check(entry.imagePath.length() <= 255 && entry.title.length() <= 255);
        Check(entry.summary.length() <= 1024 && entry.launchText.length() <= 255);
    } else if (choice == 1) {
        const MorvekEntryBuffer buffer = Padded<kMorvekEntrySize>(data, size);
        const MorvekEntry entry = DecodeMorvekEntry(buffer);
        for (const Bstrlib::BString* text : {&entry.title, &entry.description, &entry.otherInfo, &entry.imagePath}) {
            Check(text->length() <= 255);
        }
        std::uint32_t id = 0;
        std::memcpy(&id, buffer.data() + 2040, 4);
        Check(entry.id == id);
    } else {
        std::u16string units(size / 2, u'\0');
        std::memcpy(units.data(), data, units.size() * 2);
        const Bstrlib::BString text(units.data(), static_cast<std::int32_t>(units.size()));
        const Bstrlib::BString kept = RemoveMarkup(text);
        Check(kept.length() <= text.length());
        Check(std::u16string_view(kept.data(), static_cast<std::size_t>(kept.length())).find(u'<') ==
              std::u16string_view::npos);
    }
    return 0;
}
