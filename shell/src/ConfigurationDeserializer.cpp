/*
 * Turns the XML configuration into objects. CreateChildren() makes an object for each known child
 * element and has it read its own attributes through a deserializer on that element, which
 * recurses for nested elements. The Read methods define which attributes an element needs: the
 * Require helpers throw when one cannot be read, and the Optional helpers let the read fail
 * quietly.
 */
#include "Parvel/ConfigurationDeserializer.h"

#include "ConfigurationFactory.h"

#include "platform/Text.h"

#include <stdexcept>

namespace Parvel {

using Bstrlib::BString;

namespace {

// The element name of each type number, in the order children are created.
constexpr const char16_t* kElementNames[] = {
    u"ComponentReference", u"Page",       u"PageGroup",  u"Navigation",   u"Application",  u"DialogManager",
    u"Dialog",             u"DialogGroup", u"DialogItem", u"SimpleDialog", u"PreloadImage",
};

[[noreturn]] void Fail() { throw std::runtime_error("deserialization error"); }

}  // namespace

IConfigurationDeserializer::~IConfigurationDeserializer() = default;

ConfigurationDeserializer::ConfigurationDeserializer(tarnwell::XmlNode node) : node_(std::move(node)) {}

// Goes by type number, not by document order: a Navigation element (3) is handed over before a
// DialogManager (5) even if it stands after it in the file. Elements with other names are ignored.
void ConfigurationDeserializer::CreateChildren(IConfigurationObject& parent) {
    for (std::int32_t type = 0; type <= ConfigurationType_PreloadImage; ++type) {
        // The number is an index into kElementNames, so the table and the ConfigurationType values
        // must keep the same order, with PreloadImage last in both.
        const BString elementName(kElementNames[type]);
        for (tarnwell::XmlNode child = node_.GetChild(elementName); child.IsValid();
             child = child.GetNextSibling(elementName)) {
            BString name;
            // The result is not checked: a child without a Name attribute is still created.
            child.GetAttributeText(BString(u"Name"), name);
            std::unique_ptr<IConfigurationObject> object = CreateConfigurationObject(type);
            ConfigurationDeserializer childDeserializer(child);
            // The child is complete, with its own children, before the parent receives it. If
            // reading throws, the child is freed and the parent never sees it.
            object->Deserialize(childDeserializer);
            parent.AddConfigurationObject(type, name, std::move(object));
        }
    }
}

void ConfigurationDeserializer::ReadApplication(tarnwell::URL& path) { RequireURL(u"OndrelPath", path); }

void ConfigurationDeserializer::ReadComponentReference(tarnwell::URL& path, BString& component, bool& smart) {
    RequireURL(u"OndrelPath", path);
    RequireText(u"Component", component);
    OptionalFlag(u"SmartComponent", smart);
}

void ConfigurationDeserializer::ReadPage(int& order, bool& isDefault, BString& packageName, BString& title,
                                         tarnwell::URL& externalScriptPath, bool& visibility) {
    RequireInt(u"Order", order);
    OptionalFlag(u"Default", isDefault);
    RequireText(u"PackageName", packageName);
    OptionalText(u"Title", title);
    OptionalURL(u"ExternalScriptPath", externalScriptPath);
    OptionalFlag(u"Visibility", visibility);
}

void ConfigurationDeserializer::ReadDialog(BString& packageName) { RequireText(u"PackageName", packageName); }

void ConfigurationDeserializer::ReadDialogItem(BString& title) { OptionalText(u"Title", title); }

void ConfigurationDeserializer::ReadPreloadImage(tarnwell::URL& path) { RequireURL(u"Path", path); }

void ConfigurationDeserializer::RequireText(const char16_t* name, BString& text) const {
    if (!node_.GetAttributeText(BString(name), text)) Fail();
}

void ConfigurationDeserializer::RequireURL(const char16_t* name, tarnwell::URL& url) const {
    if (!node_.GetAttributeAsURL(BString(name), url)) Fail();
}

void ConfigurationDeserializer::RequireInt(const char16_t* name, int& value) const {
    BString text;
    std::int32_t scanned = 0;
    // The attribute must exist and yield one number. Scanning into a local leaves the caller's
    // value untouched when either test fails.
    if (!node_.GetAttributeText(BString(name), text) ||
        platform::Scan(std::u16string_view(text.data(), static_cast<std::size_t>(text.length())), u"%d",
                       &scanned) != 1) {
        Fail();
    }
    value = scanned;
}

void ConfigurationDeserializer::OptionalText(const char16_t* name, BString& text) const {
    node_.GetAttributeText(BString(name), text);
}

void ConfigurationDeserializer::OptionalFlag(const char16_t* name, bool& flag) const {
    node_.GetAttributeAsBool(BString(name), flag);
}

void ConfigurationDeserializer::OptionalURL(const char16_t* name, tarnwell::URL& url) const {
    // Read into a local first, so a failed read cannot disturb the URL the caller already has.
    tarnwell::URL read;
    if (node_.GetAttributeAsURL(BString(name), read)) url = read;
}

}  // namespace Parvel
