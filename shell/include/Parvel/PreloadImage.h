#pragma once
// PreloadImage: an image file that enters the texture cache as a persistent texture at launch.

#include "Parvel/ConfigurationObject.h"
#include "tarnwell/URL.h"

namespace Parvel {

class PreloadImage final : public IConfigurationObject {
public:
    // Keeps no children.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    // Reads "Path"; a relative path is made absolute against the program's address, an absolute one stays.
    void Deserialize(IConfigurationDeserializer& deserializer) override;

    tarnwell::URL GetPath() const { return path_; }

private:
    tarnwell::URL path_;
};

}  // namespace Parvel
