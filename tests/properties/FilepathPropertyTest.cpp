// Path properties: paths from documents are taken relative to the document's folder, and the owner hears
// of the path once, when it is final.

#include "PropertyTestKit.h"

#include "ondrel/FilepathProperty.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/PropertyList.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace properties_test {
namespace {

using Bstrlib::BString;
using ondrel::NameHash;

using FilepathLoad = DocumentTest;

// A path without a leading backslash gets the folder passed to Load put in front, while one that
// starts with a backslash stays as written. Both are run through the same listener, so the case
// that needs no resolving must notify in the same way as the one that does.
TEST_P(FilepathLoad, ResolvesAgainstTheDocumentFolderAndNotifiesEveryLoadWithTheResult) {
    struct Case {
        const char16_t* written;
        const char16_t* resolved;
    };
    const Case cases[] = {
        {u"images\\a.png", u"\\Storage\\Movie\\images\\a.png"},
        {u"\\Windows\\a.png", u"\\Windows\\a.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.written));
        testkit::DocumentBuilder builder;
        builder.Node(u"Sprite").Property(u"Texture Path").String(u"Value", c.written);

        ondrel::FilepathProperty path;
        ondrel::PropertyList list;
        list.Add(NameHash(u"Texture Path"), &path);
        // What a listener sees must already be the final path: it is read back inside the handler too.
        std::vector<BString> heard;
        std::vector<BString> readInside;
        struct Listener {
            std::vector<BString>* heard;
            std::vector<BString>* readInside;
            ondrel::FilepathProperty* property;
            void OnChanged(const BString& value) {
                heard->push_back(value);
                readInside->push_back(property->Get());
            }
        } listener{&heard, &readInside, &path};
        // Connected before the load, so the first notification is caught. The handler works
        // through pointers to the two vectors and to path, which is why they are declared ahead of
        // it and live longer.
        path.OnValueChanged.Connect(&listener, &Listener::OnChanged);

        const ondrel::DeserializerNodePtr node = Load(builder, u"Sprite", u"\\Storage\\Movie\\");
        ASSERT_TRUE(node);
        list.Load(*node);

        EXPECT_EQ(path.Get(), BString(c.resolved));
        // The document's own text stays available beside the resolved path: for the first case Get
        // gives \Storage\Movie\images\a.png and GetWrittenPath still gives images\a.png.
        EXPECT_EQ(path.GetWrittenPath(), BString(c.written));
        // A single entry shows there was no earlier notification with the unresolved path.
        EXPECT_EQ(heard, std::vector<BString>{BString(c.resolved)});
        EXPECT_EQ(readInside, std::vector<BString>{BString(c.resolved)});

        // Loading the path it already holds tells it again.
        list.Load(*node);
        // A load differs here from Set, which stays silent when the value is equal.
        EXPECT_EQ(heard, (std::vector<BString>{BString(c.resolved), BString(c.resolved)}));
    }
}

TEST_P(FilepathLoad, IsNeverAnimatedAndIgnoresKeyframes) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& property = builder.Node(u"Sound").Property(u"Sound File");
    property.Bool(u"Animated", true).String(u"Value", u"ring.wav");
    // The keyframe names another file than Value, so a path taken from the track would show up as
    // other.wav.
    property.Child(u"Keyframes").Child(u"Keyframe").Int(u"Frame", 0).String(u"Value", u"other.wav");

    ondrel::FilepathProperty path;
    // For other kinds this switch is what makes a load read "Animated". A path must take its Value
    // even with the switch on.
    path.SetAnimatable(true);
    ondrel::PropertyList list;
    list.Add(NameHash(u"Sound File"), &path);
    const ondrel::DeserializerNodePtr node = Load(builder, u"Sound", u"\\Sounds\\");
    ASSERT_TRUE(node);
    list.Load(*node);

    EXPECT_FALSE(path.IsAnimated());
    EXPECT_EQ(path.Get(), BString(u"\\Sounds\\ring.wav"));
    EXPECT_EQ(list.GetAnimatedCount(), 0);
}

PROPERTIES_FOR_EACH_FORMAT(FilepathLoad);

TEST(FilepathProperty, SetStoresThePathAsGivenAndCopiesTakeOnlyThePath) {
    ondrel::FilepathProperty path;
    ChangeRecorder<BString> changes(path);
    path.Set(BString(u"fonts\\a.ttf"));
    // Setting an equal path is no change, so the recorder still holds one entry after both calls.
    path.Set(BString(u"fonts\\a.ttf"));
    // Set has no document folder to work with, so a relative path stays relative.
    EXPECT_EQ(path.Get(), BString(u"fonts\\a.ttf"));
    EXPECT_EQ(changes.values(), std::vector<BString>{BString(u"fonts\\a.ttf")});

    ondrel::FilepathProperty copy(path);
    copy.Set(BString(u"b.ttf"));
    EXPECT_EQ(changes.count(), 1u);  // the copy has no listeners
    EXPECT_FALSE(copy.IsAnimatable());

    EXPECT_TRUE(path.Assign(copy));
    EXPECT_EQ(path.Get(), BString(u"b.ttf"));
    ondrel::StringProperty text(BString(u"c.ttf"));
    // A string property also holds a BString, yet it is another kind: Assign returns false and the
    // path keeps b.ttf.
    EXPECT_FALSE(path.Assign(text));
    EXPECT_EQ(path.Get(), BString(u"b.ttf"));
}

}  // namespace
}  // namespace properties_test
