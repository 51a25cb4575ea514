#pragma once
// DialogGroup: dialogs and dialog groups by name. A child's address is the group's address extended by the
// child's name; a group passes its address down when it is attached.

#include "Parvel/ConfigurationObject.h"
#include "Parvel/Dialog.h"
#include "tarnwell/URL.h"

#include <map>

namespace Parvel {

class DialogGroup final : public IConfigurationObject {
public:
    // Dialogs and simple dialogs (types 6 and 9) into the dialog index, groups (type 7) into the group index;
    // a taken name drops the newcomer. Others are destroyed.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    void Deserialize(IConfigurationDeserializer& deserializer) override;

    // Takes the address and passes it down to every dialog and group below, each extended by its name.
    void SetPath(const tarnwell::URL& path);
    tarnwell::URL GetPath() const { return path_; }
    const std::map<Bstrlib::BString, std::unique_ptr<Dialog>>& GetDialogs() const { return dialogs_; }
    const std::map<Bstrlib::BString, std::unique_ptr<DialogGroup>>& GetGroups() const { return groups_; }

private:
    tarnwell::URL path_;
    std::map<Bstrlib::BString, std::unique_ptr<Dialog>> dialogs_;
    std::map<Bstrlib::BString, std::unique_ptr<DialogGroup>> groups_;
};

}  // namespace Parvel
