/*
 * Implements one node of a dialog's item tree, filled from configuration or by CreateChild. Both
 * ways end in AppendChild, which makes the child collection on first use.
 */
#include "Parvel/DialogItem.h"

#include "Parvel/Application.h"
#include "Parvel/ConfigurationDeserializer.h"

namespace Parvel {

void* DialogItem::s_pvSwigType = nullptr;

void DialogItem::AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                        std::unique_ptr<IConfigurationObject> child) {
    if (type != ConfigurationType_DialogItem) return;
    std::shared_ptr<DialogItem> item(static_cast<DialogItem*>(child.release()));
    // The name comes from the parent, since Deserialize reads only the title.
    item->SetName(std::move(name));
    AppendChild(std::move(item));
}

void DialogItem::Deserialize(IConfigurationDeserializer& deserializer) {
    deserializer.ReadDialogItem(title_);
    deserializer.CreateChildren(*this);
}

Bstrlib::BString DialogItem::GetTitle() const {
    Application* application = Application::Find();
    // The title is looked up on each call; without an application the raw text is returned.
    return application != nullptr ? application->GetLocalizedString(title_) : title_;
}

DialogItem& DialogItem::CreateChild(Bstrlib::BString name) {
    auto child = std::make_shared<DialogItem>();
    child->SetName(std::move(name));
    // The reference is taken first because the move leaves the local pointer empty.
    DialogItem& created = *child;
    AppendChild(std::move(child));
    return created;
}

void DialogItem::AppendChild(std::shared_ptr<DialogItem> child) {
    if (children_ == nullptr) children_ = new DialogItemCollection();
    children_->Append(std::move(child));
}

}  // namespace Parvel
