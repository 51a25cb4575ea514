#pragma once
// The configuration object of each element type, constructed empty.

#include "Parvel/ConfigurationObject.h"

#include <memory>

namespace Parvel {

// An object for type numbers 0 to 10; an "Application" element below the root gets a stand-in that reads the
// element (its required attributes still count) and keeps nothing.
std::unique_ptr<IConfigurationObject> CreateConfigurationObject(std::int32_t type);

}  // namespace Parvel
