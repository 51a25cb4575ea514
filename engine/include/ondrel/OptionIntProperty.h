#pragma once
// OptionIntProperty: an integer property whose values are GL constants with names. Documents and scripts give
// the number; the option table lists the valid values by name (for tools and scripts). Keyframes hold their
// value until the next one. The tables of the drawables' GL settings are built once per process, on first use,
// and shared by every property that lists them.

#include "ondrel/Export.h"
#include "ondrel/PropertyKinds.h"

#include <cstdint>
#include <vector>

namespace ondrel {

struct NamedOption {
    const char16_t* name;
    std::int32_t value;
};

using OptionTable = std::vector<NamedOption>;

class ONDREL_API OptionIntProperty : public SteppedIntProperty {
public:
    // The table must outlive the property (the shared tables below live for the process).
    OptionIntProperty(std::int32_t value, const OptionTable& options) : SteppedIntProperty(value), options_(&options) {}

    const OptionTable& GetOptions() const { return *options_; }

private:
    const OptionTable* options_;
};

// A sprite's "Depth Write" (0 = no depth test, else the depth function), "Cull Face" (0 = no culling, else
// the faces culled), "Source Blend Factor" and "Dest Blend Factor".
ONDREL_API const OptionTable& DepthWriteOptions();
ONDREL_API const OptionTable& CullFaceOptions();
ONDREL_API const OptionTable& SourceBlendOptions();
ONDREL_API const OptionTable& DestBlendOptions();

// A texture environment's "Environment Mode", its combiner functions ("Combine RGB", "Combine Alpha"), its
// sources, and its RGB and alpha operands.
ONDREL_API const OptionTable& EnvironmentModeOptions();
ONDREL_API const OptionTable& CombineOptions();
ONDREL_API const OptionTable& CombineSourceOptions();
ONDREL_API const OptionTable& RgbOperandOptions();
ONDREL_API const OptionTable& AlphaOperandOptions();

}  // namespace ondrel
