#pragma once
// Dialog and SimpleDialog as read from "parvel.xml": a package name and named component references (the one
// named "dialogItem" is shown); a simple dialog also has a root item. The dialog group gives each its address.

#include "Parvel/ComponentReference.h"
#include "Parvel/ConfigurationObject.h"
#include "Parvel/DialogItem.h"
#include "tarnwell/URL.h"

#include <map>

namespace Parvel {

enum DialogType : std::int32_t {
    DialogType_Custom = 0,
    DialogType_Simple = 1,
};

class Dialog : public IConfigurationObject {
public:
    // ComponentReference children are kept under their names (the first of a name stays); others are
    // destroyed.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    void Deserialize(IConfigurationDeserializer& deserializer) override;
    virtual DialogType GetType() const { return DialogType_Custom; }

    const Bstrlib::BString& GetPackageName() const { return packageName_; }
    tarnwell::URL GetPath() const { return path_; }
    void SetPath(const tarnwell::URL& path) { path_ = path; }
    // The reference of that name; null when none.
    ComponentReference* FindComponentReference(const Bstrlib::BString& name) const;

private:
    Bstrlib::BString packageName_;
    tarnwell::URL path_;
    std::map<Bstrlib::BString, std::unique_ptr<ComponentReference>> componentReferences_;
};

class SimpleDialog final : public Dialog {
public:
    // A DialogItem child, named after its element, becomes the root item (replacing one before); other
    // children as for Dialog.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;

    DialogType GetType() const override { return DialogType_Simple; }
    DialogItem* GetRootItem() const { return rootItem_.get(); }

private:
    std::unique_ptr<DialogItem> rootItem_;
};

}  // namespace Parvel
