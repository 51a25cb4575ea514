#include "songs/RecordStruct.h"

#include "songs/MvdbTrace.h"

namespace Parvel::Services::Media {

using namespace platform;

namespace {

const char16_t kEmptyText[] = u"";

bool IsPresentText(const CEPROPVAL& value) {
    return TypeOfProperty(value.propid) == CEVT_LPWSTR && !(value.wFlags & CEDB_PROPNOTFOUND) && value.val.lpwstr;
}

// The bytes of a text's slot: its units and terminator, rounded up to 4 bytes.
std::size_t TextSlotSize(std::size_t units) { return (units * 2 + 5) & ~std::size_t{3}; }

// Reserves (and with copy, fills) a slot for a text of that many units; a text larger than a segment gets a
// block of its own.
void* TextSlot(SegmentedBuffer& segments, const char16_t* text, std::size_t units, bool copy) {
    const std::size_t size = TextSlotSize(units);
    const std::size_t bytes = (units + 1) * 2;
    if (size > segments.segmentSize()) return segments.appendLarge(copy ? text : nullptr, copy ? bytes : 0);
    void* slot = segments.appendData(nullptr, static_cast<std::uint32_t>(size));
    if (slot && copy) std::memcpy(slot, text, bytes);
    return slot;
}

}  // namespace

void* Table::EDBPropertyValuesToRecordStruct(const CEPROPVAL* values, std::size_t count, std::uint32_t recordSize,
                                             SegmentedBuffer& segments) {
    // First a dry run, so that a failure leaves no partial record behind.
    const SegmentedBuffer::Position start = segments.position();
    bool reserved = segments.appendData(nullptr, recordSize) != nullptr;
    for (std::size_t i = 0; reserved && i < count; ++i) {
        if (!IsPresentText(values[i])) continue;
        const std::size_t units = std::char_traits<char16_t>::length(values[i].val.lpwstr);
        if (TextSlotSize(units) <= segments.segmentSize()) {
            reserved = TextSlot(segments, values[i].val.lpwstr, units, false) != nullptr;
        }
    }
    segments.restore(start);
    if (!reserved) {
        MvdbTrace(u"Table::TableEDBPropertyValuesToRecordStruct(): Failed to allocate memory !");
        return nullptr;
    }

    auto* record = static_cast<unsigned char*>(segments.appendData(nullptr, recordSize));
    std::memset(record, 0, recordSize);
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
                text = TextSlot(segments, value.val.lpwstr, std::char_traits<char16_t>::length(value.val.lpwstr), true);
                if (!text) {
                    segments.restore(start);
                    MvdbTrace(u"Table::TableEDBPropertyValuesToRecordStruct(): Failed to allocate memory !");
                    return nullptr;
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
