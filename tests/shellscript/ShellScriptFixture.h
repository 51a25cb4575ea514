#pragma once
// What the core script module's tests share: a live application on the device stand-ins, launched on a small
// root movie (a stopped scene, so the shell idles) with one page, and the root movie's script state, in which
// the application installed the core module as it does for every movie it loads. Helpers run Lua in that state
// and read results back.

#include "kit/DocumentBuilder.h"
#include "kit/LuaEval.h"
#include "kit/RecordingWindow.h"
#include "kit/ShellFixture.h"

#include "ondrel/GLESStage.h"
#include "ondrel/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace shellscript {

class ShellScriptFixture : public testkit::ShellFixture {
protected:
    void SetUp() override {
        testkit::ShellFixture::SetUp();
        MakeHostFolder("Movies");
        ondrel::GLESStage::SetOutput(ondrel::StageOutput::Offscreen);
        application->SetHWND(window.hwnd());
        WriteRootMovie(u"\\Movies\\root.odv");
        WritePagePackage(u"\\Movies\\page.odv");
        testkit::WriteConfiguration(Configuration());
        ASSERT_EQ(LaunchFailure(), "");
        ondrel::Movie* movie = application->GetRootMovie();
        ASSERT_NE(movie, nullptr);
        ASSERT_NE(movie->GetActiveScene(), nullptr);
        state = movie->GetActiveScene()->GetLuaState();
        ASSERT_NE(state, nullptr);
    }

    // The configuration the application launches with; its pages may show "Movies\page.odv" and its clip
    // "PageClip". By default one page, Parvel://Top.page.
    virtual std::string Configuration() const {
        return "<Application OndrelPath=\"Movies\\root.odv\"><Navigation><PageGroup>"
               "<Page Name=\"Top.page\" Order=\"1\" Default=\"true\" PackageName=\"top\">"
               "<ComponentReference Name=\"page\" OndrelPath=\"Movies\\page.odv\" Component=\"PageClip\"/>"
               "</Page></PageGroup></Navigation></Application>";
    }

    // Runs the chunk in the root movie's state: "" when it succeeds, else the error message.
    std::string Run(const std::string& chunk) const {
        const std::string result = testkit::Eval(state, chunk + "\nreturn 'ok'");
        return result == "ok" ? std::string() : result;
    }

    // The value of the expression as text (see testkit::Eval).
    std::string Eval(const std::string& expression) const { return testkit::Eval(state, "return " + expression); }

    // Whether running the chunk fails with exactly this message (the chunk position prefix aside).
    ::testing::AssertionResult FailsWith(const std::string& chunk, const std::string& message) const {
        const std::string result = Run(chunk);
        const std::string prefix = "error: ";
        if (result.rfind(prefix, 0) == 0 && result.size() >= message.size() &&
            result.compare(result.size() - message.size(), message.size(), message) == 0) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the chunk gave \"" << result << "\", not the error \"" << message << "\"";
    }

    lua_State* state = nullptr;
    testkit::RecordingWindow window{u"Parvel"};

private:
    static void WriteRootMovie(const std::u16string& path) {
        testkit::DocumentBuilder builder;
        testkit::DocumentNode& movie = builder.Node(u"Movie");
        movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
        movie.Child(u"LibraryManager").Child(u"Library");
        testkit::DocumentNode& scene = movie.Child(u"Scene");
        scene.Property(u"Instance Name").String(u"Value", u"root");
        scene.Property(u"Initial Play State").Int(u"Value", 0);
        scene.Child(u"Children")
            .Child(u"Object")
            .String(u"Type", u"Group")
            .Property(u"Instance Name")
            .String(u"Value", u"GizmoDock");
        ASSERT_TRUE(builder.WriteXml(path));
    }

    static void WritePagePackage(const std::u16string& path) {
        testkit::DocumentBuilder builder;
        testkit::DocumentNode& movie = builder.Node(u"Movie");
        movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
        testkit::DocumentNode& character = movie.Child(u"LibraryManager")
                                               .Child(u"Library")
                                               .Child(u"Character")
                                               .String(u"Type", u"ComponentClipCharacter");
        character.Property(u"LibraryID").Int(u"Value", 1);
        character.Property(u"Name").String(u"Value", u"PageClip");
        testkit::DocumentNode& clip = character.Child(u"Object").String(u"Type", u"ComponentClip");
        clip.Property(u"Initial Play State").Int(u"Value", 0);
        ASSERT_TRUE(builder.WriteXml(path));
    }
};

}  // namespace shellscript
