/*
 * Checks when a sound node opens, plays and closes its file by comparing the platform simulation's
 * call log with the exact calls expected. A node gets its file, visibility and volume from a
 * document, and entering or leaving then stands for loading and unloading it. The log and the
 * count of open sounds are shared by the whole process, so tests clear the log before the part
 * they measure, and the teardown requires that no sound is left open.
 */
#include "NodeTestKit.h"

#include "ondrel/Sound.h"
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::u16string>;
using SoundProbe = node_test::Probe<ondrel::Sound>;

class SoundNode : public node_test::NodeTest {
protected:
    void SetUp() override {
        node_test::NodeTest::SetUp();
        MakeHostFile("sounds/ring.wav", "RIFF");
        MakeHostFile("sounds/chime.wav", "RIFF");
        platform::sound_simulation::ClearCalls();
    }
    void TearDown() override {
        // The tests' sound nodes are locals and already destroyed here, so an open sound at this
        // point was leaked by the node.
        EXPECT_EQ(platform::sound_simulation::OpenSoundCount(), 0u);
        node_test::NodeTest::TearDown();
    }

    // Loads "Sound File" (none for an empty name) and "Visible" from a document, so the path is resolved as a movie's would be.
    void LoadFrom(SoundProbe& sound, const std::u16string& file, bool visible = true,
                  ondrel::DocumentFormat format = ondrel::DocumentFormat::Xml) {
        testkit::DocumentBuilder builder;
        auto& object = builder.Node(u"Object");
        // An empty name leaves the property out of the document altogether instead of writing an
        // empty string.
        if (!file.empty()) {
            object.Property(u"Sound File").String(u"Value", file);
        }
        object.Property(u"Visible").Bool(u"Value", visible);
        object.Property(u"Volume").Fixed(u"Value", node_test::Fx(60));
        object.Property(u"Balance").Fixed(u"Value", node_test::Fx(-20));
        ondrel::DeserializerNodePtr entry = Node(builder, u"Object", format);
        ASSERT_TRUE(sound.Load(entry, nullptr));
    }

    static Calls Heard() { return platform::sound_simulation::Calls(); }
};

TEST_F(SoundNode, LoadingPlaysTheFileAndUnloadingClosesIt) {
    for (const auto format : {ondrel::DocumentFormat::Xml, ondrel::DocumentFormat::Binary}) {
        platform::sound_simulation::ClearCalls();
        SoundProbe sound;
        LoadFrom(sound, u"sounds\\ring.wav", true, format);
        EXPECT_EQ(sound.GetVolume(), node_test::Fx(60));
        // Loading the properties alone opens nothing; the file is touched only when the node
        // itself is loaded.
        EXPECT_TRUE(Heard().empty());

        sound.Enter();
        // The document lies in the root directory, so the relative name resolves to the absolute
        // path seen in the log.
        EXPECT_EQ(Heard(), (Calls{u"open \\sounds\\ring.wav", u"play \\sounds\\ring.wav 0"}));
        EXPECT_TRUE(sound.Play());
        EXPECT_TRUE(sound.Stop());
        EXPECT_FALSE(sound.Pause());
        // None of the three states is reported, even after a successful play and stop, so callers
        // can't learn the state from these queries.
        EXPECT_FALSE(sound.IsPlaying() || sound.IsPaused() || sound.IsStopped());

        platform::sound_simulation::ClearCalls();
        sound.Leave();
        EXPECT_EQ(Heard(), (Calls{u"close \\sounds\\ring.wav", u"stop process"}));
        EXPECT_FALSE(sound.Play());
    }
}

TEST_F(SoundNode, ANewSoundFilePlaysOnlyWhileLoaded) {
    SoundProbe sound;
    LoadFrom(sound, u"\\sounds\\ring.wav");
    sound.Enter();
    platform::sound_simulation::ClearCalls();

    LoadFrom(sound, u"\\sounds\\chime.wav");
    // On a loaded node the old file is closed before the new one is opened, so two sounds are not
    // open at once.
    EXPECT_EQ(Heard(), (Calls{u"close \\sounds\\ring.wav", u"open \\sounds\\chime.wav", u"play \\sounds\\chime.wav 0"}));

    sound.Leave();
    platform::sound_simulation::ClearCalls();
    LoadFrom(sound, u"\\sounds\\ring.wav");
    EXPECT_TRUE(Heard().empty());
}

TEST_F(SoundNode, InvisibleEmptyOrMissingSoundsDoNotPlay) {
    struct Case {
        std::u16string file;
        bool visible;
        Calls heard;
    };
    const Case cases[] = {
        {u"\\sounds\\ring.wav", false, {}},
        {u"", true, {}},
        {u"\\sounds\\missing.wav", true, {u"open failed \\sounds\\missing.wav"}},
    };
    for (const Case& c : cases) {
        platform::sound_simulation::ClearCalls();
        SoundProbe sound;
        LoadFrom(sound, c.file, c.visible);
        sound.Enter();
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_FALSE(sound.Play());
        sound.Leave();
    }
}

TEST_F(SoundNode, DestroyingALoadedSoundClosesIt) {
    {
        SoundProbe sound;
        LoadFrom(sound, u"\\sounds\\ring.wav");
        sound.Enter();
        EXPECT_EQ(platform::sound_simulation::OpenSoundCount(), 1u);
    }
    // The node was never told to unload, so the destructor itself must close the file and end with
    // the stop.
    EXPECT_EQ(Heard().back(), u"stop process");
}

TEST_F(SoundNode, IsANodeOfItsOwnType) {
    ondrel::Sound sound;
    EXPECT_TRUE(sound.TypeOf(u"Node"));
    EXPECT_TRUE(sound.TypeOf(u"Sound"));
    EXPECT_EQ(std::u16string(sound.GetTypeName()), u"Sound");
    sound.SetVolume(node_test::Fx(10));
    EXPECT_EQ(sound.GetVolume(), node_test::Fx(10));
}

}  // namespace
