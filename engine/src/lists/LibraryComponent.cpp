#include "ondrel/lists/LibraryComponent.h"

#include "ondrel/lists/ComponentListItem.h"

namespace ondrel {

// A reference keeps its old binding when a look-up fails: a component that is not found is none.
void LibraryComponent::BindByID(Movie* movie, const Bstrlib::BString& libraryName, int id) {
    if (!reference_.SetByID(movie, libraryName, id)) {
        reference_.Reset();
    }
}

void LibraryComponent::BindByName(Movie* movie, const Bstrlib::BString& libraryName,
                                  const Bstrlib::BString& characterName) {
    if (!reference_.SetByName(movie, libraryName, characterName)) {
        reference_.Reset();
    }
}

ComponentListItem* LibraryComponent::MakeItem(Node* hostObject) const {
    auto* item = new ComponentListItem();
    if (IsBound()) {
        item->SetComponentClipCharacter(reference_.Get());
    }
    if (hostObject != nullptr) {
        item->SetDuration(hostObject->GetDuration());
    }
    return item;
}

}  // namespace ondrel
