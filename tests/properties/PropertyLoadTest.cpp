// Loading properties from documents, the same description written in both formats.

#include "PropertyTestKit.h"
#include "kit/FixedRaw.h"

#include "ondrel/FilepathProperty.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace properties_test {
namespace {

using Bstrlib::BString;
using ondrel::NameHash;
using tarnwell::fixed;

using testkit::Raw;

// One property of every kind, registered under the names the document uses, each with a recorder.
struct EveryKind {
    // The recorders are already connected when this body runs, because member initialisers come
    // first. A test can therefore count every change from the moment it has an EveryKind, its own
    // calls to Set included.
    EveryKind() {
        const std::pair<const char16_t*, ondrel::IProperty*> names[] = {
            {u"Opacity", &fixedValue},   {u"Duration", &intValue},     {u"Step", &steppedValue},
            {u"Visible", &boolValue},    {u"Instance Name", &text},    {u"Color", &color},
            {u"Offset", &offset},        {u"Size", &size},             {u"Position", &position},
            {u"Viewport", &viewport},    {u"Rectangle", &mask},        {u"Texture Path", &path}};
        for (const auto& [name, property] : names) {
            // Checked here, so a registration that fails is reported as such and not as a value
            // missing after the load.
            EXPECT_TRUE(list.Add(NameHash(name), property));
        }
    }

    ondrel::FixedProperty fixedValue;
    ondrel::IntProperty intValue;
    ondrel::SteppedIntProperty steppedValue;
    ondrel::BoolProperty boolValue;
    ondrel::StringProperty text;
    ondrel::ColorProperty color;
    ondrel::Vector2Property offset;
    ondrel::SizeProperty size;
    ondrel::Vector3Property position;
    ondrel::RectFProperty viewport;
    ondrel::MaskRectProperty mask;
    ondrel::FilepathProperty path;
    // Holds pointers to the properties above. Being declared after them, it is destroyed before
    // they are.
    ondrel::PropertyList list;

    // Members are initialised in declaration order, so the recorders must stay below the
    // properties they connect to. A new kind needs its property above, its recorder here and its
    // name in the constructor's table.
    ChangeRecorder<fixed> fixedChanges{fixedValue};
    ChangeRecorder<std::int32_t> intChanges{intValue};
    ChangeRecorder<std::int32_t> steppedChanges{steppedValue};
    ChangeRecorder<bool> boolChanges{boolValue};
    ChangeRecorder<BString> textChanges{text};
    ChangeRecorder<ondrel::Color> colorChanges{color};
    ChangeRecorder<ondrel::Vector2> offsetChanges{offset};
    ChangeRecorder<ondrel::SizePair> sizeChanges{size};
    ChangeRecorder<ondrel::Vector3> positionChanges{position};
    ChangeRecorder<ondrel::RectF> viewportChanges{viewport};
    ChangeRecorder<ondrel::RectF> maskChanges{mask};
    ChangeRecorder<BString> pathChanges{path};
};

// Each recorder heard exactly one change, and it was the property's value.
template <class Property, class T>
void ExpectLoadedOnce(const char* what, const Property& property, const ChangeRecorder<T>& changes,
                      const T& expected) {
    // The same checks run for many kinds, so the label is what tells in a failure message which
    // one broke.
    SCOPED_TRACE(what);
    EXPECT_TRUE(property.Get() == expected);
    // Guards the index below. A failed ASSERT returns from this helper alone, so the calling test
    // goes on to its next kind.
    ASSERT_EQ(changes.count(), 1u);
    EXPECT_TRUE(changes.values()[0] == expected);
}

using PropertyLoad = DocumentTest;

TEST_P(PropertyLoad, EveryKindTakesItsValueAndNotifiesOnce) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    // Three and 5/65536: the small fraction would be lost if either format rounded the number on
    // its way through.
    movie.Property(u"Opacity").Fixed(u"Value", Raw(3 * 65536 + 5));
    movie.Property(u"Duration").Int(u"Value", 42);
    movie.Property(u"Step").Int(u"Value", -7);
    movie.Property(u"Visible").Bool(u"Value", true);
    // Mixes characters outside ASCII with &, < and >, which XML has to escape, so both the
    // encoding and the escaping must survive the round trip.
    movie.Property(u"Instance Name").String(u"Value", u"Sch\u00f6n \u2713 & <done>");
    movie.Property(u"Color").Color(u"Value", 1, 2, 3, 4);
    // These are -1 and 1.5, a negative number and one with a fraction.
    movie.Property(u"Offset").Vector2(u"Value", Raw(-65536), Raw(98304));
    movie.Property(u"Size").Size(u"Value", Raw(480 * 65536), Raw(640 * 65536));
    // The extremes of the raw range: steps of 1/65536 next to the largest 32-bit signed number.
    movie.Property(u"Position").Vector3(u"Value", Raw(1), Raw(-2), Raw(0x7FFFFFFF));
    movie.Property(u"Viewport").Rect(u"Value", Raw(10), Raw(20), Raw(30), Raw(40));
    movie.Property(u"Rectangle").Rect(u"Value", Raw(-5), Raw(-6), Raw(7), Raw(8));
    // The leading backslash keeps the path as written, so no document folder is needed in the Load
    // call below.
    movie.Property(u"Texture Path").String(u"Value", u"\\Windows\\a.png");

    EveryKind kinds;
    const ondrel::DeserializerNodePtr node = Load(builder, u"Movie");
    ASSERT_TRUE(node);
    EXPECT_TRUE(kinds.list.Load(*node));

    ExpectLoadedOnce("fixed", kinds.fixedValue, kinds.fixedChanges, Raw(3 * 65536 + 5));
    ExpectLoadedOnce("int", kinds.intValue, kinds.intChanges, 42);
    ExpectLoadedOnce("stepped int", kinds.steppedValue, kinds.steppedChanges, -7);
    ExpectLoadedOnce("bool", kinds.boolValue, kinds.boolChanges, true);
    ExpectLoadedOnce("string", kinds.text, kinds.textChanges, BString(u"Sch\u00f6n \u2713 & <done>"));
    ExpectLoadedOnce("color", kinds.color, kinds.colorChanges, ondrel::Color(1, 2, 3, 4));
    ExpectLoadedOnce("vector2", kinds.offset, kinds.offsetChanges, ondrel::Vector2{Raw(-65536), Raw(98304)});
    ExpectLoadedOnce("size", kinds.size, kinds.sizeChanges, ondrel::SizePair{Raw(480 * 65536), Raw(640 * 65536)});
    // This constructor takes raw numbers, so 1 and -2 match the Raw(1) and Raw(-2) written above.
    ExpectLoadedOnce("vector3", kinds.position, kinds.positionChanges, ondrel::Vector3(1, -2, 0x7FFFFFFF));
    ExpectLoadedOnce("rectf", kinds.viewport, kinds.viewportChanges, ondrel::RectF{Raw(10), Raw(20), Raw(30), Raw(40)});
    ExpectLoadedOnce("mask rect", kinds.mask, kinds.maskChanges, ondrel::RectF{Raw(-5), Raw(-6), Raw(7), Raw(8)});
    ExpectLoadedOnce("path", kinds.path, kinds.pathChanges, BString(u"\\Windows\\a.png"));
    // Nothing was animated, so the list has nothing to step.
    EXPECT_EQ(kinds.list.GetAnimatedCount(), 0);
}

TEST_P(PropertyLoad, PropertiesTheDocumentLeavesOutKeepTheirDefaultsSilently) {
    testkit::DocumentBuilder builder;
    builder.Node(u"Movie").Property(u"Duration").Int(u"Value", 9);

    EveryKind kinds;
    // The recorder is connected by now and hears this call. That is the one change expected below,
    // so any notification from the load would make it two.
    kinds.fixedValue.Set(Raw(100 * 65536));
    const ondrel::DeserializerNodePtr node = Load(builder, u"Movie");
    ASSERT_TRUE(node);
    EXPECT_TRUE(kinds.list.Load(*node));

    EXPECT_EQ(kinds.intValue.Get(), 9);
    EXPECT_EQ(kinds.fixedValue.Get(), Raw(100 * 65536));
    EXPECT_EQ(kinds.fixedChanges.count(), 1u);  // the owner's own set only
    // The default colour is opaque white and not zeros, so a load that cleared missing properties
    // would show here.
    EXPECT_TRUE(kinds.color.Get() == ondrel::Color());
    EXPECT_EQ(kinds.colorChanges.count(), 0u);
    EXPECT_EQ(kinds.path.Get(), BString());
    EXPECT_EQ(kinds.pathChanges.count(), 0u);
}

// A "Value" of another form: an XML text that converts only in part is no value, and leaves the property as
// it was; binary values carry no type, so a payload reads as the words it has, over the current value. Either
// way the property takes a value whole or not at all, and tells each change once.
TEST_P(PropertyLoad, AValueOfAnotherFormIsTakenWholeOrNotAtAll) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    // One number for a property of three. In binary it fills the first component and the others
    // keep their values, so (10, 20, 30) becomes (5, 20, 30). In XML one number out of three is no
    // value, and (10, 20, 30) stays.
    movie.Property(u"Position").Int(u"Value", 5);
    // Two numbers for a property of four: binary sets the first two and leaves the others at 0,
    // while XML changes nothing.
    movie.Property(u"Viewport").Vector2(u"Value", Raw(1), Raw(2));
    movie.Property(u"Duration");  // a name and no value

    EveryKind kinds;
    // Three different numbers, none of them 5, so it is visible which components were kept.
    kinds.position.Set(ondrel::Vector3(10, 20, 30));
    const ondrel::DeserializerNodePtr node = Load(builder, u"Movie");
    ASSERT_TRUE(node);
    EXPECT_TRUE(kinds.list.Load(*node));

    const bool xml = GetParam() == ondrel::DocumentFormat::Xml;
    const ondrel::Vector3 position = xml ? ondrel::Vector3(10, 20, 30) : ondrel::Vector3(5, 20, 30);
    const ondrel::RectF viewport = xml ? ondrel::RectF{} : ondrel::RectF{Raw(1), Raw(2), Raw(0), Raw(0)};
    EXPECT_TRUE(kinds.position.Get() == position);
    // The first change is the Set above; the second comes from the load and happens in binary
    // only.
    EXPECT_EQ(kinds.positionChanges.count(), xml ? 1u : 2u);
    EXPECT_TRUE(kinds.viewport.Get() == viewport);
    EXPECT_EQ(kinds.viewportChanges.count(), xml ? 0u : 1u);
    // A property without a Value is left alone in both formats, with no notification.
    EXPECT_EQ(kinds.intValue.Get(), 0);
    EXPECT_EQ(kinds.intChanges.count(), 0u);
}

TEST_P(PropertyLoad, ChildrenWithoutAKnownNameAreIgnored) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    // Each child carries its own number, so if a wrong one were taken, the recorded value would
    // tell which.
    movie.Child(u"Property").Int(u"Value", 1);  // no name
    movie.Property(u"Nobody Has This").Int(u"Value", 2);
    movie.Property(u"duration").Int(u"Value", 3);  // names are case-sensitive
    movie.Child(u"Properties").String(u"Name", u"Duration").Int(u"Value", 4);  // not a "Property" child
    movie.Property(u"Duration").Int(u"Value", 5);

    EveryKind kinds;
    const ondrel::DeserializerNodePtr node = Load(builder, u"Movie");
    ASSERT_TRUE(node);
    // Children that match nothing do not make the load fail.
    EXPECT_TRUE(kinds.list.Load(*node));

    EXPECT_EQ(kinds.intValue.Get(), 5);
    // The recorded list is compared, not just the final value: the correct child comes last and
    // would cover up an earlier wrong match.
    EXPECT_EQ(kinds.intChanges.values(), std::vector<std::int32_t>{5});
}

TEST_P(PropertyLoad, LaterChildrenOfOneNameWinInDocumentOrder) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    // Duplicates are not merged before loading. Both are applied in turn, so a listener hears 1
    // and then 2, and 2 is what remains.
    movie.Property(u"Duration").Int(u"Value", 1);
    movie.Property(u"Duration").Int(u"Value", 2);

    EveryKind kinds;
    const ondrel::DeserializerNodePtr node = Load(builder, u"Movie");
    ASSERT_TRUE(node);
    kinds.list.Load(*node);

    EXPECT_EQ(kinds.intChanges.values(), (std::vector<std::int32_t>{1, 2}));
}

TEST_P(PropertyLoad, TheLastPropertyRegisteredUnderANameIsTheOneLoaded) {
    testkit::DocumentBuilder builder;
    builder.Node(u"Movie").Property(u"Volume").Fixed(u"Value", Raw(50 * 65536));

    ondrel::FixedProperty first;
    ondrel::FixedProperty second;
    ondrel::PropertyList list;
    EXPECT_TRUE(list.Add(NameHash(u"Volume"), &first));
    // A name already in use is accepted and Add returns true; the new property takes over the
    // loading. A null property is refused with false.
    EXPECT_TRUE(list.Add(NameHash(u"Volume"), &second));
    EXPECT_FALSE(list.Add(NameHash(u"Balance"), nullptr));
    const ondrel::DeserializerNodePtr node = Load(builder, u"Movie");
    ASSERT_TRUE(node);
    list.Load(*node);

    // The property registered first gets nothing, so it still has its default.
    EXPECT_EQ(first.Get(), fixed());
    EXPECT_EQ(second.Get(), Raw(50 * 65536));
}

// Only an animatable property reads "Animated"; the others take "Value" whatever else the node says.
TEST_P(PropertyLoad, AnimatedIsReadOnlyByAnimatableProperties) {
    ondrel::FixedProperty fixedOne;
    ondrel::FixedProperty animatable;
    animatable.SetAnimatable(true);
    ondrel::PropertyList list;
    list.Add(NameHash(u"Fixed"), &fixedOne);
    list.Add(NameHash(u"Animatable"), &animatable);
    ChangeRecorder<fixed> animatableChanges(animatable);

    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    // Both properties get identical nodes, so SetAnimatable is the one thing that separates their
    // results.
    for (const char16_t* name : {u"Fixed", u"Animatable"}) {
        testkit::DocumentNode& property = movie.Property(name);
        // Value is 7 and the keyframe below is 1, so the result shows where it came from: 7 from
        // Value, 1 from the track, 0 from neither.
        property.Bool(u"Animated", true).Fixed(u"Value", Raw(7 * 65536));
        property.Child(u"Keyframes").Child(u"Keyframe").Int(u"Frame", 0).Fixed(u"Value", Raw(65536));
    }
    const ondrel::DeserializerNodePtr node = Load(builder, u"Movie");
    ASSERT_TRUE(node);
    list.Load(*node);

    EXPECT_FALSE(fixedOne.IsAnimated());
    EXPECT_EQ(fixedOne.Get(), Raw(7 * 65536));
    EXPECT_TRUE(animatable.IsAnimated());
    // Keyframes drive the value from the first update on; loading them leaves the value and tells it.
    EXPECT_EQ(animatable.Get(), fixed());
    // The notification carries the value the property already had, so a listener cannot take it as
    // proof of a change.
    EXPECT_EQ(animatableChanges.values(), std::vector<fixed>{fixed()});
    // The list holds two properties, and the one that took a plain Value is not counted.
    EXPECT_EQ(list.GetAnimatedCount(), 1);
}

PROPERTIES_FOR_EACH_FORMAT(PropertyLoad);

}  // namespace
}  // namespace properties_test
