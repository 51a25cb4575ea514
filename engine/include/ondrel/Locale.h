#pragma once
// Locale: a movie's localised strings for one language. Its own table is read from the XLIFF file
// "<movie folder><directory><code>\<movie name>.<code>.xml" (directory ".\locales\" unless the movie
// document names another); further tables can be linked and are searched, in link order, when the own table
// lacks an id. Texts may refer to strings as [[id]]; ProcessString expands such references.
//
// Copies share the own table (switching the language of one switches it for all) and copy the links.
// Linked tables are not owned: a link whose table went away is skipped. UI thread only.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/Language.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <vector>

namespace ondrel {

class IDeserializerNode;

class ONDREL_API Locale {
public:
    // Expansion bounds of ProcessString: a reference that only texts inserted kMaxExpansionDepth levels deep
    // bring in, or whose expansion would make the text more than kMaxExpansionGrowth units longer than it
    // was given, stays as written. They end texts that refer to themselves, directly or through others.
    static constexpr std::uint8_t kMaxExpansionDepth = 16;
    static constexpr std::int32_t kMaxExpansionGrowth = 1 << 16;

    // Directory ".\locales\", no code, no movie, a new empty own table, no links.
    Locale();
    // Copies share the own table; declared so that a move copies too and never leaves a locale without one.
    Locale(const Locale&) = default;
    Locale& operator=(const Locale&) = default;
    ~Locale();

    // Stores the movie path and the code, reads the directory from the movie document node's
    // "Locale" > "Directory" > "Value" and selects the language (Set). False for a null argument, a
    // document without that entry (nothing is loaded) or when Set fails.
    bool Load(IDeserializerNode* node, const char16_t* code, const char16_t* moviePath);
    // Stores the code and loads its language file into the own table. False for a null code or a file that
    // could not be loaded (the own table is then empty).
    bool Set(const char16_t* code);

    // The text for an id from the own table, else from the first linked table that has it; the id itself
    // when none has it.
    Bstrlib::BString GetString(const Bstrlib::BString& id) const;
    // Enters or replaces the id in the own table; false (nothing changes) for an empty id.
    bool AddString(const Bstrlib::BString& id, const Bstrlib::BString& text);
    // The text with every reference [[id]] replaced by GetString(id), references brought in by replacements
    // included. From a "[[" without a "]]" after it the text stays as written; expansion is bounded (above).
    Bstrlib::BString ProcessString(const Bstrlib::BString& text) const;
    // Empties the own table and drops every link.
    void Clear();

    // Links another locale's own table; false for null.
    bool Link(const Locale* other);
    // Drops the links whose table went away, then links the table unless it is already linked. Always true.
    bool Link(const boost::shared_ptr<Language>& table);

    // out = "<drive><folder><directory><code>\<name>.<code>.xml" for the movie at moviePath. False (out
    // untouched) when either argument is null.
    bool GetLanguagePath(const char16_t* code, const char16_t* moviePath, Bstrlib::BString& out) const;
    // The same for the stored code and movie, with fileName in place of the movie's name (the movie's name
    // when null).
    Bstrlib::BString GetLanguagePath(const char16_t* fileName) const;

    const Bstrlib::BString& GetDirectory() const { return directory_; }
    void SetDirectory(const Bstrlib::BString& directory) { directory_ = directory; }
    const Bstrlib::BString& GetCode() const { return code_; }

    // The script type of locales, stored by the script module when it opens; null before.
    static void* s_pvSwigType;

private:
    Bstrlib::BString directory_;
    Bstrlib::BString code_;
    Bstrlib::BString moviePath_;
    boost::shared_ptr<Language> strings_;
    std::vector<boost::weak_ptr<Language>> links_;
};

}  // namespace ondrel
