#pragma once
// LibraryGenerator<T>: the item generator whose items are ComponentListItems of library components: one
// component for the items, and optionally one for a head item and one for a tail item (the list has a head or
// tail item exactly while that component is bound). New items take the list view's Duration.
//
// Header-only, so that services instantiate it for their own record types; the engine instantiates int,
// BString and LuaObjectRef.

#include "Bstrlib/BString.h"
#include "ondrel/CharacterReference.h"
#include "ondrel/ComponentClip.h"
#include "ondrel/Export.h"
#include "ondrel/lists/ComponentListItem.h"
#include "ondrel/lists/IGenerator.h"
#include "ondrel/lists/ItemGeneratorBase.h"

namespace ondrel {

class Movie;

template <class T>
class ONDREL_API LibraryGenerator : public ItemGeneratorBase<T>, public ILibraryGenerator {
public:
    // Binds the item component by library name and character id in the movie's library manager; when none is
    // found, items are made without a character.
    LibraryGenerator(ICollection<T>* collection, Movie* movie, const Bstrlib::BString& libraryName, int id)
        : ItemGeneratorBase<T>(collection) {
        Bind(item_, movie, libraryName, id);
    }

    tarnwell::SwigScriptObject GetScriptObject() override {
        return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
    }

    void SetHeadItemComponent(Movie* movie, const Bstrlib::BString& libraryName, int id) override {
        Bind(head_, movie, libraryName, id);
    }
    void SetTailItemComponent(Movie* movie, const Bstrlib::BString& libraryName, int id) override {
        Bind(tail_, movie, libraryName, id);
    }

    IListItem* CreateItem() override { return MakeItem(item_); }
    bool HasHeadItem() override { return head_.IsInitialized(); }
    IListItem* CreateHeadItem() override { return MakeItem(head_); }
    bool HasTailItem() override { return tail_.IsInitialized(); }
    IListItem* CreateTailItem() override { return MakeItem(tail_); }

    // Script type of this instantiation, stored by the script module that binds it.
    static void* s_pvSwigType;

private:
    using Reference = CharacterReference<ComponentClipCharacter>;

    // A failed look-up leaves the reference unbound (a reference keeps its old binding by itself).
    static void Bind(Reference& reference, Movie* movie, const Bstrlib::BString& libraryName, int id) {
        if (!reference.SetByID(movie, libraryName, id)) {
            reference.Reset();
        }
    }

    IListItem* MakeItem(const Reference& reference) {
        auto* item = new ComponentListItem();
        if (reference.IsInitialized()) {
            item->SetComponentClipCharacter(reference.Get());
        }
        IItemHost* host = this->GetHost();
        if (Node* hostObject = host != nullptr ? host->GetHostObject() : nullptr) {
            item->SetDuration(hostObject->GetDuration());
        }
        return item;
    }

    Reference item_;
    Reference head_;
    Reference tail_;
};

template <class T>
void* LibraryGenerator<T>::s_pvSwigType = nullptr;

extern template class ONDREL_API LibraryGenerator<int>;
extern template class ONDREL_API LibraryGenerator<Bstrlib::BString>;
extern template class ONDREL_API LibraryGenerator<tarnwell::LuaObjectRef>;

}  // namespace ondrel
