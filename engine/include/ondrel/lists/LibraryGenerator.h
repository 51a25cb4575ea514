#pragma once
// LibraryGenerator<T>: the item generator whose items are ComponentListItems of library components: one
// component for the items, and optionally one for a head item and one for a tail item (the list has a head or
// tail item exactly while that component is bound). New items take the list view's Duration.
//
// Header-only, so that services instantiate it for their own record types; the engine instantiates int,
// BString and LuaObjectRef.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/lists/IGenerator.h"
#include "ondrel/lists/ItemGeneratorBase.h"
#include "ondrel/lists/LibraryComponent.h"

namespace ondrel {

class Movie;

template <class T>
class ONDREL_API LibraryGenerator : public ItemGeneratorBase<T>, public ILibraryGenerator {
public:
    // Binds the item component by library name and character id in the movie's library manager; when none is
    // found, items are made without a character.
    LibraryGenerator(ICollection<T>* collection, Movie* movie, const Bstrlib::BString& libraryName, int id)
        : ItemGeneratorBase<T>(collection) {
        item_.BindByID(movie, libraryName, id);
    }

    tarnwell::SwigScriptObject GetScriptObject() override {
        return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
    }

    void SetHeadItemComponent(Movie* movie, const Bstrlib::BString& libraryName, int id) override {
        head_.BindByID(movie, libraryName, id);
    }
    void SetTailItemComponent(Movie* movie, const Bstrlib::BString& libraryName, int id) override {
        tail_.BindByID(movie, libraryName, id);
    }

    IListItem* CreateItem() override { return MakeItem(item_); }
    bool HasHeadItem() override { return head_.IsBound(); }
    IListItem* CreateHeadItem() override { return MakeItem(head_); }
    bool HasTailItem() override { return tail_.IsBound(); }
    IListItem* CreateTailItem() override { return MakeItem(tail_); }

    // Script type of this instantiation, stored by the script module that binds it.
    static void* s_pvSwigType;

private:
    IListItem* MakeItem(const LibraryComponent& component) {
        IItemHost* host = this->GetHost();
        return component.MakeItem(host != nullptr ? host->GetHostObject() : nullptr);
    }

    LibraryComponent item_;
    LibraryComponent head_;
    LibraryComponent tail_;
};

template <class T>
void* LibraryGenerator<T>::s_pvSwigType = nullptr;

extern template class ONDREL_API LibraryGenerator<int>;
extern template class ONDREL_API LibraryGenerator<Bstrlib::BString>;
extern template class ONDREL_API LibraryGenerator<tarnwell::LuaObjectRef>;

}  // namespace ondrel
