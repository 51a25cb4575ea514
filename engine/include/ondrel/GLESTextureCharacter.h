#pragma once
// GLESTextureCharacter: the library character of an image file. Sprites that reference it take its "Path"
// as their texture path.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/FilepathProperty.h"
#include "ondrel/Library.h"
#include "ondrel/PropertyList.h"

namespace ondrel {

class ONDREL_API GLESTextureCharacter : public BaseCharacter {
public:
    GLESTextureCharacter();
    ~GLESTextureCharacter() override;

    // The character's id and name, then "Path" (taken relative to the document's folder).
    bool Load(DeserializerNodePtr& node, Movie* movie) override;

    static const char16_t* GetType();
    const Bstrlib::BString& GetPath() const { return path_.Get(); }

private:
    FilepathProperty path_;
    PropertyList properties_;
};

}  // namespace ondrel
