/*
 * Keeps a locale's strings in a table loaded from an XML file, whose path is built from the movie
 * path, a directory and a language code. Load reads the directory from the movie's data and hands
 * over to Set, which fills the table. Lookups try the locale's own table first and then the linked
 * ones, which are held weakly and so are not kept alive by the link.
 */
#include "ondrel/Locale.h"

#include "ondrel/DocumentNode.h"
#include "ondrel/DocumentSchema.h"
#include "ondrel/FilePath.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace ondrel {

using Bstrlib::BString;

namespace {

// "<drive><folder><directory><code>\<name>.<code>.xml" for the movie at moviePath; fileName, when not null,
// stands in place of the movie's name.
BString LanguageFilePath(const char16_t* moviePath, const BString& directory, const char16_t* code,
                         const char16_t* fileName) {
    BString drive;
    BString folder;
    BString name;
    SplitPath(moviePath, &drive, &folder, &name, nullptr);
    BString path;
    path.format(u"%s%s%s%s\\%s.%s.xml", drive, folder, directory, code, fileName != nullptr ? fileName : name.data(),
                code);
    return path;
}

}  // namespace

void* Locale::s_pvSwigType = nullptr;

Locale::Locale() : directory_(u".\\locales\\"), strings_(boost::make_shared<Language>()) {}

Locale::~Locale() = default;

bool Locale::Load(IDeserializerNode* node, const char16_t* code, const char16_t* moviePath) {
    if (node == nullptr || code == nullptr || moviePath == nullptr) {
        return false;
    }
    // Kept even when the directory is missing below, so a later Set can still build a path.
    moviePath_ = moviePath;
    code_ = code;
    DeserializerNodePtr entry;
    DeserializerNodePtr directory;
    if (!node->GetChild(schema::movie::kLocale.hash, entry) ||
        !entry->GetChild(schema::movie::kDirectory.hash, directory) ||
        !directory->GetString(schema::movie::kDirectoryValue.hash, directory_)) {
        return false;
    }
    return Set(code_.data());
}

bool Locale::Set(const char16_t* code) {
    if (code == nullptr) {
        return false;
    }
    // From here on code_ only: code may have pointed into the text that code_ held before.
    code_ = code;
    BString path;
    return GetLanguagePath(code_.data(), moviePath_.data(), path) && strings_->Load(path.data());
}

BString Locale::GetString(const BString& id) const {
    BString text;
    if (strings_->Find(id, text)) {
        return text;
    }
    for (const boost::weak_ptr<Language>& link : links_) {
        const boost::shared_ptr<Language> table = link.lock();
        if (table && table->Find(id, text)) {
            return text;
        }
    }
    // An unknown id comes back as its own text. Linked tables are tried in the order they were
    // linked.
    return id;
}

bool Locale::AddString(const BString& id, const BString& text) {
    if (id.length() == 0) {
        return false;
    }
    strings_->Set(id, text);
    return true;
}

void Locale::Clear() {
    strings_->Clear();
    links_.clear();
}

bool Locale::Link(const Locale* other) {
    if (other == nullptr) {
        return false;
    }
    // Links the table object, which Set loads in place, so strings that the other locale loads
    // later are found too.
    return Link(other->strings_);
}

bool Locale::Link(const boost::shared_ptr<Language>& table) {
    // Dropping expired links here keeps the list from growing with dead tables.
    links_.erase(std::remove_if(links_.begin(), links_.end(),
                                [](const boost::weak_ptr<Language>& link) { return link.expired(); }),
                 links_.end());
    const bool linked = std::any_of(links_.begin(), links_.end(),
                                    [&table](const boost::weak_ptr<Language>& link) { return link.lock() == table; });
    // Linking the same table again adds nothing and still succeeds.
    if (!linked) {
        links_.push_back(table);
    }
    return true;
}

bool Locale::GetLanguagePath(const char16_t* code, const char16_t* moviePath, BString& out) const {
    if (code == nullptr || moviePath == nullptr) {
        return false;
    }
    out = LanguageFilePath(moviePath, directory_, code, nullptr);
    return true;
}

BString Locale::GetLanguagePath(const char16_t* fileName) const {
    return LanguageFilePath(moviePath_.data(), directory_, code_.data(), fileName);
}

}  // namespace ondrel
