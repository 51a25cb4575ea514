/*
 * Ties a component named in the configuration to the library that holds it. Deserialize() makes
 * the path absolute, and Attach() and Detach() use that path as the library's key in a movie's
 * library manager, so it must not change between them.
 */
#include "Parvel/ComponentReference.h"

#include "Parvel/Application.h"
#include "Parvel/ConfigurationDeserializer.h"
#include "Parvel/ScriptObjectInterface.h"

#include "ondrel/Component.h"
#include "ondrel/Library.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/Movie.h"
#include "ondrel/Node.h"

#include <stdexcept>

namespace Parvel {

ComponentReference::~ComponentReference() {
    // Takes the component out first; it is destroyed on return, after it has left its parent.
    const std::unique_ptr<ondrel::Component> component = component_.release();
    auto* group = component != nullptr ? dynamic_cast<ondrel::Node*>(component->GetParent()) : nullptr;
    if (group == nullptr) return;
    if (group->GetMovie() != nullptr) {
        Detach(*component, *group, nullptr);
    } else {
        // A parent outside a movie has no library manager to reach, so only the parent link is
        // undone.
        group->Detach(component.get());
    }
}

void ComponentReference::AddConfigurationObject(std::int32_t, Bstrlib::BString,
                                                std::unique_ptr<IConfigurationObject>) {}

void ComponentReference::Deserialize(IConfigurationDeserializer& deserializer) {
    deserializer.ReadComponentReference(path_, componentName_, smart_);
    path_ = tarnwell::URL::MakeAbsolute(tarnwell::URL::GetCurrentModuleUrl(), path_);
}

// Reuses a library the movie already knows, so pages that share a path load it once. Otherwise the
// file is loaded as a library only and registered with the manager.
ondrel::Library* ComponentReference::Attach(ondrel::Movie& movie) {
    ondrel::LibraryManager* manager = movie.GetLibraryManager();
    if (ondrel::Library* library = manager->GetLibrary(path_, true)) {
        return library;
    }
    boost::intrusive_ptr<ondrel::Movie> package;
    if (!Application::Instance().LoadMovie(path_, Application::kLoadLibraryOnly, package)) {
        throw std::runtime_error("Parvel::ComponentReference::Attach could not load it's referenced movie.");
    }
    manager->AddReferencedLibrary(package.get());
    return package->GetLibrary();
}

// The group must belong to a movie, which the destructor checks before calling.
bool ComponentReference::Detach(ondrel::Component& component, ondrel::Node& group,
                                ScriptObjectInterface* scriptObject) {
    ondrel::LibraryManager* manager = group.GetMovie()->GetLibraryManager();
    ondrel::Library* library = manager->GetLibrary(path_, false);
    if (scriptObject != nullptr && library != nullptr && library->GetMovie() != nullptr) {
        // Without this, a Lua state created later would call into a script object that may be
        // gone.
        library->GetMovie()->OnLuaStateCreated.Disconnect(scriptObject, &ScriptObjectInterface::SetAsGlobal);
    }
    group.Detach(&component);
    manager->RemoveReferencedLibrary(path_.ToString(tarnwell::URLParts_All));
    return true;
}

}  // namespace Parvel
