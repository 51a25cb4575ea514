#pragma once
// SequentialLibraryGenerator<T>: the sequential generator whose items and group headers are ComponentListItems of
// library components: one component for the items and, while it is bound, one for the headers (the generator
// makes headers exactly then). New items and headers take the list view's Duration. Sizes still come from the
// script hooks.
//
// Header-only, so that services instantiate it for their own record types; the engine instantiates int and
// LuaObjectRef.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/lists/LibraryComponent.h"
#include "ondrel/lists/SequentialItemGeneratorBase.h"
#include "tarnwell/LuaObjectRef.h"

namespace ondrel {

class Movie;

template <class T>
class ONDREL_API SequentialLibraryGenerator : public SequentialItemGeneratorBase<T> {
public:
    // Binds the item component by library name and character id in the movie's library manager; when none is
    // found, items are made without a character.
    SequentialLibraryGenerator(ICollection<T>* collection, Movie* movie, const Bstrlib::BString& libraryName, int id)
        : SequentialItemGeneratorBase<T>(collection) {
        item_.BindByID(movie, libraryName, id);
    }

    tarnwell::SwigScriptObject GetScriptObject() override {
        return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
    }

    // Binds the header component by id or by character name; an empty library name, a negative id or a
    // failed look-up unbinds it, and the list has no headers.
    void SetHeaderComponent(Movie* movie, const Bstrlib::BString& libraryName, int id) {
        header_.BindByID(movie, libraryName, id);
    }
    void SetHeaderComponent(Movie* movie, const Bstrlib::BString& libraryName, const Bstrlib::BString& characterName) {
        header_.BindByName(movie, libraryName, characterName);
    }

    bool CanCreateHeaders() override { return header_.IsBound(); }

    // Script type of this instantiation, stored by the script module that binds it.
    static void* s_pvSwigType;

protected:
    IListItem* CreateItem(const T& /*data*/) override { return MakeItem(item_); }
    IListItem* CreateHeader(const T& /*data*/) override { return MakeItem(header_); }

private:
    IListItem* MakeItem(const LibraryComponent& component) {
        IItemHost* host = this->GetHost();
        return component.MakeItem(host != nullptr ? host->GetHostObject() : nullptr);
    }

    LibraryComponent item_;
    LibraryComponent header_;
};

template <class T>
void* SequentialLibraryGenerator<T>::s_pvSwigType = nullptr;

extern template class ONDREL_API SequentialLibraryGenerator<int>;
extern template class ONDREL_API SequentialLibraryGenerator<tarnwell::LuaObjectRef>;

}  // namespace ondrel
