/*
 * Reads a page from the configuration, follows its hidden flag in the store and puts its
 * components into the scene. Component references are filed by name while children are created,
 * and the name-based calls look them up there. SetPath supplies the path from which the store key
 * is built, and the first refresh then subscribes to that key, so later store changes reach the
 * page without another call.
 */
#include "Parvel/Page.h"

#include "Parvel/Application.h"
#include "Parvel/ConfigurationDeserializer.h"
#include "Parvel/ScriptObjectInterface.h"

#include "ondrel/Component.h"
#include "ondrel/Library.h"
#include "ondrel/Movie.h"
#include "ondrel/Node.h"

#include <stdexcept>

namespace Parvel {

using Bstrlib::BString;

void* Page::s_pvSwigType = nullptr;

Page::~Page() {
    // An empty key means no refresh has connected this page, so there is nothing to undo.
    if (watchedKey_.length() == 0) return;
    // Find may return null, in which case the store is not reached and the disconnect is skipped.
    if (Application* application = Application::Find()) {
        if (tarnwell::event<>* changed =
                application->GetStore()->GetValueChangedEvent(Services::Lifetime_Permanent, watchedKey_)) {
            changed->Disconnect(this, &Page::RefreshVisibility);
        }
    }
}

void Page::AddConfigurationObject(std::int32_t type, BString name, std::unique_ptr<IConfigurationObject> child) {
    // Only component references belong under a page; anything else was read for its checks and goes.
    if (type != ConfigurationType_ComponentReference) return;
    // The cast is unchecked: the type code must match the real class of the child.
    std::unique_ptr<ComponentReference> reference(static_cast<ComponentReference*>(child.release()));
    componentReferences_.emplace(name, std::move(reference));
}

void Page::Deserialize(IConfigurationDeserializer& deserializer) {
    deserializer.ReadPage(order_, isDefault_, packageName_, title_, externalScriptPath_, visibility_);
    // An empty path is left empty, so it can still be told apart from a page that has a script.
    if (externalScriptPath_.GetText().length() != 0) {
        externalScriptPath_ = tarnwell::URL::MakeAbsolute(tarnwell::URL::GetCurrentModuleUrl(), externalScriptPath_);
    }
    deserializer.CreateChildren(*this);
}

void Page::SetPath(const tarnwell::URL& path) {
    path_ = path;
    RefreshVisibility();
}

// A path whose text is main/home gives the key main/home.hidden.
BString Page::HiddenKey() {
    BString key = path_.ToString(tarnwell::URLParts_None);
    key += BString(u".hidden");
    return key;
}

void Page::RefreshVisibility() {
    const boost::intrusive_ptr<Services::Store> store = Application::Instance().GetStore();
    const BString key = HiddenKey();
    // Only the value 1 hides the page; 0 or 2, for example, leaves it visible.
    const bool visible = store->GetIntValue(Services::Lifetime_Permanent, key) != 1;
    if (watchedKey_.length() == 0) {
        watchedKey_ = key;
        // The event refuses a second connection of the same listener.
        store->GetValueChangedEvent(Services::Lifetime_Permanent, key)->Connect(this, &Page::RefreshVisibility);
    }
    // Listeners hear about changes only. The first comparison is against the value read from the
    // configuration, so a store that agrees with it raises no event.
    if (visible != visibility_) {
        visibility_ = visible;
        OnVisibilityChanged.Invoke(this);
    }
}

ComponentReference* Page::FindComponentReference(const BString& name) const {
    const auto found = componentReferences_.find(name);
    return found != componentReferences_.end() ? found->second.get() : nullptr;
}

bool Page::ComponentExists(const BString& name) const { return FindComponentReference(name) != nullptr; }

ondrel::Component* Page::Attach(const BString& name, ondrel::Node& group) {
    ComponentReference* reference = FindComponentReference(name);
    if (reference == nullptr) return nullptr;
    // A reference shows one component at a time: a second attach would orphan the first.
    if (reference->GetComponent() != nullptr) return reference->GetComponent();
    auto component = std::make_unique<ondrel::Component>();
    try {
        Attach(*reference, *component, group, true, nullptr);
    } catch (...) {
        // The group must let go of the component before the unwinding unique_ptr deletes it.
        group.Detach(component.get());
        throw;
    }
    reference->SetComponent(std::move(component));
    return reference->GetComponent();
}

bool Page::Detach(const BString& name, ondrel::Node& group) {
    ComponentReference* reference = FindComponentReference(name);
    if (reference == nullptr) return false;
    // Taking the component empties the reference, so a second detach returns false and a later
    // attach can build a new one. The local pointer keeps it alive until the reference has
    // detached it.
    const std::unique_ptr<ondrel::Component> component = reference->TakeComponent();
    if (component == nullptr) return false;
    reference->Detach(*component, group, nullptr);
    return true;
}

// The group must already belong to a movie, since the pointer is used without a test. The caller
// keeps ownership of the component and must detach it if this throws, because it is already in the
// group by then.
void Page::Attach(ComponentReference& reference, ondrel::Component& component, ondrel::Node& group, bool append,
                  ScriptObjectInterface* scriptObject) {
    ondrel::Movie* movie = group.GetMovie();
    ondrel::Library* library = reference.Attach(*movie);
    if (scriptObject != nullptr) {
        // Connected before the component gets its clip, because a Lua state created earlier would
        // not receive the global.
        library->GetMovie()->OnLuaStateCreated.Connect(scriptObject, &ScriptObjectInterface::SetAsGlobal);
    }
    component.SetSmartComponent(reference.IsSmart());
    component.SetIndependentNamespace(true);
    const std::vector<ondrel::Node*>& children = *group.GetChildren();
    // An empty group has no front child to insert before, so it takes the append path as well.
    if (append || children.empty()) {
        group.Attach(&component);
    } else {
        group.AttachBefore(&component, children.front());
    }
    if (!component.SetComponentClipCharacter(library->GetName(), reference.GetComponentName())) {
        throw std::runtime_error("Page::Attach could not set the GizmoRoot character on the root component");
    }
    movie->UpdateReset();
}

BString Page::GetTitle() const { return Application::Instance().GetLocalizedString(title_); }

}  // namespace Parvel
