// Components bound to library characters: creating, attaching, replacing and detaching their clips, and
// the script state and names that each kind of component gives its clip.

#include "ComponentTestKit.h"

#include "ondrel/IVisitor.h"
#include "ondrel/UpdateContext.h"

#include <string>
#include <vector>

using component_test::CharacterPtr;

namespace {

class Binding : public component_test::ComponentTest {};

TEST_F(Binding, AnAttachedComponentShowsItsCharacterAtOnce) {
    ondrel::Component* component = Attached();
    const CharacterPtr face = Character(u"Face");
    ASSERT_TRUE(component->SetComponentClipCharacter(face.get()));

    EXPECT_EQ(component->GetCharacter(), face.get());
    ondrel::MovieClip* clip = component->GetComponentClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetParent(), component);
    EXPECT_TRUE(clip->TypeOf(u"ComponentClip"));
    EXPECT_EQ(HostName(u"Face"), clip);
}

// The old clip leaves the tree before it is deleted: its name goes from the namespace, so nothing keeps
// pointing into it.
TEST_F(Binding, RebindingDetachesTheOldClipBeforeReplacingIt) {
    ondrel::Component* component = Attached();
    const CharacterPtr face = Character(u"Face");
    const CharacterPtr hand = Character(u"Hand");
    ASSERT_TRUE(component->SetComponentClipCharacter(face.get()));
    ASSERT_TRUE(component->SetComponentClipCharacter(hand.get()));

    EXPECT_EQ(HostName(u"Face"), nullptr);
    EXPECT_EQ(HostName(u"Hand"), component->GetComponentClip());
    EXPECT_EQ(component->GetCharacter(), hand.get());
}

TEST_F(Binding, AnUnattachedComponentMakesItsClipWhenAttached) {
    auto* component = new ondrel::Component();
    const CharacterPtr face = Character(u"Face");
    ASSERT_TRUE(component->SetComponentClipCharacter(face.get()));
    EXPECT_EQ(HostName(u"Face"), nullptr);

    ASSERT_TRUE(host.Attach(component));
    ASSERT_NE(component->GetComponentClip(), nullptr);
    EXPECT_EQ(component->GetComponentClip()->GetParent(), component);
    EXPECT_EQ(HostName(u"Face"), component->GetComponentClip());
}

// Every form that finds nothing answers false and leaves both the character and the clip as they were.
TEST_F(Binding, FailedLookupsKeepTheCharacterAndTheClip) {
    ondrel::Component* component = Attached();
    const CharacterPtr face = Character(u"Face");
    ASSERT_TRUE(component->SetComponentClipCharacter(face.get()));
    ondrel::MovieClip* clip = component->GetComponentClip();

    struct Lookup {
        const char* what;
        bool (*bind)(ondrel::Component&);
    };
    const Lookup lookups[] = {
        {"null character", [](ondrel::Component& c) { return c.SetComponentClipCharacter(nullptr); }},
        {"library and id without a movie",
         [](ondrel::Component& c) { return c.SetComponentClipCharacter(Bstrlib::BString(u"widgets"), 1); }},
        {"negative id", [](ondrel::Component& c) { return c.SetComponentClipCharacter(Bstrlib::BString(u"widgets"), -1); }},
        {"library and name without a movie",
         [](ondrel::Component& c) {
             return c.SetComponentClipCharacter(Bstrlib::BString(u"widgets"), Bstrlib::BString(u"Face"));
         }},
        {"empty library name",
         [](ondrel::Component& c) { return c.SetComponentClipCharacter(Bstrlib::BString(), Bstrlib::BString(u"Face")); }},
        {"name in a clip without a library",
         [](ondrel::Component& c) { return c.SetComponentClipCharacter(Bstrlib::BString(u"Face")); }},
        {"empty name", [](ondrel::Component& c) { return c.SetComponentClipCharacter(Bstrlib::BString()); }},
    };
    for (const Lookup& lookup : lookups) {
        EXPECT_FALSE(lookup.bind(*component)) << lookup.what;
        EXPECT_EQ(component->GetCharacter(), face.get()) << lookup.what;
        EXPECT_EQ(component->GetComponentClip(), clip) << lookup.what;
        EXPECT_EQ(HostName(u"Face"), clip) << lookup.what;
    }
}

TEST_F(Binding, WithoutACharacterThereIsNoClip) {
    ondrel::Component* component = Attached();
    TraceCapture trace;
    EXPECT_EQ(component->GetCharacter(), nullptr);
    EXPECT_EQ(component->GetComponentClip(), nullptr);
    EXPECT_TRUE(HasLine(trace, "m_ComponentClip.IsInitialized() in Component"));
    EXPECT_EQ(component->GetComponentClipLUA().object, nullptr);
    component->Play();
    component->PlayAll();
    component->SetFrameAll(3);
    EXPECT_FALSE(component->Detach(&host));
}

TEST_F(Binding, DetachingTheComponentDetachesItsClip) {
    ondrel::Component* component = Attached();
    const CharacterPtr face = Character(u"Face");
    ASSERT_TRUE(component->SetComponentClipCharacter(face.get()));
    ondrel::MovieClip* clip = component->GetComponentClip();

    ASSERT_TRUE(host.Detach(component));
    EXPECT_EQ(HostName(u"Face"), nullptr);
    EXPECT_EQ(clip->GetParent(), nullptr);
    delete component;
}

TEST_F(Binding, PlaybackReachesTheClip) {
    ondrel::Component* component = Attached();
    const CharacterPtr face = Character(u"Face");
    ASSERT_TRUE(component->SetComponentClipCharacter(face.get()));
    ondrel::MovieClip* clip = component->GetComponentClip();

    component->Stop();
    EXPECT_FALSE(clip->GetPlaying());
    component->PlayAll();
    EXPECT_TRUE(clip->GetPlaying());
    component->StopAll();
    EXPECT_FALSE(clip->GetPlaying());
    component->SetFrameAll(5);
    EXPECT_EQ(clip->GetCurrentFrame(), 5);
}

// The component's per-frame event comes after its clip's update of the same frame.
TEST_F(Binding, TheClipUpdatesBeforeTheComponentsUpdateEvent) {
    ondrel::Component* component = Attached();
    const CharacterPtr face = Character(u"Face");
    ASSERT_TRUE(component->SetComponentClipCharacter(face.get()));

    struct Recorder {
        std::vector<std::string>* log;
        std::string what;
        void Record(tarnwell::SwigScriptObject) { log->push_back(what); }
    };
    std::vector<std::string> log;
    Recorder clipUpdates{&log, "clip"};
    Recorder componentUpdates{&log, "component"};
    component->GetComponentClip()->GetOnUpdate().Connect(&clipUpdates, &Recorder::Record);
    component->GetOnUpdate().Connect(&componentUpdates, &Recorder::Record);

    ondrel::UpdateContext uc;
    host.Update(uc);
    host.Update(uc);
    EXPECT_EQ(log, (std::vector<std::string>{"clip", "component", "clip", "component"}));
}

struct Kind {
    const char* what;
    bool smart;
    bool independent;
    bool sharesState;
    bool sharesNames;
};

class ComponentKinds : public component_test::ComponentTest, public testing::WithParamInterface<Kind> {};

// A plain component's clip runs in the host's state and names; an independent namespace keeps the state
// but separates the names; a smart component separates both.
TEST_P(ComponentKinds, GiveTheClipItsStateAndNames) {
    auto* component = new ondrel::Component();
    SetFlag(*component, u"Smart Component", GetParam().smart);
    SetFlag(*component, u"Independent Namespace", GetParam().independent);
    const CharacterPtr face = Character(u"Face");
    ASSERT_TRUE(component->SetComponentClipCharacter(face.get()));
    ASSERT_TRUE(host.Attach(component));

    ondrel::MovieClip* clip = component->GetComponentClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetLuaState() == nullptr, GetParam().sharesState);
    EXPECT_EQ(clip->GetLUAState() == host.GetLUAState(), GetParam().sharesState);
    EXPECT_EQ(HostName(u"Face") == clip, GetParam().sharesNames);
    ondrel::Asset* own = nullptr;
    EXPECT_TRUE(clip->GetNamespace()->Find(Bstrlib::BString(u"Face"), own));
    EXPECT_EQ(own, clip);
}

INSTANTIATE_TEST_SUITE_P(Flags, ComponentKinds,
                         testing::Values(Kind{"plain", false, false, true, true},
                                         Kind{"independent", false, true, true, false},
                                         Kind{"smart", true, false, false, false},
                                         Kind{"smart and independent", true, true, false, false}),
                         [](const testing::TestParamInfo<Kind>& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Two plain components of one character register their clips' names in the host's one namespace: the
// first keeps the name.
TEST_F(Binding, PlainComponentsOfOneCharacterShareTheHostsNames) {
    const CharacterPtr face = Character(u"Face");
    ondrel::Component* first = Attached();
    ondrel::Component* second = Attached();
    ASSERT_TRUE(first->SetComponentClipCharacter(face.get()));
    ASSERT_TRUE(second->SetComponentClipCharacter(face.get()));
    EXPECT_NE(first->GetComponentClip(), second->GetComponentClip());
    EXPECT_EQ(HostName(u"Face"), first->GetComponentClip());
}

TEST_F(Binding, TheComponentTakesNoPointerInputOfItsOwn) {
    ondrel::Component* component = Attached();
    EXPECT_FALSE(component->HandlesMouse());
    EXPECT_FALSE(component->HandlesSwipe());
}

class RecordingVisitor : public ondrel::IVisitor {
public:
    void Visit(ondrel::Component* component) override { components.push_back(component); }
    void Visit(ondrel::Asset* asset) override { assets.push_back(asset); }
    std::vector<ondrel::Component*> components;
    std::vector<ondrel::Asset*> assets;
};

TEST_F(Binding, AVisitorSeesAComponent) {
    ondrel::Component component;
    RecordingVisitor visitor;
    component.Visit(&visitor);
    component.Visit(nullptr);
    EXPECT_EQ(visitor.components, std::vector<ondrel::Component*>{&component});
    EXPECT_TRUE(visitor.assets.empty());
}

struct LoadCase {
    const char* what;
    bool reference;
    bool libraryName;
    bool value;
};

// The character reference is required in full; a library that no movie holds leaves the component
// without a character, and the load still succeeds.
TEST_F(Binding, LoadingNeedsACompleteCharacterReference) {
    for (const LoadCase& c : {LoadCase{"complete", true, true, true}, LoadCase{"no reference", false, true, true},
                              LoadCase{"no library name", true, false, true}, LoadCase{"no id", true, true, false}}) {
        testkit::DocumentBuilder builder;
        testkit::DocumentNode& object = builder.Node(u"Object");
        object.String(u"Type", u"Component");
        object.Property(u"Smart Component").Bool(u"Value", true);
        if (c.reference) {
            testkit::DocumentNode& reference = object.Child(u"CharacterReference");
            if (c.libraryName) {
                reference.String(u"LibraryName", u"widgets");
            }
            if (c.value) {
                reference.Int(u"Value", 2);
            }
        }
        ondrel::DeserializerNodePtr node = Read(builder, u"Object");
        ondrel::Component component;
        const bool complete = c.reference && c.libraryName && c.value;
        EXPECT_EQ(component.Load(node, nullptr), complete) << c.what;
        EXPECT_EQ(component.GetSmartComponent(), complete) << c.what;
        EXPECT_EQ(component.GetCharacter(), nullptr) << c.what;
    }
}

}  // namespace
