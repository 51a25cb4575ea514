/*
 * Keeps a table of strings by id, filled from the trans-unit elements of an XML string file.
 * Create builds the object and fills it through Load, Find copies a text out, and Set and Clear
 * change the table afterwards. Load empties the table before it reads, so entries made with Set do
 * not survive it.
 */
#include "ondrel/Language.h"

#include "ondrel/Debug.h"
#include "tarnwell/URL.h"
#include "tarnwell/XmlDocument.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace ondrel {

using Bstrlib::BString;

// Compares whole lengths, so an embedded null does not end an id and a prefix sorts before the
// longer id.
bool Language::ExactOrder::operator()(const BString& left, const BString& right) const {
    return std::lexicographical_compare(left.data(), left.data() + left.length(), right.data(),
                                        right.data() + right.length());
}

Language::~Language() = default;

boost::shared_ptr<Language> Language::Create(const char16_t* wszPath) {
    if (!ONDREL_ASSERT(wszPath, u"Language", 21)) {
        return {};
    }
    auto language = boost::make_shared<Language>();
    language->Load(wszPath);
    return language;
}

boost::shared_ptr<Language> Language::Share() {
    if (boost::shared_ptr<Language> owner = weak_from_this().lock()) {
        return owner;
    }
    // With no owner to join, the pointer gets a deleter that does nothing, so it does not keep the
    // object alive.
    return boost::shared_ptr<Language>(this, [](Language*) {});
}

bool Language::Load(const char16_t* path) {
    if (path == nullptr) {
        return false;
    }
    strings_.clear();
    // The document's first node is its first top-level element; the string file's is "xliff".
    tarnwell::XmlNode xliff = tarnwell::XmlDocument::Create(tarnwell::URL(path));
    if (xliff.IsValid() && xliff.GetName() != u"xliff") {
        xliff = xliff.GetNextSibling(u"xliff");
    }
    const tarnwell::XmlNode body = xliff.GetChild(u"file").GetChild(u"body");
    if (!body.IsValid()) {
        return false;
    }
    for (tarnwell::XmlNode unit = body.GetChild(u"trans-unit"); unit.IsValid();
         unit = unit.GetNextSibling(u"trans-unit")) {
        const tarnwell::XmlNode source = unit.GetChild(u"source");
        if (source.IsValid()) {
            BString id;
            unit.GetAttributeText(u"id", id);
            // A repeated id keeps the text of its last unit.
            strings_[id] = source.GetValue();
        }
    }
    return true;
}

bool Language::Find(const BString& id, BString& text) const {
    const auto found = strings_.find(id);
    if (found == strings_.end()) {
        return false;
    }
    text = found->second;
    return true;
}

void Language::Set(const BString& id, const BString& text) { strings_[id] = text; }

void Language::Clear() { strings_.clear(); }

}  // namespace ondrel
