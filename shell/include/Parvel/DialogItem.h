#pragma once
// DialogItem: one entry of a simple dialog's item tree, read from "parvel.xml": a name, a title and child
// items in document order. The children collection is made with the first child and shared with whoever shows
// it in a list. Scripts see items without owning them: a handle of an item that is gone raises a script error.

#include "Parvel/ConfigurationObject.h"
#include "Parvel/DialogItemCollection.h"

#include "tarnwell/swig/ScriptVisible.h"

#include <boost/intrusive_ptr.hpp>

namespace Parvel {

class DialogItem final : public IConfigurationObject, public tarnwell::ScriptVisible {
public:
    // DialogItem children are appended in document order; others are destroyed.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    void Deserialize(IConfigurationDeserializer& deserializer) override;

    const Bstrlib::BString& GetName() const { return name_; }
    void SetName(Bstrlib::BString name) { name_ = std::move(name); }
    // The title key translated through the application's locale (as it stands without an application).
    Bstrlib::BString GetTitle() const;
    bool GetHasChildren() const { return children_ != nullptr; }
    // The children; null when the item has none.
    DialogItemCollection* GetChildren() const { return children_.get(); }

    // Appends a new child without title or children, named `name`; the first child makes the collection.
    DialogItem& CreateChild(Bstrlib::BString name);

    static void* s_pvSwigType;

private:
    void AppendChild(std::shared_ptr<DialogItem> child);

    Bstrlib::BString name_;
    Bstrlib::BString title_;
    boost::intrusive_ptr<DialogItemCollection> children_;
};

}  // namespace Parvel
