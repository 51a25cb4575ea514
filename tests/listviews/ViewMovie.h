#pragma once
// A headless movie for the list views: a library with one component ("Tile", id 1) and a scene whose 2D
// camera holds a ListView "List" and a SequentialListView "Sequence", each 480 × 600 with the component as its
// item component. The tests give the views their generators and layouts and step the movie.

#include "TileFixture.h"

#include "kit/DocumentBuilder.h"
#include "kit/MovieHost.h"
#include "kit/TempDeviceRoot.h"

#include "ondrel/Movie.h"
#include "ondrel/Scene.h"
#include "ondrel/lists/ListView.h"
#include "ondrel/lists/TileLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace listviews_test {

class ViewMovieTest : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        std::filesystem::create_directories(root() / "Movies" / "Home");
        host_ = std::make_unique<testkit::MovieHost>();
        WriteMovie();
        ASSERT_TRUE(movie().Load(u"\\Movies\\Home\\home.ondrel", u"en-us", false));
        ASSERT_NE(movie().GetActiveScene(), nullptr);
        list = dynamic_cast<ondrel::ListView*>(Find(u"List"));
        sequence = dynamic_cast<ondrel::SequentialListView*>(Find(u"Sequence"));
        camera = Find(u"Camera");
        ASSERT_NE(list, nullptr);
        ASSERT_NE(sequence, nullptr);
    }
    void TearDown() override {
        host_.reset();
        TempDeviceRoot::TearDown();
    }

    // Update passes of the active scene, without drawing; each runs the dispatcher's requests first.
    void Update(int passes = 1) {
        movie().ForceUpdateEnable(true);
        for (int i = 0; i < passes; ++i) {
            host_->Step();
        }
        movie().ForceUpdateEnable(false);
    }

    void AdvanceMilliseconds(platform::DWORD milliseconds) { host_->clock().AdvanceMilliseconds(milliseconds); }

    ondrel::Asset* Find(const char16_t* name) {
        ondrel::Asset* found = nullptr;
        return movie().GetActiveScene()->FindFirst(name, found) ? found : nullptr;
    }

    // A generator of `count` counted items counted in `counter`, owned by the caller until a view takes it.
    TileGenerator* MakeGenerator(std::uint32_t count, testkit::ItemCounter& counter) {
        collections_.emplace_back(new testkit::ScriptedCollection<int>(Values(count)));
        return new TileGenerator(collections_.back().get(), counter);
    }
    static ondrel::TileLayout* MakeLayout() {
        auto* layout = new ondrel::TileLayout();
        layout->SetItemSize(ondrel::Vector3F(160.0f, 100.0f, 0.0f));
        return layout;
    }

    ondrel::Movie& movie() { return host_->movie(); }

    // Item counters that outlive the movie, whose views may hold items until the end.
    testkit::ItemCounter items;
    testkit::ItemCounter others;
    ondrel::ListView* list = nullptr;
    ondrel::SequentialListView* sequence = nullptr;
    ondrel::Asset* camera = nullptr;

private:
    void WriteMovie() {
        using tarnwell::fixed;
        testkit::DocumentBuilder builder;
        testkit::DocumentNode& movieNode = builder.Node(u"Movie");
        movieNode.Property(u"Platform").String(u"Value", u"GLESPlatform");
        movieNode.Property(u"Dimensions").Size(u"Value", fixed::FromInt(480), fixed::FromInt(640));
        testkit::DocumentNode& character =
            movieNode.Child(u"LibraryManager").Child(u"Library").Child(u"Character").String(u"Type",
                                                                                           u"ComponentClipCharacter");
        character.Property(u"LibraryID").Int(u"Value", 1);
        character.Property(u"Name").String(u"Value", u"Tile");
        character.Child(u"Object").String(u"Type", u"ComponentClip");
        testkit::DocumentNode& cameraNode =
            movieNode.Child(u"Scene").Child(u"Children").Child(u"Object").String(u"Type", u"2D Camera");
        cameraNode.Property(u"Instance Name").String(u"Value", u"Camera");
        testkit::DocumentNode& children = cameraNode.Child(u"Children");
        for (const auto& [type, name] :
             {std::pair{u"ListView", u"List"}, std::pair{u"SequentialListView", u"Sequence"}}) {
            testkit::DocumentNode& view = children.Child(u"Object").String(u"Type", type);
            view.Property(u"Instance Name").String(u"Value", name);
            view.Property(u"Viewport").Vector3(u"Value", fixed::FromInt(480), fixed::FromInt(600), fixed());
            view.Child(u"CharacterReference").String(u"LibraryName", u"home").Int(u"Value", 1);
        }
        ASSERT_TRUE(builder.WriteBinary(u"\\Movies\\Home\\home.ondrel"));
    }

    std::unique_ptr<testkit::MovieHost> host_;
    std::vector<boost::intrusive_ptr<testkit::ScriptedCollection<int>>> collections_;
};

}  // namespace listviews_test
