#pragma once
// DialogItem: one entry of a simple dialog's item tree, read from "parvel.xml": a title and child items in
// document order, each named after its element.

#include "Parvel/ConfigurationObject.h"

#include <vector>

namespace Parvel {

class DialogItem final : public IConfigurationObject {
public:
    // DialogItem children are appended in document order; others are destroyed.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    void Deserialize(IConfigurationDeserializer& deserializer) override;

    const Bstrlib::BString& GetName() const { return name_; }
    void SetName(Bstrlib::BString name) { name_ = std::move(name); }
    const Bstrlib::BString& GetTitle() const { return title_; }
    const std::vector<std::unique_ptr<DialogItem>>& GetChildren() const { return children_; }

private:
    Bstrlib::BString name_;
    Bstrlib::BString title_;
    std::vector<std::unique_ptr<DialogItem>> children_;
};

}  // namespace Parvel
