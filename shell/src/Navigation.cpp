#include "Parvel/Navigation.h"

#include "Parvel/ConfigurationDeserializer.h"

#include "ondrel/Movie.h"
#include "ondrel/Node.h"
#include "ondrel/Scene.h"

#include <stdexcept>

namespace Parvel {

void* Navigation::s_pvSwigType = nullptr;

Navigation::~Navigation() = default;

void Navigation::AddConfigurationObject(std::int32_t type, Bstrlib::BString,
                                        std::unique_ptr<IConfigurationObject> child) {
    if (type != ConfigurationType_PageGroup) return;
    topLevelGroup_.reset(static_cast<PageGroup*>(child.release()));
    topLevelGroup_->SetPath(tarnwell::URL(u"Parvel://"), 0);
}

void Navigation::Deserialize(IConfigurationDeserializer& deserializer) { deserializer.CreateChildren(*this); }

ondrel::Node& Navigation::GetGizmoDock() {
    ondrel::Asset* found = nullptr;
    ondrel::Scene* root = movie_ != nullptr ? movie_->GetActiveScene() : nullptr;
    ondrel::Node* dock = nullptr;
    if (root != nullptr && root->FindFirst(Bstrlib::BString(u"GizmoDock"), found)) {
        dock = dynamic_cast<ondrel::Node*>(found);
    }
    if (dock == nullptr) {
        throw std::runtime_error("Navigation::Navigate could not find the ondrel group GizmoDock");
    }
    return *dock;
}

void Navigation::SetMovie(ondrel::Movie* movie) { movie_ = movie; }

void Navigation::SetCurrentAddress(const tarnwell::URL& address) {
    currentAddress_ = address;
    hasCurrentRequest_ = true;
}

}  // namespace Parvel
