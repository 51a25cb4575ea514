#pragma once
// LUASequentialGenerator<T>: the sequential generator whose items and headers scripts make: its handlers of
// ExtendInternalCreateNode and ExtendInternalCreateHeader make each node with CreateComponentFromLibrary and
// hand it over through the hook's result holder with the handled flag; from then on the generator owns it
// (SequentialItemGeneratorBase claims it). Until then the item is unclaimed (UnclaimedItems.h): a script handle
// of it deletes it when collected.
//
// Header-only; the engine instantiates int and LuaObjectRef.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/lists/LibraryComponent.h"
#include "ondrel/lists/SequentialItemGeneratorBase.h"
#include "ondrel/lists/UnclaimedItems.h"
#include "tarnwell/LuaObjectRef.h"

namespace ondrel {

class Movie;

template <class T>
class ONDREL_API LUASequentialGenerator : public SequentialItemGeneratorBase<T> {
public:
    explicit LUASequentialGenerator(ICollection<T>* collection) : SequentialItemGeneratorBase<T>(collection) {}

    tarnwell::SwigScriptObject GetScriptObject() override {
        return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
    }

    // A new item on the component with that library name and character id (without a character when none is
    // found) and the list view's Duration, hosted nowhere and owned by nobody until a hook hands it over.
    // Null before the generator is initialized: the item takes the Duration of the host it has not got yet.
    virtual ComponentListItem* CreateComponentFromLibrary(Movie* movie, const Bstrlib::BString& libraryName, int id) {
        IItemHost* host = this->GetHost();
        Node* hostObject = host != nullptr ? host->GetHostObject() : nullptr;
        if (hostObject == nullptr) {
            return nullptr;
        }
        LibraryComponent component;
        component.BindByID(movie, libraryName, id);
        ComponentListItem* item = component.MakeItem(hostObject);
        lists::MarkUnclaimed(item);
        return item;
    }

    // Script type of this instantiation, stored by the script module that binds it.
    static void* s_pvSwigType;
};

template <class T>
void* LUASequentialGenerator<T>::s_pvSwigType = nullptr;

extern template class ONDREL_API LUASequentialGenerator<int>;
extern template class ONDREL_API LUASequentialGenerator<tarnwell::LuaObjectRef>;

}  // namespace ondrel
