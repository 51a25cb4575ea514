#pragma once
// ComponentReference: a named reference from a page or dialog to a component character in a movie package.
// Attaching loads the package's library into a movie's library manager (once; later attaches reuse it).

#include "Parvel/AttachedComponent.h"
#include "Parvel/ConfigurationObject.h"
#include "tarnwell/URL.h"

#include <memory>

namespace ondrel {
class Component;
class Library;
class Movie;
class Node;
}  // namespace ondrel

namespace Parvel {

class ScriptObjectInterface;

class ComponentReference final : public IConfigurationObject {
public:
    ComponentReference() = default;
    // Detaches and destroys the component a script attached and never detached.
    ~ComponentReference() override;
    ComponentReference(const ComponentReference&) = delete;
    ComponentReference& operator=(const ComponentReference&) = delete;

    // A component reference keeps no children: every child is destroyed.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    // Reads "OndrelPath" (relative, made absolute against the program's address), "Component" and
    // "SmartComponent".
    void Deserialize(IConfigurationDeserializer& deserializer) override;

    // The package's library in the movie's library manager, loading the package (library only) and adding it
    // as a referenced library when the manager does not hold it yet. Throws std::runtime_error when the
    // package cannot be loaded.
    ondrel::Library* Attach(ondrel::Movie& movie);
    // Detaches the component from the group and drops the manager's reference to the package; when a script
    // object is given, stops setting it as a global of the package's new script states. The caller destroys
    // the component. True.
    bool Detach(ondrel::Component& component, ondrel::Node& group, ScriptObjectInterface* scriptObject);

    tarnwell::URL& GetPath() { return path_; }
    const Bstrlib::BString& GetComponentName() const { return componentName_; }
    bool IsSmart() const { return smart_; }
    // The component made through a page's script Attach, owned here; null otherwise, and once the node tree
    // it stands in deleted it with itself.
    ondrel::Component* GetComponent() const { return component_.get(); }
    void SetComponent(std::unique_ptr<ondrel::Component> component) { component_.reset(std::move(component)); }
    // Hands the script-attached component over to the caller (null when none).
    std::unique_ptr<ondrel::Component> TakeComponent() { return component_.release(); }

private:
    tarnwell::URL path_;
    Bstrlib::BString componentName_;
    AttachedComponent component_;
    bool smart_ = false;
};

}  // namespace Parvel
