#pragma once
// The shell tests' movies, written with the document builder: a root movie whose scene holds the docks
// "GizmoDock" and "ModalDock" and a sprite that moves over its first ten frames (so the movie reports work
// pending while it plays), and a page package whose library holds the component "PageClip". The launch
// fixture adds a hidden window, the application on it and an off-screen stage.

#include "kit/RecordingWindow.h"
#include "kit/ShellFixture.h"

#include "ondrel/GLESStage.h"

#include <string>

namespace shellapp {

using tarnwell::fixed;

struct RootMovie {
    bool gizmoDock = true;
    bool binary = false;
    bool playing = true;  // a playing scene loops and asks for frames for ever; a stopped one lets the shell idle
};

inline void WriteRootMovie(const std::u16string& path, RootMovie shape = {}) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movie.Child(u"LibraryManager").Child(u"Library");
    testkit::DocumentNode& scene = movie.Child(u"Scene");
    scene.Property(u"Instance Name").String(u"Value", u"root");
    if (!shape.playing) scene.Property(u"Initial Play State").Int(u"Value", 0);
    testkit::DocumentNode& children = scene.Child(u"Children");
    for (const char16_t* dock : {u"GizmoDock", u"ModalDock"}) {
        if (!shape.gizmoDock && std::u16string(dock) == u"GizmoDock") continue;
        children.Child(u"Object").String(u"Type", u"Group").Property(u"Instance Name").String(u"Value", dock);
    }
    testkit::DocumentNode& sprite = children.Child(u"Object").String(u"Type", u"GLESSprite2D");
    sprite.Property(u"Instance Name").String(u"Value", u"mover");
    sprite.Property(u"Size").Size(u"Value", fixed::FromInt(8), fixed::FromInt(8));
    testkit::DocumentNode& keyframes = sprite.Property(u"Position").Bool(u"Animated", true).Child(u"Keyframes");
    keyframes.Child(u"Keyframe").Int(u"Frame", 1).Vector3(u"Value", fixed(), fixed(), fixed());
    keyframes.Child(u"Keyframe").Int(u"Frame", 11).Vector3(u"Value", fixed::FromInt(40), fixed(), fixed());
    ASSERT_TRUE(shape.binary ? builder.WriteBinary(path) : builder.WriteXml(path));
}

// A page package whose component clip "PageClip" holds a group "content"; `playing` as for the root movie.
inline void WritePagePackage(const std::u16string& path, bool playing = true) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    testkit::DocumentNode& character =
        movie.Child(u"LibraryManager").Child(u"Library").Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    character.Property(u"LibraryID").Int(u"Value", 1);
    character.Property(u"Name").String(u"Value", u"PageClip");
    testkit::DocumentNode& clip = character.Child(u"Object").String(u"Type", u"ComponentClip");
    if (!playing) clip.Property(u"Initial Play State").Int(u"Value", 0);
    clip.Child(u"Children").Child(u"Object").String(u"Type", u"Group").Property(u"Instance Name").String(u"Value",
                                                                                                          u"content");
    ASSERT_TRUE(builder.WriteXml(path));
}

// A configuration with the root package `root` and the pages Parvel://Top.page, Parvel://Home\Weather.page
// and Parvel://Home\Inner\Deep.page; the two in Home show the package Movies\weather.odv.
inline std::string Configuration(const std::string& root = "Movies\\root.odv") {
    const std::string page =
        "<ComponentReference Name=\"page\" OndrelPath=\"Movies\\weather.odv\" Component=\"PageClip\"/>";
    return "<Application OndrelPath=\"" + root +
           "\"><Navigation><PageGroup>"
           "<Page Name=\"Top.page\" Order=\"1\" Default=\"true\" PackageName=\"top\"/>"
           "<PageGroup Name=\"Home\"><Page Name=\"Weather.page\" Order=\"1\" Default=\"true\" PackageName=\"weather\" "
           "Title=\"Weather\">" +
           page + "<ComponentReference Name=\"extra\" OndrelPath=\"Movies\\weather.odv\" Component=\"PageClip\"/>" +
           "</Page><PageGroup Name=\"Inner\"><Page Name=\"Deep.page\" Order=\"3\" PackageName=\"deep\">" + page +
           "</Page></PageGroup></PageGroup>"
           "</PageGroup></Navigation></Application>";
}

class LaunchFixture : public testkit::ShellFixture {
protected:
    void SetUp() override {
        testkit::ShellFixture::SetUp();
        MakeHostFolder("Movies");
        ondrel::GLESStage::SetOutput(ondrel::StageOutput::Offscreen);
        application->SetHWND(window.hwnd());
    }

    // Writes the usual movies and configuration and launches; the failure message, empty on success.
    std::string LaunchDefault() {
        WriteRootMovie(u"\\Movies\\root.odv");
        WritePagePackage(u"\\Movies\\weather.odv");
        testkit::WriteConfiguration(Configuration());
        return LaunchFailure();
    }

    Parvel::Page& PageAt(std::initializer_list<const char16_t*> groups, const char16_t* name) {
        const Parvel::PageGroup* group = application->GetNavigation()->GetTopLevelPageGroup();
        for (const char16_t* inner : groups) group = group->GetGroups().at(Bstrlib::BString(inner)).get();
        return *group->GetPages().at(Bstrlib::BString(name));
    }

    testkit::RecordingWindow window{u"Parvel"};
};

}  // namespace shellapp
