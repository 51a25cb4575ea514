/*
 * Keeps one value per parameter name and writes the pairs back as a query. AddParameter replaces
 * an existing value, while InsertParameter and AppendParameters leave it, so in URL::MakeAbsolute
 * the absolute URL's values win.
 */
#include "tarnwell/URLParameters.h"

namespace tarnwell {

using Bstrlib::BString;

void URLParameters::AddParameter(const BString& name, const BString& value) { entries_[name] = value; }

bool URLParameters::InsertParameter(const BString& name, const BString& value) {
    return entries_.emplace(name, value).second;
}

// A missing name and an empty value look the same here; HasParameter tells them apart.
BString URLParameters::GetParameter(const BString& name) const {
    const auto found = entries_.find(name);
    return found == entries_.end() ? BString() : found->second;
}

bool URLParameters::HasParameter(const BString& name) const { return entries_.count(name) != 0; }

void URLParameters::AppendParameters(const URLParameters& other) {
    entries_.insert(other.entries_.begin(), other.entries_.end());
}

void URLParameters::Clear() { entries_.clear(); }

BString URLParameters::ToString() const {
    BString text;
    for (const auto& [name, value] : entries_) {
        text += text.length() == 0 ? u'?' : u'&';
        text += name;
        text += u'=';
        text += value;
    }
    return text;
}

bool URLParameters::operator==(const URLParameters& other) const {
    // With equal sizes and unique names, finding each entry in other proves the sets equal,
    // whatever the iteration order.
    if (entries_.size() != other.entries_.size()) return false;
    for (const auto& [name, value] : entries_) {
        const auto found = other.entries_.find(name);
        if (found == other.entries_.end() || found->second != value) return false;
    }
    return true;
}

}  // namespace tarnwell
