/*
 * Pairs a property id with a variant that starts out Empty. The changed flag is independent of the
 * value: neither the constructors nor SetValue raise it, so code that moves values between caller,
 * cache and store must set it itself. Where the held type is uncertain, the pointer form of
 * boost::get on GetValue gives null instead of throwing.
 */
#pragma once
// One contact property value: which property, the value, and whether a caller gave it and it was not yet
// written to the store. Typed reads of another alternative throw boost::bad_get.

#include "Bstrlib/BString.h"
#include "ContactPropertyID.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/shared_array.hpp>
#include <boost/variant.hpp>

#include <cstdint>

namespace Parvel::services::contacts {

// No value.
struct Empty {
    bool operator==(const Empty&) const { return true; }
};

struct ByteArray {
    boost::shared_array<unsigned char> data;
    std::uint32_t size = 0;

    // Compares the buffer pointers, not the bytes: equal contents in two separate buffers are
    // unequal, while a copy shares its source's buffer and is equal to it.
    bool operator==(const ByteArray& other) const { return data == other.data && size == other.size; }
};

using PropertyValue =
    boost::variant<Empty, std::uint32_t, std::int32_t, boost::gregorian::date, Bstrlib::BString, ByteArray, bool>;

class ContactProperty {
public:
    ContactProperty() = default;
    explicit ContactProperty(ContactPropertyID id) : m_ID(id) {}
    ContactProperty(ContactPropertyID id, PropertyValue value) : m_ID(id), m_Value(std::move(value)) {}
    virtual ~ContactProperty() = default;

    ContactPropertyID GetID() const { return m_ID; }
    bool IsChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }
    const PropertyValue& GetValue() const { return m_Value; }
    void SetValue(PropertyValue value) { m_Value = std::move(value); }
    // Empty must stay the first alternative, since index 0 means "no value"; a stored false has
    // index 6 and a stored 0 index 1 or 2, so both count as values.
    bool HasValue() const { return m_Value.which() != 0; }

    std::uint32_t GetUnsignedLong() const { return boost::get<std::uint32_t>(m_Value); }
    std::int32_t GetLong() const { return boost::get<std::int32_t>(m_Value); }
    boost::gregorian::date GetDate() const { return boost::get<boost::gregorian::date>(m_Value); }
    Bstrlib::BString GetString() const { return boost::get<Bstrlib::BString>(m_Value); }
    ByteArray GetByteArray() const { return boost::get<ByteArray>(m_Value); }
    bool GetBool() const { return boost::get<bool>(m_Value); }

    static void* s_pvSwigType;

private:
    bool m_Changed = false;
    ContactPropertyID m_ID = NumProperties;
    PropertyValue m_Value;
};

}  // namespace Parvel::services::contacts
