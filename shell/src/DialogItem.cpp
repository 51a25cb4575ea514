#include "Parvel/DialogItem.h"

#include "Parvel/ConfigurationDeserializer.h"

namespace Parvel {

void DialogItem::AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                        std::unique_ptr<IConfigurationObject> child) {
    if (type != ConfigurationType_DialogItem) return;
    std::unique_ptr<DialogItem> item(static_cast<DialogItem*>(child.release()));
    item->SetName(std::move(name));
    children_.push_back(std::move(item));
}

void DialogItem::Deserialize(IConfigurationDeserializer& deserializer) {
    deserializer.ReadDialogItem(title_);
    deserializer.CreateChildren(*this);
}

}  // namespace Parvel
