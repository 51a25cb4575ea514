#include "songs/RecordStruct.h"

#include "songs/MvdbTrace.h"

#include <array>

namespace Parvel::Services::Media {

using namespace platform;

namespace {

const char16_t kEmptyText[] = u"";

bool IsPresentText(const CEPROPVAL& value) {
    return TypeOfProperty(value.propid) == CEVT_LPWSTR && !(value.wFlags & CEDB_PROPNOTFOUND) && value.val.lpwstr;
}

// The bytes of a text's slot: its units and terminator, rounded up to 4 bytes.
std::size_t TextSlotSize(std::size_t units) { return (units * 2 + 5) & ~std::size_t{3}; }

// A slot holding a copy of a text of that many units and its terminator; a text larger than a segment gets a
// block of its own. Null when it cannot be had.
void* TextSlot(SegmentedBuffer& segments, const char16_t* text, std::size_t units) {
    const std::size_t size = TextSlotSize(units);
    const std::size_t bytes = (units + 1) * 2;
    if (size > segments.segmentSize()) return segments.appendLarge(text, bytes);
    void* slot = segments.appendData(nullptr, static_cast<std::uint32_t>(size));
    if (slot) std::memcpy(slot, text, bytes);
    return slot;
}

// Records of up to this many fields (every table has fewer) may be laid out in one reservation.
constexpr std::size_t kPackedFields = 32;

}  // namespace

void* Table::EDBPropertyValuesToRecordStruct(const CEPROPVAL* values, std::size_t count, std::uint32_t recordSize,
                                             SegmentedBuffer& segments) {
    // A reservation that fails takes back everything reserved since the start, so no partial record remains.
    const SegmentedBuffer::Position start = segments.position();
    const auto fail = [&]() -> void* {
        segments.restore(start);
        MvdbTrace(u"Table::TableEDBPropertyValuesToRecordStruct(): Failed to allocate memory !");
        return nullptr;
    };
    // Each text's length is found once. When the record and the slots of all its texts fit in a segment they are
    // one reservation, laid out as one reservation after another would lay them out in a segment with room:
    // the record, then each text's slot in field order.
    std::array<std::size_t, kPackedFields> units{};
    bool packed = count <= kPackedFields;
    std::size_t packedSize = recordSize;
    for (std::size_t i = 0; packed && i < count; ++i) {
        if (!IsPresentText(values[i])) continue;
        units[i] = std::char_traits<char16_t>::length(values[i].val.lpwstr);
        packedSize += TextSlotSize(units[i]);
        packed = packedSize <= segments.segmentSize();
    }
    auto* record = static_cast<unsigned char*>(
        segments.appendData(nullptr, packed ? static_cast<std::uint32_t>(packedSize) : recordSize));
    if (!record) return fail();
    std::memset(record, 0, recordSize);
    unsigned char* nextSlot = record + recordSize;
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const CEPROPVAL& value = values[i];
        switch (TypeOfProperty(value.propid)) {
        case CEVT_I4:
            if (offset + 4 > recordSize) break;
            std::memcpy(record + offset, &value.val.iVal, 4);
            offset += 4;
            break;
        case CEVT_LPWSTR: {
            if (offset + sizeof(void*) > recordSize) break;
            const void* text = kEmptyText;
            if (IsPresentText(value)) {
                if (packed) {
                    std::memcpy(nextSlot, value.val.lpwstr, (units[i] + 1) * sizeof(char16_t));
                    text = nextSlot;
                    nextSlot += TextSlotSize(units[i]);
                } else {
                    text = TextSlot(segments, value.val.lpwstr, std::char_traits<char16_t>::length(value.val.lpwstr));
                    if (!text) return fail();
                }
            }
            std::memcpy(record + offset, &text, sizeof text);
            offset += sizeof(void*);
            break;
        }
        default:
            MvdbTrace(u"Table::EDBPropertyValuesToRecordStruct(): Unprocessed value type : %d !",
                      static_cast<int>(TypeOfProperty(value.propid)));
            break;
        }
    }
    return record;
}

}  // namespace Parvel::Services::Media
