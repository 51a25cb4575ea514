#pragma once
// The Last-Modified values the client remembers per URL text, most recent first, in memory only.

#include "Bstrlib/BString.h"

#include <cstddef>
#include <list>
#include <utility>

namespace Parvel::Services::HTTP {

class LastModifiedList {
public:
    static constexpr std::size_t kLimit = 10000;

    // Puts (url, lastModified) at the front, replacing the pair of the same URL text (exact comparison); the
    // oldest pair goes when the list is full.
    void Remember(const Bstrlib::BString& url, const Bstrlib::BString& lastModified);
    // The remembered value for exactly this URL text, or null.
    const Bstrlib::BString* Find(const Bstrlib::BString& url) const;
    std::size_t size() const { return pairs_.size(); }

private:
    std::list<std::pair<Bstrlib::BString, Bstrlib::BString>> pairs_;
};

}  // namespace Parvel::Services::HTTP
