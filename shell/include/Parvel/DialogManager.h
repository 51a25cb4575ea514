#pragma once
// DialogManager as read from "parvel.xml": the root dialog group (with an empty address) and the root movie
// dialogs are shown in.

#include "Parvel/ConfigurationObject.h"
#include "Parvel/DialogGroup.h"

#include "ondrel/Movie.h"

#include <boost/intrusive_ptr.hpp>


namespace Parvel {

class DialogManager final : public IConfigurationObject {
public:
    DialogManager();
    ~DialogManager() override;
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // A dialog group child becomes the root group (replacing one before); others are destroyed.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    void Deserialize(IConfigurationDeserializer& deserializer) override;

    DialogGroup* GetRootGroup() const { return rootGroup_.get(); }
    void SetMovie(ondrel::Movie* movie);
    ondrel::Movie* GetMovie() const { return movie_.get(); }

    // Whether new dialogs may show; off while a page hand-over runs.
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    std::unique_ptr<DialogGroup> rootGroup_;
    boost::intrusive_ptr<ondrel::Movie> movie_;
    bool enabled_ = true;
};

}  // namespace Parvel
