#pragma once
// The object factory of "parvel.xml": it walks one element, creates a configuration object per child element
// (in type order 0 to 10, then document order), lets each read itself and attaches it to its parent. Readers
// fill the attributes of one element kind; absent optional attributes leave their fields alone. A required
// attribute that is missing or does not read throws std::runtime_error("deserialization error").

#include "Parvel/ConfigurationObject.h"
#include "tarnwell/URL.h"
#include "tarnwell/XmlDocument.h"

namespace Parvel {

// The reading interface that configuration objects see.
class IConfigurationDeserializer {
public:
    virtual ~IConfigurationDeserializer();
    virtual void CreateChildren(IConfigurationObject& parent) = 0;
    virtual void ReadApplication(tarnwell::URL& path) = 0;
    virtual void ReadComponentReference(tarnwell::URL& path, Bstrlib::BString& component, bool& smart) = 0;
    virtual void ReadPage(int& order, bool& isDefault, Bstrlib::BString& packageName, Bstrlib::BString& title,
                          tarnwell::URL& externalScriptPath, bool& visibility) = 0;
    virtual void ReadDialog(Bstrlib::BString& packageName) = 0;
    virtual void ReadDialogItem(Bstrlib::BString& title) = 0;
    virtual void ReadPreloadImage(tarnwell::URL& path) = 0;
};

class ConfigurationDeserializer final : public IConfigurationDeserializer {
public:
    // Reads the element `node`; lives only for the walk.
    explicit ConfigurationDeserializer(tarnwell::XmlNode node);

    // For each type 0 to 10, each child element of that name in document order: reads its "Name", creates
    // the object, lets it deserialise its whole subtree, then hands it to the parent.
    void CreateChildren(IConfigurationObject& parent) override;
    void ReadApplication(tarnwell::URL& path) override;
    void ReadComponentReference(tarnwell::URL& path, Bstrlib::BString& component, bool& smart) override;
    void ReadPage(int& order, bool& isDefault, Bstrlib::BString& packageName, Bstrlib::BString& title,
                  tarnwell::URL& externalScriptPath, bool& visibility) override;
    void ReadDialog(Bstrlib::BString& packageName) override;
    void ReadDialogItem(Bstrlib::BString& title) override;
    void ReadPreloadImage(tarnwell::URL& path) override;

private:
    void RequireText(const char16_t* name, Bstrlib::BString& text) const;
    void RequireURL(const char16_t* name, tarnwell::URL& url) const;
    void RequireInt(const char16_t* name, int& value) const;
    void OptionalText(const char16_t* name, Bstrlib::BString& text) const;
    void OptionalFlag(const char16_t* name, bool& flag) const;
    void OptionalURL(const char16_t* name, tarnwell::URL& url) const;

    tarnwell::XmlNode node_;
};

}  // namespace Parvel
