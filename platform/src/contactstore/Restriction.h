#pragma once
// The store's restriction text, parsed once into a small expression tree and evaluated against contacts.

#include "platform/ContactStore.h"

#include <cstdint>
#include <boost/container/flat_map.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::contact_store {

using pim::CEPROPID;
using pim::PropValue;
// A contact's values, kept contiguous and sorted by id: evaluating a restriction over many contacts reads them
// in one place each.
using PropertyMap = boost::container::flat_map<CEPROPID, PropValue>;

std::u16string LowerCase(std::u16string_view text);

// Days since 1 January 1601 of a calendar date, and of a FILETIME.
std::int64_t DayNumber(int year, int month, int day);
std::int64_t DayNumberOfFileTime(std::uint64_t fileTime);

class Restriction {
public:
    // The property id of a name, 0 when the store knows no such name.
    using NameLookUp = std::function<CEPROPID(std::u16string_view)>;

    // No value when the text does not parse, names an unknown property, compares a property with a value of
    // another type, or nests deeper than the store allows.
    static std::optional<Restriction> Parse(std::u16string_view text, const NameLookUp& lookUp);

    bool Matches(const PropertyMap& values) const;

private:
    enum class Kind { Compare, And, Or };
    enum class Op { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };
    enum class Literal { Text, Integer, Date, Bool };

    struct Node {
        Kind kind = Kind::Compare;
        std::size_t left = 0;
        std::size_t right = 0;
        CEPROPID property = 0;
        Op op = Op::Equal;
        Literal literal = Literal::Text;
        std::u16string text;      // lower case
        std::int64_t number = 0;  // integers, booleans (0/1) and dates (day numbers)
    };

    class Parser;

    bool Evaluate(std::size_t node, const PropertyMap& values) const;
    bool Compare(const Node& node, const PropValue& value) const;

    std::vector<Node> nodes_;
    std::size_t root_ = 0;
};

}  // namespace platform::contact_store
