/*
 * Reads an image path from the configuration and makes a relative one absolute against the current
 * module's URL; any child objects are discarded.
 */
#include "Parvel/PreloadImage.h"

#include "Parvel/ConfigurationDeserializer.h"

namespace Parvel {

void PreloadImage::AddConfigurationObject(std::int32_t, Bstrlib::BString, std::unique_ptr<IConfigurationObject>) {}

void PreloadImage::Deserialize(IConfigurationDeserializer& deserializer) {
    deserializer.ReadPreloadImage(path_);
    if (path_.GetType() == tarnwell::URLType_Relative) {
        path_ = tarnwell::URL::MakeAbsolute(tarnwell::URL::GetCurrentModuleUrl(), path_);
    }
}

}  // namespace Parvel
