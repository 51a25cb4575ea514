#pragma once
// Language: one table of localised strings, id -> text, filled from an XLIFF string file. Ids are compared
// exactly, unit by unit (case matters). Tables are shared through boost::shared_ptr: a locale owns its own
// table and refers to further tables weakly.
//
// An XLIFF string file is UTF-16 text with a byte-order mark. Of it only the first "file" of the "xliff"
// element is read: every "trans-unit" directly under its "body" gives id (its "id" attribute, empty when
// absent) -> the text of its "source" element (a later unit replaces an earlier one with the same id; units
// without "source" are skipped). "target", groups and everything else are ignored.
//
// A language knows its shared owner (enable_shared_from_this), so a new reference to a language that is
// already shared joins that owner instead of making a second one. Scripts see languages without owning
// them: their handles stop reaching a language once it is gone (ScriptVisible).

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <map>

namespace ondrel {

class ONDREL_API Language : public boost::enable_shared_from_this<Language>, public tarnwell::ScriptVisible {
public:
    Language() = default;
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;
    ~Language();

    // A new table loaded from the XLIFF file at a device path (empty when the file could not be loaded).
    // A null path is reported as an assertion and gives an empty pointer.
    static boost::shared_ptr<Language> Create(const char16_t* wszPath);
    // A reference to this language: its shared owner's when one holds it; otherwise one that never deletes
    // it (the language's lifetime stays with whoever made it).
    boost::shared_ptr<Language> Share();

    // Empties the table, then fills it from the XLIFF file at a device path. False for a null path or a file
    // that is missing, unreadable, unmarked, not well-formed or lacks "xliff", "file" or "body"; the table
    // is then empty.
    bool Load(const char16_t* path);

    // The text for an id; false (text untouched) when the table has no such id.
    bool Find(const Bstrlib::BString& id, Bstrlib::BString& text) const;
    // Enters the id or replaces its text.
    void Set(const Bstrlib::BString& id, const Bstrlib::BString& text);
    void Clear();
    std::size_t Size() const { return strings_.size(); }

private:
    // Unit-by-unit order over the whole length, NUL units included.
    struct ExactOrder {
        bool operator()(const Bstrlib::BString& left, const Bstrlib::BString& right) const;
    };

    std::map<Bstrlib::BString, Bstrlib::BString, ExactOrder> strings_;
};

}  // namespace ondrel
