#pragma once
// What the component tests share: characters and property values written as documents, and a host clip
// attached on its own (it opens its script state and namespace) into which components are attached.

#include "kit/TempDeviceRoot.h"
#include "kit/DocumentBuilder.h"
#include "kit/TraceCapture.h"

#include "ondrel/Component.h"
#include "ondrel/ComponentClip.h"
#include "ondrel/MovieClip.h"
#include "ondrel/NameHash.h"
#include "ondrel/XmlDeserializer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace component_test {

using CharacterPtr = boost::intrusive_ptr<ondrel::ComponentClipCharacter>;

// Writes the movie "\\pages.odv" whose own library holds the component characters "Face" (id 1) and "Hand"
// (id 2), each a clip of that instance name.
inline bool WritePagesMovie() {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    testkit::DocumentNode& library = movie.Child(u"LibraryManager").Child(u"Library");
    for (const auto& [id, name] : {std::pair{1, u"Face"}, std::pair{2, u"Hand"}}) {
        testkit::DocumentNode& character = library.Child(u"Character");
        character.String(u"Type", u"ComponentClipCharacter");
        character.Property(u"LibraryID").Int(u"Value", id);
        character.Property(u"Name").String(u"Value", name);
        character.Child(u"Object").String(u"Type", u"MovieClip").Property(u"Instance Name").String(u"Value", name);
    }
    return builder.WriteXml(u"\\pages.odv");
}

class ComponentTest : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        ASSERT_TRUE(host.OnAttached(ondrel::ObjectContext()));
    }

    void TearDown() override {
        host.OnDetached();
        TempDeviceRoot::TearDown();
    }

    // A character whose clip carries the instance name `clipName`.
    CharacterPtr Character(const std::u16string& clipName) {
        testkit::DocumentBuilder builder;
        testkit::DocumentNode& entry = builder.Node(u"Character");
        entry.String(u"Type", u"ComponentClipCharacter");
        entry.Property(u"LibraryID").Int(u"Value", 1);
        entry.Property(u"Name").String(u"Value", clipName);
        entry.Child(u"Object").String(u"Type", u"MovieClip").Property(u"Instance Name").String(u"Value", clipName);
        CharacterPtr character(new ondrel::ComponentClipCharacter());
        ondrel::DeserializerNodePtr node = Read(builder, u"Character");
        EXPECT_TRUE(character->Load(node, nullptr));
        return character;
    }

    void SetFlag(ondrel::Asset& asset, const std::u16string& property, bool value) {
        testkit::DocumentBuilder builder;
        builder.Node(u"Object").Property(property).Bool(u"Value", value);
        ASSERT_TRUE(asset.GetPropertyList()->Load(*Read(builder, u"Object")));
    }

    // The asset registered under the name in the host's namespace; null when none.
    ondrel::Asset* HostName(const char16_t* name) {
        ondrel::Asset* found = nullptr;
        return host.GetNamespace()->Find(Bstrlib::BString(name), found) ? found : nullptr;
    }

    // A new component attached to the host (which owns it).
    ondrel::Component* Attached() {
        auto* component = new ondrel::Component();
        EXPECT_TRUE(host.Attach(component));
        return component;
    }

    ondrel::DeserializerNodePtr Read(const testkit::DocumentBuilder& builder, const std::u16string& name) {
        const std::u16string path = u"\\doc" + std::u16string(1, static_cast<char16_t>(u'a' + documents_++)) + u".odv";
        EXPECT_TRUE(builder.WriteXml(path));
        ondrel::XmlDeserializerDocument document;
        EXPECT_TRUE(document.Open(path.c_str()));
        ondrel::DeserializerNodePtr node;
        EXPECT_TRUE(document.GetNode(ondrel::NameHash(name.c_str()), node));
        return node;
    }

    ondrel::MovieClip host;

private:
    int documents_ = 0;
};

}  // namespace component_test
