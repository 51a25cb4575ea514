#pragma once
// The objects built from "parvel.xml". The deserializer creates one object per element, lets it read its own
// attributes (and build its children) through Deserialize, and hands it to its parent through
// AddConfigurationObject, which takes ownership: the parent keeps the child or destroys it.

#include "Bstrlib/BString.h"

#include <cstdint>
#include <memory>

namespace Parvel {

class IConfigurationDeserializer;

// The type number of each element; the deserializer creates children in this order.
enum ConfigurationType : std::int32_t {
    ConfigurationType_ComponentReference = 0,
    ConfigurationType_Page = 1,
    ConfigurationType_PageGroup = 2,
    ConfigurationType_Navigation = 3,
    ConfigurationType_Application = 4,
    ConfigurationType_DialogManager = 5,
    ConfigurationType_Dialog = 6,
    ConfigurationType_DialogGroup = 7,
    ConfigurationType_DialogItem = 8,
    ConfigurationType_SimpleDialog = 9,
    ConfigurationType_PreloadImage = 10,
};

class IConfigurationObject {
public:
    virtual ~IConfigurationObject() = default;
    // Takes ownership of a child of that type and "Name"; a child this object does not keep is destroyed.
    virtual void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                        std::unique_ptr<IConfigurationObject> child) = 0;
    // Reads the object's attributes through the deserializer, then creates its children.
    virtual void Deserialize(IConfigurationDeserializer& deserializer) = 0;
};

}  // namespace Parvel
