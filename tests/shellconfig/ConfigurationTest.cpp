// Reading "parvel.xml": the factory's order, the attribute kinds, the failures and what each object keeps.

#include "kit/ShellFixture.h"

#include "Parvel/ConfigurationDeserializer.h"
#include "Parvel/Page.h"
#include "Parvel/PageGroup.h"
#include "tarnwell/XmlDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bstrlib::BString;
using Parvel::Application;

// Writes configuration texts to the device and checks which objects or which failure come of
// reading them. One route launches the application, which stops for want of a window once the file
// is read, so a case compares the failure text and then walks the object tree. The other route
// hands the root's children to a recording parent, which shows what the deserializer makes before
// a real parent drops or reorders anything. Both routes go through the same file on the device, so
// a text has to be written before each read. Names and paths are turned into UTF-8 here so that
// expectations can be plain literals.
std::string Utf8(const BString& text) { return platform::Utf16ToUtf8(Bstrlib::View(text)); }

// A parent that keeps every child it is given, in call order, with its type and name.
class RecordingParent final : public Parvel::IConfigurationObject {
public:
    // Takes ownership of the child and refuses nothing, so duplicates and types that a real parent
    // would drop stay visible to the test.
    void AddConfigurationObject(std::int32_t type, BString name,
                                std::unique_ptr<Parvel::IConfigurationObject> child) override {
        calls.emplace_back(type, Utf8(name));
        children.push_back(std::move(child));
    }
    // Reads no attributes of its own. CreateChildren calls back into AddConfigurationObject, which
    // is how the two lists get filled.
    void Deserialize(Parvel::IConfigurationDeserializer& deserializer) override {
        deserializer.CreateChildren(*this);
    }

    template <class T>
    T& Child(std::size_t index) const {
        // Both steps throw on a mismatch: at() for an index past the end, the reference cast for a
        // child of another type. A wrong result therefore ends the test with an exception instead
        // of reading a bad object.
        return dynamic_cast<T&>(*children.at(index));
    }

    // Entry i here describes the object at index i of children, because both lists grow together
    // in AddConfigurationObject.
    std::vector<std::pair<std::int32_t, std::string>> calls;
    std::vector<std::unique_ptr<Parvel::IConfigurationObject>> children;
};

class ConfigurationTest : public testkit::ShellFixture {
protected:
    // Builds the children of the document's root element into a recording parent.
    void ReadInto(RecordingParent& parent, const std::string& xml) {
        // The file must be in place first, since the next line loads it back from the device path.
        testkit::WriteConfiguration(xml);
        Parvel::ConfigurationDeserializer deserializer(tarnwell::XmlDocument::Load(tarnwell::URL(u"\\parvel.xml")));
        // The recording parent stands where the application would, so the root element's own name
        // and attributes play no part.
        parent.Deserialize(deserializer);
    }

    // The failure that marks a successful read: the launch got through the configuration and
    // stopped at the window check. Cases that expect it go on to inspect the objects.
    static constexpr const char* kNoWindow = "Application::Launch HWND is null, SetHWND must be called first";
};

// The top-level page group after a launch that read the configuration and stopped for want of a window.
Parvel::PageGroup& TopLevelGroup(Application& application) {
    // Throws when either object is missing, so a check that calls this gets a named error instead
    // of a null dereference.
    Parvel::Navigation* navigation = application.GetNavigation();
    if (navigation == nullptr || navigation->GetTopLevelPageGroup() == nullptr) {
        throw std::logic_error("the configuration has no top-level page group");
    }
    return *navigation->GetTopLevelPageGroup();
}

// Supplies the OndrelPath without which the application itself would fail, so that a failure in
// such a case comes from the group's body.
std::string InNavigation(const std::string& groupBody) {
    return "<Application OndrelPath=\"root.odv\"><Navigation><PageGroup>" + groupBody +
           "</PageGroup></Navigation></Application>";
}

// Already writes PackageName, so the attributes passed in must not repeat it: XML forbids an
// attribute twice in one element. Cases about the package spell out their Page element by hand.
std::string Page(const std::string& attributes, const std::string& body = "") {
    return "<Page PackageName=\"p\" " + attributes + ">" + body + "</Page>";
}

// Each case launches with its own file and compares the failure text exactly. A case that reads
// well expects kNoWindow and carries a check of the resulting objects.
TEST_F(ConfigurationTest, CasesOfTheWholeFile) {
    struct Case {
        const char* name;
        std::string xml;
        std::string failure;
        // Null for the cases that end in a deserialization or address error, where there is no
        // finished tree to look at.
        std::function<void(Application&)> check;
    };
    // Elements that end up dropped are still read in full, and the table shows it through their
    // failures: the Page directly under the root lacks a PackageName and the inner Application
    // lacks an OndrelPath, and both stop the launch.
    const std::vector<Case> cases = {
        {"a root of another name is the application",
         "<Shell OndrelPath=\"Movies\\root.odv\"/>", kNoWindow,
         [](Application& application) { EXPECT_EQ(Utf8(application.GetRootURL().ToString()), "Movies\\root.odv"); }},
        {"the application needs its package", "<Application/>", "deserialization error", nullptr},
        {"an empty address counts as missing", "<Application OndrelPath=\"\"/>", "deserialization error", nullptr},
        {"an Order with words after its digits reads the digits",
         InNavigation(Page("Name=\"A.page\" Order=\"12abc\"")), kNoWindow,
         [](Application& application) {
             // "12abc" is read up to the first character that is no digit, giving 12, whereas "x1"
             // has no leading digits and fails. The count is asserted first because at() would
             // throw on a missing key.
             ASSERT_EQ(TopLevelGroup(application).GetOrderIndex().count(12), 1u);
             EXPECT_EQ(TopLevelGroup(application).GetOrderIndex().at(12)->GetOrder(), 12);
         }},
        {"an Order that starts with a letter", InNavigation(Page("Name=\"A.page\" Order=\"x1\"")),
         "deserialization error", nullptr},
        {"a page without an Order", InNavigation(Page("Name=\"A.page\"")), "deserialization error", nullptr},
        {"a page without a package", InNavigation("<Page Name=\"A.page\" Order=\"1\"/>"), "deserialization error",
         nullptr},
        {"a page of a taken name is dropped from both indexes",
         InNavigation("<Page Name=\"A.page\" Order=\"1\" PackageName=\"first\"/>"
                      "<Page Name=\"A.page\" Order=\"2\" PackageName=\"second\"/>"),
         kNoWindow,
         [](Application& application) {
             // The first page keeps the name. The second must be absent from the order index as
             // well, although its Order 2 was free; otherwise the two indexes would disagree about
             // which pages exist.
             const Parvel::PageGroup& group = TopLevelGroup(application);
             ASSERT_EQ(group.GetPages().size(), 1u);
             EXPECT_EQ(Utf8(group.GetPages().begin()->second->GetPackageName()), "first");
             EXPECT_EQ(group.GetOrderIndex().size(), 1u);
             EXPECT_EQ(group.GetOrderIndex().count(2), 0u);
         }},
        {"a taken Order goes to the later page",
         InNavigation("<Page Name=\"A.page\" Order=\"5\" PackageName=\"first\"/>"
                      "<Page Name=\"B.page\" Order=\"5\" PackageName=\"second\"/>"),
         kNoWindow,
         [](Application& application) {
             // Unlike a taken name, a taken Order drops nobody from the name index: both pages
             // remain there, while the single entry for 5 now points to the later one.
             const Parvel::PageGroup& group = TopLevelGroup(application);
             EXPECT_EQ(group.GetPages().size(), 2u);
             ASSERT_EQ(group.GetOrderIndex().size(), 1u);
             EXPECT_EQ(Utf8(group.GetOrderIndex().at(5)->GetPackageName()), "second");
         }},
        {"a second nameless page is dropped",
         InNavigation("<Page Order=\"1\" PackageName=\"first\"/><Page Order=\"2\" PackageName=\"second\"/>"),
         kNoWindow,
         [](Application& application) {
             // A missing Name is read as the empty string and used as a key like any other, so the
             // second nameless page collides with the first.
             ASSERT_EQ(TopLevelGroup(application).GetPages().size(), 1u);
             EXPECT_EQ(TopLevelGroup(application).GetPages().count(BString()), 1u);
         }},
        {"a page directly under the root is read and dropped",
         "<Application OndrelPath=\"root.odv\"><Page Name=\"A.page\" Order=\"1\"/></Application>",
         "deserialization error", nullptr},
        {"an absolute component package",
         InNavigation(Page("Name=\"A.page\" Order=\"1\"",
                           "<ComponentReference Name=\"page\" OndrelPath=\"\\Movies\\a.odv\" Component=\"C\"/>")),
         "URL::MakeAbsolute was passed an absolute URL as the 'relative' parameter.", nullptr},
        {"an absolute external script",
         InNavigation(Page("Name=\"A.page\" Order=\"1\" ExternalScriptPath=\"\\s.lua\"")),
         "URL::MakeAbsolute was passed an absolute URL as the 'relative' parameter.", nullptr},
        {"a component reference without its component",
         InNavigation(Page("Name=\"A.page\" Order=\"1\"", "<ComponentReference Name=\"page\" OndrelPath=\"a.odv\"/>")),
         "deserialization error", nullptr},
        {"a page keeps only component references, read with the launcher's extra attributes",
         InNavigation(Page("Name=\"A.page\" Order=\"1\"",
                           "<ComponentReference Name=\"page\" OndrelPath=\"Movies\\a.odv\" Component=\"C\" "
                           "Title=\"t\" icon_selected=\"i.png\" SmartComponent=\"TRUE\"/>"
                           "<Page Name=\"inner\" Order=\"2\" PackageName=\"x\"/>")),
         kNoWindow,
         [](Application& application) {
             // The nested Page is well formed, so the launch succeeds, but a page holds component
             // references only and the lookup by its name finds nothing.
             Parvel::Page& page = *TopLevelGroup(application).GetPages().at(BString(u"A.page"));
             EXPECT_FALSE(page.ComponentExists(BString(u"inner")));
             Parvel::ComponentReference* reference = page.FindComponentReference(BString(u"page"));
             ASSERT_NE(reference, nullptr);
             // SmartComponent is written in capitals and still counts as true. The attributes
             // Title and icon_selected next to it do not disturb the read.
             EXPECT_TRUE(reference->IsSmart());
             EXPECT_EQ(Utf8(reference->GetComponentName()), "C");
             EXPECT_EQ(Utf8(reference->GetPath().ToString()), "Movies\\a.odv");
         }},
        {"an application element below the root is read and dropped",
         "<Application OndrelPath=\"root.odv\"><Application/></Application>", "deserialization error", nullptr},
        {"preload images keep their order; only relative paths are made absolute",
         "<Application OndrelPath=\"root.odv\"><PreloadImage Path=\"b.png\"/><PreloadImage Path=\"\\a.png\"/>"
         "<PreloadImage Path=\"c.png\"/></Application>",
         kNoWindow,
         [](Application& application) {
             // The leading backslash makes the second path absolute. It is accepted here, whereas
             // a component package or an external script with such a path fails the launch.
             const auto& images = application.GetPreloadImages();
             ASSERT_EQ(images.size(), 3u);
             EXPECT_EQ(Utf8(images[0]->GetPath().ToString()), "b.png");
             EXPECT_EQ(Utf8(images[1]->GetPath().ToString()), "\\a.png");
             EXPECT_EQ(Utf8(images[2]->GetPath().ToString()), "c.png");
         }},
        {"a preload image without its path",
         "<Application OndrelPath=\"root.odv\"><PreloadImage/></Application>", "deserialization error", nullptr},
        {"dialogs get addresses below their groups",
         "<Application OndrelPath=\"root.odv\"><DialogManager><DialogGroup><DialogGroup Name=\"Menus\">"
         "<SimpleDialog Name=\"Options\" PackageName=\"o\"><DialogItem Name=\"root\" Title=\"All\">"
         "<DialogItem Name=\"one\" Title=\"One\"/><DialogItem Name=\"two\"/></DialogItem></SimpleDialog>"
         "</DialogGroup><Dialog Name=\"Confirm\" PackageName=\"c\"/></DialogGroup></DialogManager></Application>",
         kNoWindow,
         [](Application& application) {
             // The outermost group has no name and an empty path, so a dialog directly in it is
             // addressed as "Confirm" with no separator in front. The named group adds its part,
             // which gives "Menus\Options".
             const Parvel::DialogGroup& root = *application.GetDialogManager()->GetRootGroup();
             EXPECT_EQ(Utf8(root.GetPath().ToString()), "");
             EXPECT_EQ(Utf8(root.GetDialogs().at(BString(u"Confirm"))->GetPath().ToString()), "Confirm");
             const Parvel::DialogGroup& menus = *root.GetGroups().at(BString(u"Menus"));
             // The reference cast throws if the SimpleDialog element was built as some other kind
             // of dialog.
             const auto& options =
                 dynamic_cast<const Parvel::SimpleDialog&>(*menus.GetDialogs().at(BString(u"Options")));
             EXPECT_EQ(Utf8(options.GetPath().ToString()), "Menus\\Options");
             ASSERT_NE(options.GetRootItem(), nullptr);
             EXPECT_EQ(Utf8(options.GetRootItem()->GetName()), "root");
             // The collection is checked for null and for its size before items are fetched by
             // index. Items keep document order, and the second has no Title, which is no error
             // for a dialog item.
             Parvel::DialogItemCollection* children = options.GetRootItem()->GetChildren();
             ASSERT_NE(children, nullptr);
             ASSERT_EQ(children->GetCount(), 2u);
             EXPECT_EQ(Utf8(children->GetItem(0)->GetTitle()), "One");
             EXPECT_EQ(Utf8(children->GetItem(1)->GetName()), "two");
         }},
        {"a dialog without its package", "<Application OndrelPath=\"root.odv\"><DialogManager><DialogGroup>"
         "<Dialog Name=\"d\"/></DialogGroup></DialogManager></Application>", "deserialization error", nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The test framework has already run SetUp once, so every pass, the first included, tears
        // that fixture down and builds a new one. The last one built is left for the framework's
        // own TearDown.
        TearDown();
        // A fatal assertion inside SetUp returns only from SetUp. This wrapper ends the whole test
        // then, instead of launching on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(SetUp());
        testkit::WriteConfiguration(test.xml);
        const std::string failure = LaunchFailure();
        EXPECT_EQ(failure, test.failure);
        // After an unexpected failure the objects may not exist, so the check is skipped. The
        // mismatch is already recorded and the remaining cases still run.
        if (failure != test.failure) continue;
        // An empty std::function tests false here; calling it would throw.
        if (test.check) test.check(*application);
    }
}

// The element alone would be enough for a launch to reach the window check. The expected text is
// the load failure, not a deserialization error, so the file is refused before any object is read
// from it.
TEST_F(ConfigurationTest, AFileWithoutByteOrderMarkIsNotRead) {
    // The bytes are written directly, one per character, so that nothing goes in front of the
    // text.
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\parvel.xml", [] {
        const std::string text = "<Application OndrelPath=\"root.odv\"/>";
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }()));
    EXPECT_EQ(LaunchFailure(), "Application::Launch could not load the configuration file.");
}

// The document mixes the types on purpose. Children arrive grouped by ascending type number, and
// within one type in document order: p2 comes before p1 although its Order is higher, and i1
// before i0.
TEST_F(ConfigurationTest, ChildrenAreMadeInTypeOrderThenDocumentOrder) {
    RecordingParent parent;
    ReadInto(parent, "<Root><PreloadImage Name=\"i1\" Path=\"a.png\"/><PageGroup Name=\"g\"/>"
                     "<Page Name=\"p2\" Order=\"2\" PackageName=\"x\"/><DialogManager Name=\"m\"/>"
                     "<Page Name=\"p1\" Order=\"1\" PackageName=\"x\"/><Unknown Name=\"u\"/>"
                     "<ComponentReference Name=\"c\" OndrelPath=\"a.odv\" Component=\"C\"/>"
                     "<PreloadImage Name=\"i0\" Path=\"b.png\"/></Root>");
    // Seven entries for eight elements: the Unknown element has no type, so no object is made for
    // it and no failure is raised.
    const std::vector<std::pair<std::int32_t, std::string>> expected = {
        {0, "c"}, {1, "p2"}, {1, "p1"}, {2, "g"}, {5, "m"}, {10, "i1"}, {10, "i0"}};
    EXPECT_EQ(parent.calls, expected);
}

// An absent flag keeps its default, false for Default and true for Visibility. A present one is
// true only if its text is "true" in any case, so "yes", "1" and the empty text all read as false,
// even where the default is true.
TEST_F(ConfigurationTest, FlagsAreTrueOnlyForTrueInAnyCase) {
    struct Case {
        const char* attributes;
        bool isDefault;
        bool visibility;
    };
    const std::vector<Case> cases = {
        {"", false, true},
        {"Default=\"TRUE\" Visibility=\"FaLsE\"", true, false},
        {"Default=\"true\" Visibility=\"true\"", true, true},
        {"Default=\"yes\" Visibility=\"1\"", false, false},
        {"Default=\"\" Visibility=\"\"", false, false},
    };
    std::string xml = "<Root>";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The index serves as name and Order to keep the pages distinct. All children are pages,
        // so they arrive in document order and child i belongs to case i.
        xml += "<Page Name=\"p" + std::to_string(i) + "\" Order=\"" + std::to_string(i) + "\" PackageName=\"x\" " +
               cases[i].attributes + "/>";
    }
    RecordingParent parent;
    ReadInto(parent, xml + "</Root>");
    // Asserted before the loop, because a missing child would make the indexing below throw.
    ASSERT_EQ(parent.children.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].attributes);
        const auto& page = parent.Child<Parvel::Page>(i);
        EXPECT_EQ(page.IsDefault(), cases[i].isDefault);
        EXPECT_EQ(page.GetVisibility(), cases[i].visibility);
    }
}

// An Order may start with a space and a sign: " -3" reads as -3 and "+4" as 4. PackageName must be
// present but may be empty, whereas an empty OndrelPath on the application counts as missing.
TEST_F(ConfigurationTest, OptionalAttributesKeepTheirDefaultsAndTextsMayBeEmpty) {
    RecordingParent parent;
    ReadInto(parent, "<Root><Page Name=\"a\" Order=\" -3\" PackageName=\"\" Title=\"[[weather]]\" "
                     "ExternalScriptPath=\"Scripts\\a.lua\"/>"
                     "<Page Name=\"b\" Order=\"+4\" PackageName=\"pkg\"/></Root>");
    const auto& first = parent.Child<Parvel::Page>(0);
    EXPECT_EQ(first.GetOrder(), -3);
    EXPECT_EQ(Utf8(first.GetPackageName()), "");
    EXPECT_EQ(Utf8(first.GetExternalScriptPath().ToString()), "Scripts\\a.lua");
    const auto& second = parent.Child<Parvel::Page>(1);
    EXPECT_EQ(second.GetOrder(), 4);
    // Leaving out the optional script path or title gives an empty value and no failure.
    EXPECT_EQ(Utf8(second.GetExternalScriptPath().ToString()), "");
    EXPECT_EQ(Utf8(second.GetTitle()), "");
}

}  // namespace
