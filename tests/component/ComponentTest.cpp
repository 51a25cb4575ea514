// Components bound to library characters: creating, attaching, replacing and detaching their clips, and
// the script state and names that each kind of component gives its clip.

#include "ComponentTestKit.h"

#include "kit/MovieHost.h"

#include "ondrel/IVisitor.h"
#include "ondrel/UpdateContext.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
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

// A movie "pages" whose own library holds the characters "Face" (id 1) and "Hand" (id 2), and a host clip of that
// movie, so that components find characters by library and id or name, or by name alone.
class MovieBinding : public component_test::ComponentTest {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        movieHost_ = std::make_unique<testkit::MovieHost>();
        ASSERT_TRUE(component_test::WritePagesMovie());
        ASSERT_TRUE(movieHost_->movie().Load(u"\\pages.odv", u"en-us", true));
        ondrel::ObjectContext context;
        context.movie = &movieHost_->movie();
        ASSERT_TRUE(host.OnAttached(context));
    }

    void TearDown() override {
        host.OnDetached();
        movieHost_.reset();
        TempDeviceRoot::TearDown();
    }

    // The character the movie's library holds under the name.
    ondrel::ComponentClipCharacter* Found(const char16_t* name) {
        ondrel::CharacterPtr character;
        EXPECT_TRUE(movieHost_->movie().GetLibrary()->GetCharacter(Bstrlib::BString(name), character));
        return static_cast<ondrel::ComponentClipCharacter*>(character.get());
    }

    // The instance name of the component's clip, created now when it has none; empty without a character.
    static std::u16string ClipName(ondrel::Component& component) {
        TraceCapture quiet;
        ondrel::MovieClip* clip = component.GetComponentClip();
        return clip != nullptr ? std::u16string(clip->GetInstanceName().data()) : std::u16string();
    }

private:
    std::unique_ptr<testkit::MovieHost> movieHost_;
};

// Every form points the component at what it found, possibly nothing, and deletes the clip; an attached
// component shows the new character at once. Empty names and negative ids clear the component; only a
// character asked for and not found answers false.
TEST_F(MovieBinding, EveryFormBindsWhatItFindsOrClears) {
    using Bstrlib::BString;
    using Bind = std::function<bool(ondrel::Component&)>;
    struct Outcome {
        bool answer;
        const char16_t* character;  // the character then bound, and its clip's name ("": none)
    };
    struct Case {
        const char* what;
        Bind bind;
        Outcome attached;
        Outcome unattached;  // a component that is not attached has no movie or library to look in
    };
    const Case cases[] = {
        {"the character itself", [this](ondrel::Component& c) { return c.SetComponentClipCharacter(Found(u"Hand")); },
         {true, u"Hand"}, {true, u"Hand"}},
        {"a null character", [](ondrel::Component& c) { return c.SetComponentClipCharacter(nullptr); },
         {true, u""}, {true, u""}},
        {"library and id, found", [](ondrel::Component& c) { return c.SetComponentClipCharacter(BString(u"pages"), 2); },
         {true, u"Hand"}, {false, u""}},
        {"library and id, no such id",
         [](ondrel::Component& c) { return c.SetComponentClipCharacter(BString(u"pages"), 9); },
         {false, u""}, {false, u""}},
        {"library and id, no such library",
         [](ondrel::Component& c) { return c.SetComponentClipCharacter(BString(u"nowhere"), 2); },
         {false, u""}, {false, u""}},
        {"negative id", [](ondrel::Component& c) { return c.SetComponentClipCharacter(BString(u"pages"), -1); },
         {true, u""}, {true, u""}},
        {"empty library name with an id",
         [](ondrel::Component& c) { return c.SetComponentClipCharacter(BString(), 2); },
         {true, u""}, {true, u""}},
        {"library and name, found",
         [](ondrel::Component& c) { return c.SetComponentClipCharacter(BString(u"pages"), BString(u"Hand")); },
         {true, u"Hand"}, {false, u""}},
        {"library and name, no such name",
         [](ondrel::Component& c) { return c.SetComponentClipCharacter(BString(u"pages"), BString(u"Foot")); },
         {false, u""}, {false, u""}},
        {"empty library name with a name",
         [](ondrel::Component& c) { return c.SetComponentClipCharacter(BString(), BString(u"Hand")); },
         {true, u""}, {true, u""}},
        {"library and an empty name",
         [](ondrel::Component& c) { return c.SetComponentClipCharacter(BString(u"pages"), BString()); },
         {true, u""}, {true, u""}},
        {"name alone, found", [](ondrel::Component& c) { return c.SetComponentClipCharacter(BString(u"Hand")); },
         {true, u"Hand"}, {false, u""}},
        {"name alone, no such name",
         [](ondrel::Component& c) { return c.SetComponentClipCharacter(BString(u"Foot")); },
         {false, u""}, {false, u""}},
        {"empty name alone", [](ondrel::Component& c) { return c.SetComponentClipCharacter(BString()); },
         {true, u""}, {true, u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ondrel::Component* attached = Attached();
        ASSERT_TRUE(attached->SetComponentClipCharacter(Found(u"Face")));
        ASSERT_NE(HostName(u"Face"), nullptr);
        auto unattached = std::make_unique<ondrel::Component>();
        ASSERT_TRUE(unattached->SetComponentClipCharacter(Found(u"Face")));
        ASSERT_EQ(ClipName(*unattached), u"Face");

        EXPECT_EQ(c.bind(*attached), c.attached.answer) << "attached";
        EXPECT_EQ(c.bind(*unattached), c.unattached.answer) << "unattached";

        // The old clip is gone from the host's names; the new one is attached and named at once.
        EXPECT_EQ(HostName(u"Face"), nullptr);
        const std::u16string bound(c.attached.character);
        EXPECT_EQ(attached->GetCharacter(), bound.empty() ? nullptr : Found(c.attached.character));
        if (!bound.empty()) {
            ASSERT_NE(HostName(c.attached.character), nullptr);
            EXPECT_EQ(HostName(c.attached.character)->GetParent(), attached);
        }
        EXPECT_EQ(ClipName(*attached), bound);

        const std::u16string boundUnattached(c.unattached.character);
        EXPECT_EQ(unattached->GetCharacter(), boundUnattached.empty() ? nullptr : Found(c.unattached.character));
        EXPECT_EQ(ClipName(*unattached), boundUnattached);
        ASSERT_TRUE(host.Detach(attached));
        delete attached;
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
