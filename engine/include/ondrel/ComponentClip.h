#pragma once
// ComponentClipCharacter: a library character that keeps the document entry of a clip, from which each
// component that shows it creates its own ComponentClip. A ComponentClip is a movie clip that remembers
// the movie of its character: its library and script-state callbacks are that movie's, and as a smart
// component or with an independent namespace it gets its own script state or names.

#include "ondrel/DocumentNode.h"
#include "ondrel/Export.h"
#include "ondrel/Library.h"
#include "ondrel/MovieClip.h"

namespace ondrel {

class ONDREL_API ComponentClipCharacter : public BaseCharacter {
public:
    ComponentClipCharacter();
    ~ComponentClipCharacter() override;

    // Reads "LibraryID" and "Name", remembers the movie and keeps the node's first "Object" entry.
    bool Load(DeserializerNodePtr& node, Movie* movie) override;
    // A new clip loaded from the kept "Object" entry with the character's movie (its load result is not
    // looked at); the caller owns it.
    virtual MovieClip* CreateClip(bool smartComponent, bool independentNamespace);

    static const char16_t* GetType();

private:
    DeserializerNodePtr object_;
};

class ONDREL_API ComponentClip : public MovieClip {
public:
    ComponentClip(Movie* characterMovie, bool smartComponent, bool independentNamespace);
    ~ComponentClip() override;

    // A smart component drops the host's script state, and with an independent namespace (or as a smart
    // component) the host's names; a clip from another movie links that movie's strings into the host's.
    bool OnAttached(ObjectContext context) override;
    void ConnectExternalLuaBindings(ObjectContext& context) override;

    static const char16_t* GetType();
    Movie* GetCharacterMovie() const { return characterMovie_; }

    static void* s_pvSwigType;

protected:
    // The own library of the character's movie.
    Library* GetLibrary() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

private:
    Movie* characterMovie_;
    bool smartComponent_;
    bool independentNamespace_;
};

}  // namespace ondrel
