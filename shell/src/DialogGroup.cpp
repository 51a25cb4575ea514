/*
 * Builds a tree of dialogs and groups in which each entry's path is its parent's path plus its own
 * name. Children of other types are dropped.
 */
#include "Parvel/DialogGroup.h"

#include "Parvel/ConfigurationDeserializer.h"

namespace Parvel {

namespace {

// The path is taken by value, so appending the name leaves the group's own path alone.
tarnwell::URL ChildPath(tarnwell::URL path, const Bstrlib::BString& name) {
    path.AppendToPath(name);
    return path;
}

}  // namespace

void DialogGroup::AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                         std::unique_ptr<IConfigurationObject> child) {
    if (type == ConfigurationType_Dialog || type == ConfigurationType_SimpleDialog) {
        std::unique_ptr<Dialog> dialog(static_cast<Dialog*>(child.release()));
        // The group may not have its final path yet; SetPath hands the children new ones later.
        dialog->SetPath(ChildPath(path_, name));
        dialogs_.emplace(name, std::move(dialog));
    } else if (type == ConfigurationType_DialogGroup) {
        std::unique_ptr<DialogGroup> group(static_cast<DialogGroup*>(child.release()));
        group->SetPath(ChildPath(path_, name));
        groups_.emplace(name, std::move(group));
    }
}

void DialogGroup::Deserialize(IConfigurationDeserializer& deserializer) { deserializer.CreateChildren(*this); }

void DialogGroup::SetPath(const tarnwell::URL& path) {
    // Child paths are rebuilt from the new path, not extended, so repeated calls do not pile up
    // names.
    path_ = path;
    for (const auto& [name, dialog] : dialogs_) dialog->SetPath(ChildPath(path_, name));
    for (const auto& [name, group] : groups_) group->SetPath(ChildPath(path_, name));
}

}  // namespace Parvel
