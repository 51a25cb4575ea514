/*
 * Finds the contact and property that hold a phone number, through a map from digits to sorted
 * lists of holders. Find rebuilds the map when its generation is not the store's; Follow carries
 * it over a single change by swapping the old record's numbers for the new one's. Stored and
 * sought numbers must both go through PhoneDigits, or they would not meet.
 */
#include "PhoneNumberIndex.h"

#include "PropertyNames.h"
#include "platform/Text.h"

#include <algorithm>

namespace platform::contact_store {

std::u16string PhoneDigits(std::u16string_view number) {
    std::u16string digits;
    for (const char16_t unit : number) {
        if (IsDigit(unit)) digits.push_back(unit);
    }
    return digits;
}

PhoneNumberIndex::Numbers PhoneNumberIndex::NumbersOf(const ContactRecord& record) {
    Numbers numbers;
    const std::vector<CEPROPID>& properties = PhoneNumberProperties();
    for (std::uint32_t rank = 0; rank < properties.size(); ++rank) {
        const auto found = record.values.find(properties[rank]);
        if (found == record.values.end() || !found->second.text.has_value()) continue;
        std::u16string digits = PhoneDigits(*found->second.text);
        // Texts without digits are left out; they would otherwise all share the empty key.
        if (!digits.empty()) numbers.emplace_back(std::move(digits), rank);
    }
    return numbers;
}

void PhoneNumberIndex::Build(const Contacts& contacts) {
    holders_.clear();
    // The store is in object-id order and each contact's numbers in rank order: every list is made in order.
    for (const auto& [oid, record] : contacts) {
        for (auto& [digits, rank] : NumbersOf(record)) holders_[std::move(digits)].push_back(Holder{oid, rank});
    }
}

void PhoneNumberIndex::Add(CEOID oid, const Numbers& numbers) {
    for (const auto& [digits, rank] : numbers) {
        std::vector<Holder>& holders = holders_[digits];
        const Holder holder{oid, rank};
        // Keeps the list sorted, as Find answers with its front: with contacts 3 and 9 present, 5
        // goes between them.
        holders.insert(std::lower_bound(holders.begin(), holders.end(), holder), holder);
    }
}

void PhoneNumberIndex::Remove(CEOID oid, const Numbers& numbers) {
    for (const auto& [digits, rank] : numbers) {
        const auto found = holders_.find(digits);
        if (found == holders_.end()) continue;
        std::vector<Holder>& holders = found->second;
        const Holder holder{oid, rank};
        const auto at = std::lower_bound(holders.begin(), holders.end(), holder);
        if (at != holders.end() && *at == holder) holders.erase(at);
        // Comes last, as it destroys the list `holders` refers to.
        if (holders.empty()) holders_.erase(found);
    }
}

std::optional<std::pair<CEOID, CEPROPID>> PhoneNumberIndex::Find(const Contacts& contacts, std::uint64_t generation,
                                                                 const std::u16string& digits) {
    if (generation_ != generation) {
        Build(contacts);
        generation_ = generation;
    }
    const auto found = holders_.find(digits);
    if (found == holders_.end() || found->second.empty()) return std::nullopt;
    const Holder& first = found->second.front();
    return std::make_pair(first.oid, PhoneNumberProperties()[first.rank]);
}

void PhoneNumberIndex::Follow(CEOID oid, const ContactRecord* before, const ContactRecord* after, std::uint64_t from,
                              std::uint64_t to) {
    // A map that is not at `from` has missed a change; its generation stays, so the next Find
    // rebuilds it.
    if (generation_ != from) return;
    generation_ = to;
    const Numbers old = before != nullptr ? NumbersOf(*before) : Numbers();
    const Numbers now = after != nullptr ? NumbersOf(*after) : Numbers();
    // Comes after the generation has moved on, so a change that leaves the numbers alone costs no
    // rebuild.
    if (old == now) return;
    Remove(oid, old);
    Add(oid, now);
}

}  // namespace platform::contact_store
