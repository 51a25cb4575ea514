#pragma once
// Page: one screen of the home screen, built from a Page element of "parvel.xml". It holds named component
// references (the one named "page" is what navigation shows) and an address under "Parvel://" that its group
// gives it. From then on its visibility follows the permanent setting "<address>.hidden": 1 hides the page,
// anything else shows it.

#include "Parvel/ComponentReference.h"
#include "Parvel/ConfigurationObject.h"
#include "tarnwell/URL.h"
#include "tarnwell/event.h"

#include <map>

namespace ondrel {
class Component;
class Node;
}  // namespace ondrel

namespace Parvel {

class ScriptObjectInterface;

class Page final : public IConfigurationObject {
public:
    Page() = default;
    // Stops following the stored visibility.
    ~Page() override;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Fired with the page when its visibility changes.
    tarnwell::event<Page*> OnVisibilityChanged;

    // Keeps ComponentReference children under their names (the first of a name stays); others are destroyed.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    // Reads its attributes (a given "ExternalScriptPath" is made absolute), then its children.
    void Deserialize(IConfigurationDeserializer& deserializer) override;

    // Gives the page its address and refreshes its visibility from the store, following later changes.
    void SetPath(const tarnwell::URL& path);

    // Script form: a new component of the named reference, attached at the end of the group and owned by the
    // reference (which destroys it when it goes, unless the component was detached or its tree deleted it
    // first); null when no reference has that name. A reference whose component is still attached answers
    // that component.
    ondrel::Component* Attach(const Bstrlib::BString& name, ondrel::Node& group);
    // Detaches and destroys the component of the named reference; false when there is no such reference or
    // it has no component.
    bool Detach(const Bstrlib::BString& name, ondrel::Node& group);
    // Internal form (requests and dialogs): attaches `component` (owned by the caller) into the group, at the
    // end when `append` or the group is empty, else before its first child, bound to the reference's
    // character. With a script object, the package's new script states get it as a global. Throws
    // std::runtime_error when the package does not load or the character cannot be set.
    static void Attach(ComponentReference& reference, ondrel::Component& component, ondrel::Node& group,
                       bool append, ScriptObjectInterface* scriptObject);

    bool ComponentExists(const Bstrlib::BString& name) const;
    const std::map<Bstrlib::BString, std::unique_ptr<ComponentReference>>& GetComponentReferences() const {
        return componentReferences_;
    }
    // The reference of that name; null when none.
    ComponentReference* FindComponentReference(const Bstrlib::BString& name) const;
    tarnwell::URL GetPath() const { return path_; }
    // The title through the application's text look-up ("[[id]]" titles are localised).
    Bstrlib::BString GetTitle() const;
    bool GetVisibility() const { return visibility_; }

    std::int32_t GetOrder() const { return order_; }
    bool IsDefault() const { return isDefault_; }
    const Bstrlib::BString& GetPackageName() const { return packageName_; }
    tarnwell::URL GetExternalScriptPath() const { return externalScriptPath_; }

    static void* s_pvSwigType;

private:
    // Reads "<address>.hidden" and fires OnVisibilityChanged when the visibility changes.
    void RefreshVisibility();
    Bstrlib::BString HiddenKey();

    tarnwell::URL path_;
    std::int32_t order_ = 0;
    bool isDefault_ = false;
    bool visibility_ = true;
    Bstrlib::BString packageName_;
    Bstrlib::BString title_;
    tarnwell::URL externalScriptPath_;
    std::map<Bstrlib::BString, std::unique_ptr<ComponentReference>> componentReferences_;
    // The key whose change event this page listens to; empty until the page has an address.
    Bstrlib::BString watchedKey_;
};

}  // namespace Parvel
