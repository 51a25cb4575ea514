#pragma once
// CharacterPlugin: turns a type name of a library entry (or a file extension) into a new library character.
// A plug-in answers to its own name only (exact, case-sensitive, whole string), and to any text that occurs
// in its comma-separated extension list; the platform asks its plug-ins in registration order.

#include "Bstrlib/BString.h"
#include "ondrel/Debug.h"
#include "ondrel/Export.h"

#include <boost/intrusive_ptr.hpp>

#include <new>
#include <utility>

namespace ondrel {

class BaseCharacter;

class ONDREL_API CharacterPlugin {
public:
    explicit CharacterPlugin(Bstrlib::BString extensions) : extensions_(std::move(extensions)) {}
    CharacterPlugin(const CharacterPlugin&) = delete;
    CharacterPlugin& operator=(const CharacterPlugin&) = delete;
    virtual ~CharacterPlugin();

    // When `extension` occurs anywhere in the extension list: a new character in `out` and true; a character
    // that can't be allocated is reported and std::bad_alloc passed on. Otherwise false, `out` untouched.
    virtual bool CreateForExtension(const Bstrlib::BString& extension,
                                    boost::intrusive_ptr<BaseCharacter>& out) = 0;
    // As CreateForExtension, for the plug-in's own type name.
    virtual bool Create(const Bstrlib::BString& typeName, boost::intrusive_ptr<BaseCharacter>& out) = 0;

    const Bstrlib::BString& GetExtensions() const { return extensions_; }

protected:
    bool ClaimsExtension(const Bstrlib::BString& extension) const {
        return extensions_.find(extension.data()) >= 0;
    }

private:
    Bstrlib::BString extensions_;
};

// The character plug-in that makes a T with its default constructor under `name` (a literal: it is not
// copied). The out pointer takes a reference to the new character and releases what it held.
template <class T>
class CharacterPluginOf final : public CharacterPlugin {
public:
    CharacterPluginOf(const char16_t* name, const char16_t* extensions)
        : CharacterPlugin(extensions), name_(name) {}

    bool CreateForExtension(const Bstrlib::BString& extension,
                            boost::intrusive_ptr<BaseCharacter>& out) override {
        return ClaimsExtension(extension) && Make(out, 64);
    }

    bool Create(const Bstrlib::BString& typeName, boost::intrusive_ptr<BaseCharacter>& out) override {
        return typeName == name_ && Make(out, 45);
    }

private:
    static bool Make(boost::intrusive_ptr<BaseCharacter>& out, int reportLine) {
        try {
            out = new T();
        } catch (const std::bad_alloc&) {
            ONDREL_ASSERT(false, u"CharacterPlugin", reportLine);
            throw;
        }
        return true;
    }

    const char16_t* name_;
};

}  // namespace ondrel
