/*
 * Holds the contents of a dialog element: component references by name and, for a simple dialog,
 * the root of a tree of dialog items. Deserialize reads the dialog's own data, then lets the
 * deserializer hand the children to AddConfigurationObject.
 */
#include "Parvel/Dialog.h"

#include "Parvel/ConfigurationDeserializer.h"

namespace Parvel {

void Dialog::AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                    std::unique_ptr<IConfigurationObject> child) {
    // Only component references belong under a dialog; anything else was read for its checks and goes.
    if (type != ConfigurationType_ComponentReference) return;
    std::unique_ptr<ComponentReference> reference(static_cast<ComponentReference*>(child.release()));
    // emplace does not overwrite an entry that is already there.
    componentReferences_.emplace(name, std::move(reference));
}

void Dialog::Deserialize(IConfigurationDeserializer& deserializer) {
    deserializer.ReadDialog(packageName_);
    deserializer.CreateChildren(*this);
}

// The dialog keeps ownership of the returned reference; an unknown name gives null.
ComponentReference* Dialog::FindComponentReference(const Bstrlib::BString& name) const {
    const auto found = componentReferences_.find(name);
    return found != componentReferences_.end() ? found->second.get() : nullptr;
}

void SimpleDialog::AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                          std::unique_ptr<IConfigurationObject> child) {
    if (type != ConfigurationType_DialogItem) {
        Dialog::AddConfigurationObject(type, std::move(name), std::move(child));
        return;
    }
    // A later root item replaces and destroys the earlier one.
    rootItem_.reset(static_cast<DialogItem*>(child.release()));
    rootItem_->SetName(std::move(name));
}

}  // namespace Parvel
