#include "Parvel/DialogManager.h"

#include "Parvel/ConfigurationDeserializer.h"

#include "ondrel/Movie.h"

namespace Parvel {

DialogManager::DialogManager() = default;
DialogManager::~DialogManager() = default;

void DialogManager::AddConfigurationObject(std::int32_t type, Bstrlib::BString,
                                           std::unique_ptr<IConfigurationObject> child) {
    if (type != ConfigurationType_DialogGroup) return;
    rootGroup_.reset(static_cast<DialogGroup*>(child.release()));
}

void DialogManager::Deserialize(IConfigurationDeserializer& deserializer) { deserializer.CreateChildren(*this); }

void DialogManager::SetMovie(ondrel::Movie* movie) { movie_ = movie; }

}  // namespace Parvel
