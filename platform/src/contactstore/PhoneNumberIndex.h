#pragma once
// The contacts' phone numbers by their digits, for the store library's number look-up: for each number the
// contact (in object-id order) and property (in the order of PhoneNumberProperties) that a scan of the store
// finds first. Made once by a scan, then kept in step with every single change from the numbers of the one
// contact it concerns, so a look-up after a change costs the same at any store size.

#include "ContactRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::contact_store {

// The digits of a phone number, in order; everything else dropped.
std::u16string PhoneDigits(std::u16string_view number);

class PhoneNumberIndex {
public:
    // Under the store's lock: the first contact and property whose digits are `digits`, none when no contact
    // has them. The index is made afresh when the store changed behind its back (`generation` is the store's).
    std::optional<std::pair<CEOID, CEPROPID>> Find(const Contacts& contacts, std::uint64_t generation,
                                                   const std::u16string& digits);
    // Under the store's lock, as the store changes one contact from `before` to `after` (null: none) and its
    // generation from `from` to `to`: the index follows when it was up to date with `from`.
    void Follow(CEOID oid, const ContactRecord* before, const ContactRecord* after, std::uint64_t from,
                std::uint64_t to);

private:
    // A contact that has the number, and the rank of the property that holds it among the phone properties.
    struct Holder {
        CEOID oid = 0;
        std::uint32_t rank = 0;
        bool operator<(const Holder& other) const {
            return oid != other.oid ? oid < other.oid : rank < other.rank;
        }
        bool operator==(const Holder& other) const { return oid == other.oid && rank == other.rank; }
    };
    // A contact's numbers as (digits, rank), in rank order.
    using Numbers = std::vector<std::pair<std::u16string, std::uint32_t>>;

    static Numbers NumbersOf(const ContactRecord& record);
    void Build(const Contacts& contacts);
    void Add(CEOID oid, const Numbers& numbers);
    void Remove(CEOID oid, const Numbers& numbers);

    std::optional<std::uint64_t> generation_;
    // Every holder of each number, in (object id, rank) order: the first is the look-up's answer, and the next
    // takes its place when it goes.
    std::unordered_map<std::u16string, std::vector<Holder>> holders_;
};

}  // namespace platform::contact_store
