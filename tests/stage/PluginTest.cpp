/*
 * Checks how plug-ins decide whether a request is theirs and what they hand back. An asset plug-in
 * compares the type name exactly and, on a match, stores a new object in the caller's pointer,
 * which the caller then owns; a refusal or a failed construction leaves that pointer alone. A
 * character plug-in only looks for the extension as text within its list, which is a looser match.
 */
#include "kit/TraceCapture.h"
#include "ondrel/AssetPlugin.h"
#include "ondrel/Behavior.h"
#include "ondrel/CharacterPlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace {

using ondrel::Asset;

class ProbeAsset : public Asset {};

class UnallocatableAsset : public Asset {
public:
    // Throws from the constructor, so creation fails just as it would without memory, but
    // predictably.
    UnallocatableAsset() { throw std::bad_alloc(); }
};

// A marker that is neither null nor a real object, to tell "left alone" from "set to null". It is
// only compared, never dereferenced.
Asset* const kUntouched = reinterpret_cast<Asset*>(0x10);

TEST(AssetPluginTest, CreatesOnlyForItsExactName) {
    struct Case {
        const char16_t* typeName;
        bool creates;
    };
    const Case cases[] = {{u"Probe", true},  {u"probe", false}, {u"PROBE", false}, {u"Prob", false},
                          {u"Probes", false}, {u" Probe", false}, {u"", false}};
    ondrel::AssetPluginOf<ProbeAsset> plugin(u"Probe");

    for (const Case& c : cases) {
        Asset* out = kUntouched;
        EXPECT_EQ(plugin.Create(c.typeName, &out), c.creates) << platform::Utf16ToUtf8(c.typeName);
        if (c.creates) {
            std::unique_ptr<Asset> created(out);
            EXPECT_NE(dynamic_cast<ProbeAsset*>(created.get()), nullptr);
        } else {
            EXPECT_EQ(out, kUntouched);
        }
    }
}

TEST(AssetPluginTest, CreatesAnEngineAssetThatCarriesItsTypeNames) {
    ondrel::AssetPluginOf<ondrel::Behavior> plugin(u"Behavior");
    Asset* out = nullptr;
    ASSERT_TRUE(plugin.Create(u"Behavior", &out));
    std::unique_ptr<Asset> created(out);
    EXPECT_TRUE(created->TypeOf(u"Asset"));
    EXPECT_TRUE(created->TypeOf(u"Behavior"));
    EXPECT_EQ(std::u16string(created->GetTypeName()), u"Behavior");
}

// Passed on, so that a load does not take the object for one of a type nobody knows and skip it.
TEST(AssetPluginTest, AnObjectThatCannotBeAllocatedIsReportedAndPassedOn) {
    // Must exist before Create runs, to catch the assert that is reported ahead of the rethrown
    // exception.
    TraceCapture trace;
    ondrel::AssetPluginOf<UnallocatableAsset> plugin(u"Unallocatable");
    Asset* out = kUntouched;

    EXPECT_THROW(plugin.Create(u"Unallocatable", &out), std::bad_alloc);

    EXPECT_EQ(out, kUntouched);
    EXPECT_EQ(trace.Lines(),
              std::vector<std::string>{"ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - false in AssetPlugin at line 39"});
}

// Exposes the extension rule of character plug-ins; creates nothing.
class ExtensionProbe : public ondrel::CharacterPlugin {
public:
    using CharacterPlugin::CharacterPlugin;
    using CharacterPlugin::ClaimsExtension;
    bool CreateForExtension(const Bstrlib::BString&, boost::intrusive_ptr<ondrel::BaseCharacter>&) override {
        return false;
    }
    bool Create(const Bstrlib::BString&, boost::intrusive_ptr<ondrel::BaseCharacter>&) override { return false; }
};

TEST(CharacterPluginTest, ClaimsTextThatOccursAnywhereInItsExtensionList) {
    struct Case {
        const char16_t* extension;
        bool claimed;
    };
    // The list is searched as one case-sensitive string: "jpg,png" matches across the comma, while
    // "gif," fails because nothing follows the last entry.
    const Case cases[] = {{u"bmp", true},  {u"png", true},  {u"gif", true},   {u"jpg,png", true},
                          {u"PNG", false}, {u"tga", false}, {u"jpeg", false}, {u"gif,", false}};
    ExtensionProbe plugin(u"bmp,jpg,png,gif");

    for (const Case& c : cases) {
        EXPECT_EQ(plugin.ClaimsExtension(c.extension), c.claimed) << platform::Utf16ToUtf8(c.extension);
    }
}

}  // namespace
