#pragma once
// What the scene-movie tests share: a device root, a movie host and the test script module; movie documents
// with one scene whose objects the tests describe; and reading the scene's script state.

#include "ScriptModule.h"

#include "kit/DocumentBuilder.h"
#include "kit/LuaEval.h"
#include "kit/MovieHost.h"
#include "kit/TempDeviceRoot.h"
#include "kit/Utf16ByteString.h"

#include "ondrel/Asset.h"
#include "ondrel/Movie.h"
#include "ondrel/Scene.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace scenemovie {

// An object entry of a document: its type, instance name and, when given, its inline script.
inline testkit::DocumentNode& AddObject(testkit::DocumentNode& children, const std::u16string& type,
                                        const std::u16string& name, const std::u16string& script = u"") {
    testkit::DocumentNode& object = children.Child(u"Object").String(u"Type", type);
    object.Property(u"Instance Name").String(u"Value", name);
    if (!script.empty()) {
        object.Property(u"Script").Script(u"Value", script);
    }
    return object;
}

// A script source file as the tools write it: FF FE, then UTF-16 little-endian units.
inline std::string Utf16File(const std::u16string& text) { return "\xFF\xFE" + testkit::Utf16ByteString(text); }

class SceneMovieTest : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        std::filesystem::create_directories(root() / "Movies" / "Home");
        module_ = std::make_unique<ScriptModule>();
        host_ = std::make_unique<testkit::MovieHost>();
    }
    void TearDown() override {
        host_.reset();
        module_.reset();
        TempDeviceRoot::TearDown();
    }

    // A movie document: platform, design size, an empty library; AddScene adds scenes to it.
    testkit::DocumentNode& MovieNode() {
        if (movieNode_ == nullptr) {
            movieNode_ = &builder_.Node(u"Movie");
            movieNode_->Property(u"Platform").String(u"Value", u"GLESPlatform");
            movieNode_->Property(u"Dimensions")
                .Size(u"Value", tarnwell::fixed::FromInt(240), tarnwell::fixed::FromInt(320));
            movieNode_->Child(u"LibraryManager").Child(u"Library");
        }
        return *movieNode_;
    }
    testkit::DocumentNode& AddScene() { return MovieNode().Child(u"Scene"); }
    // The "Children" entry of a new scene.
    testkit::DocumentNode& SceneChildren() { return AddScene().Child(u"Children"); }

    // Writes the document at the device path (binary by default; the folder \Movies\Home exists) and loads it.
    void Load(const std::u16string& path = u"\\Movies\\Home\\home.ondrel") {
        if (path.size() >= 4 && path.compare(path.size() - 4, 4, u".odv") == 0) {
            ASSERT_TRUE(builder_.WriteXml(path));
        } else {
            ASSERT_TRUE(builder_.WriteBinary(path));
        }
        ASSERT_TRUE(movie().Load(path.c_str(), u"en-us", false));
        ASSERT_NE(scene(), nullptr);
    }

    // One update pass of the active scene, without drawing.
    void Update(int passes = 1) {
        movie().ForceUpdateEnable(true);
        for (int i = 0; i < passes; ++i) {
            host_->Step();
        }
        movie().ForceUpdateEnable(false);
    }

    // Runs the text in the active scene's state; its first result as text, or "error: <message>".
    std::string Eval(const std::string& script) { return testkit::Eval(scene()->GetLuaState(), script); }
    // The entries of the scripts' global `log` table, joined by commas; emptied afterwards.
    std::string TakeLog() {
        const std::string log = Eval("local text = table.concat(log or {}, ',') log = {} return text");
        return log;
    }

    ondrel::Asset* Find(const std::u16string& name) {
        ondrel::Asset* found = nullptr;
        return scene()->FindFirst(name.c_str(), found) ? found : nullptr;
    }

    testkit::MovieHost& host() { return *host_; }
    ondrel::Movie& movie() { return host_->movie(); }
    ondrel::Scene* scene() { return movie().GetActiveScene(); }

private:
    std::unique_ptr<ScriptModule> module_;
    std::unique_ptr<testkit::MovieHost> host_;
    testkit::DocumentBuilder builder_;
    testkit::DocumentNode* movieNode_ = nullptr;
};

}  // namespace scenemovie
