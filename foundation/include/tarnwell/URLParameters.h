#pragma once
// URLParameters: the parameter map of an address, name -> value, kept in name order, with its text form.

#include "Bstrlib/BString.h"

#include <map>

namespace tarnwell {

class URLParameters {
public:
    // Sets the value; an existing name gets the new value.
    void AddParameter(const Bstrlib::BString& name, const Bstrlib::BString& value);
    // Adds the pair only when the name is absent (an existing value is kept); true when it was added.
    bool InsertParameter(const Bstrlib::BString& name, const Bstrlib::BString& value);
    // The value, or empty text when the name is absent.
    Bstrlib::BString GetParameter(const Bstrlib::BString& name) const;
    bool HasParameter(const Bstrlib::BString& name) const;
    // Adds every entry of other whose name is not present yet; existing names keep their values.
    void AppendParameters(const URLParameters& other);
    void Clear();
    // Empty text without entries; otherwise "?" and name=value for every entry in name order, joined by "&".
    // Nothing is escaped.
    Bstrlib::BString ToString() const;

    // Same number of entries and every name present in both with an equal value (case-sensitive).
    bool operator==(const URLParameters& other) const;
    bool operator!=(const URLParameters& other) const { return !(*this == other); }

private:
    std::map<Bstrlib::BString, Bstrlib::BString> entries_;
};

}  // namespace tarnwell
