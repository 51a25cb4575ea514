/*
 * Turns an element's type number into a new, empty configuration object that the caller owns.
 * Nothing is read here: the object fills itself when its Deserialize is called. An application
 * element below the root gets a local class that goes through the same reading steps but holds on
 * to none of the results.
 */
#include "ConfigurationFactory.h"

#include "Parvel/ComponentReference.h"
#include "Parvel/ConfigurationDeserializer.h"
#include "Parvel/Dialog.h"
#include "Parvel/DialogGroup.h"
#include "Parvel/DialogItem.h"
#include "Parvel/DialogManager.h"
#include "Parvel/Navigation.h"
#include "Parvel/Page.h"
#include "Parvel/PageGroup.h"
#include "Parvel/PreloadImage.h"

#include <stdexcept>

namespace Parvel {

namespace {

// An "Application" element that is not the root: there is only one application, so it is read in full
// (children included) and then destroyed by its parent.
class NestedApplication final : public IConfigurationObject {
public:
    // The child comes in by value, so it is destroyed as soon as this empty body returns.
    void AddConfigurationObject(std::int32_t, Bstrlib::BString, std::unique_ptr<IConfigurationObject>) override {}
    void Deserialize(IConfigurationDeserializer& deserializer) override {
        // ReadApplication needs somewhere to put the path; the local is dropped on return.
        tarnwell::URL path;
        deserializer.ReadApplication(path);
        deserializer.CreateChildren(*this);
    }
};

}  // namespace

std::unique_ptr<IConfigurationObject> CreateConfigurationObject(std::int32_t type) {
    // Parents downcast their children with static_cast on the type number alone, so each case must
    // build the class they cast to.
    switch (type) {
        case ConfigurationType_ComponentReference:
            return std::make_unique<ComponentReference>();
        case ConfigurationType_Page:
            return std::make_unique<Page>();
        case ConfigurationType_PageGroup:
            return std::make_unique<PageGroup>();
        case ConfigurationType_Navigation:
            return std::make_unique<Navigation>();
        case ConfigurationType_Application:
            return std::make_unique<NestedApplication>();
        case ConfigurationType_DialogManager:
            return std::make_unique<DialogManager>();
        case ConfigurationType_Dialog:
            return std::make_unique<Dialog>();
        case ConfigurationType_DialogGroup:
            return std::make_unique<DialogGroup>();
        case ConfigurationType_DialogItem:
            return std::make_unique<DialogItem>();
        case ConfigurationType_SimpleDialog:
            return std::make_unique<SimpleDialog>();
        case ConfigurationType_PreloadImage:
            return std::make_unique<PreloadImage>();
        default:
            // An unknown number throws, so callers never receive a null object.
            throw std::logic_error("no configuration object of that type");
    }
}

}  // namespace Parvel
