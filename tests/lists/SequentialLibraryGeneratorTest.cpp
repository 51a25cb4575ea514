// The sequential generators that make their nodes from library components: the library generator's items and
// headers, and the component a script's hook makes with CreateComponentFromLibrary.

#include "component/ComponentTestKit.h"
#include "component/ComponentTestKit.h"
#include "kit/ListDoubles.h"
#include "kit/MovieHost.h"
#include "kit/TempDeviceRoot.h"
#include "kit/TraceCapture.h"
#include "ondrel/ComponentClip.h"
#include "ondrel/Library.h"
#include "ondrel/lists/LUASequentialGenerator.h"
#include "ondrel/lists/SequentialLibraryGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using Bstrlib::BString;
using ondrel::ComponentListItem;

// A movie "pages" whose library holds the components "Face" (id 1) and "Hand" (id 2), a list host whose
// object lasts 42 frames, and a collection whose groups start where the tens digit changes.
class LibraryGeneratorTest : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        movieHost_ = std::make_unique<testkit::MovieHost>();
        ASSERT_TRUE(component_test::WritePagesMovie());
        ASSERT_TRUE(movieHost_->movie().Load(u"\\pages.odv", u"en-us", true));
        host.hostObject.SetDuration(42);
    }
    void TearDown() override {
        movieHost_.reset();
        TempDeviceRoot::TearDown();
    }

    ondrel::Movie* Movie() { return &movieHost_->movie(); }
    ondrel::ComponentClipCharacter* Found(const char16_t* name) {
        ondrel::CharacterPtr character;
        EXPECT_TRUE(Movie()->GetLibrary()->GetCharacter(BString(name), character));
        return static_cast<ondrel::ComponentClipCharacter*>(character.get());
    }
    template <class Generator>
    void Start(Generator& generator) {
        generator.SetNativeGroupFunction([](const int& data, const int& previous) { return data / 10 != previous / 10; });
        generator.Initialize(&host, nullptr, nullptr);
    }

    TraceCapture quiet;
    testkit::FakeItemHost host;
    boost::intrusive_ptr<testkit::ScriptedCollection<int>> numbers{new testkit::ScriptedCollection<int>({1, 11})};

private:
    std::unique_ptr<testkit::MovieHost> movieHost_;
};

// The run's nodes as component characters, realized from the start to the end of the list.
std::vector<ondrel::ComponentClipCharacter*> Characters(ondrel::SequentialItemGeneratorBase<int>& generator) {
    std::vector<ondrel::ComponentClipCharacter*> characters;
    generator.SetStartIndex(0);
    while (generator.MoveNextTail()) {
    }
    for (std::uint32_t p = 0; p < generator.GetRealizedItemCount(); ++p) {
        auto* item = dynamic_cast<ComponentListItem*>(generator.GetItem(p));
        characters.push_back(item != nullptr ? item->GetCharacter() : nullptr);
    }
    return characters;
}

TEST_F(LibraryGeneratorTest, ItemsAndHeadersComeFromTheirComponentsAndHeadersOnlyWhileOneIsBound) {
    ondrel::SequentialLibraryGenerator<int> generator(numbers.get(), Movie(), BString(u"pages"), 1);
    Start(generator);
    ondrel::ComponentClipCharacter* face = Found(u"Face");
    ondrel::ComponentClipCharacter* hand = Found(u"Hand");
    EXPECT_EQ(Characters(generator), (std::vector<ondrel::ComponentClipCharacter*>{face, face}));

    generator.SetHeaderComponent(Movie(), BString(u"pages"), BString(u"Hand"));
    EXPECT_EQ(Characters(generator), (std::vector<ondrel::ComponentClipCharacter*>{hand, face, hand, face}));
    EXPECT_EQ(dynamic_cast<ComponentListItem*>(generator.GetItem(0))->GetDuration(), 42);

    generator.SetHeaderComponent(Movie(), BString(u""), 2);
    EXPECT_FALSE(generator.CanCreateHeaders());
    generator.SetHeaderComponent(Movie(), BString(u"pages"), 2);
    EXPECT_TRUE(generator.CanCreateHeaders());
    generator.SetHeaderComponent(Movie(), BString(u"pages"), 9);
    EXPECT_FALSE(generator.CanCreateHeaders());
    generator.Finalize();
}

TEST_F(LibraryGeneratorTest, CreateComponentFromLibraryMakesAnUnhostedItemOnceTheGeneratorHasAHost) {
    ondrel::LUASequentialGenerator<int> generator(numbers.get());
    EXPECT_EQ(generator.CreateComponentFromLibrary(Movie(), BString(u"pages"), 2), nullptr);
    Start(generator);
    std::unique_ptr<ComponentListItem> hand(generator.CreateComponentFromLibrary(Movie(), BString(u"pages"), 2));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetCharacter(), Found(u"Hand"));
    EXPECT_EQ(hand->GetDuration(), 42);
    EXPECT_EQ(hand->GetParent(), nullptr);
    EXPECT_TRUE(host.hosted.empty());
    std::unique_ptr<ComponentListItem> missing(generator.CreateComponentFromLibrary(Movie(), BString(u"pages"), 9));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetCharacter(), nullptr);
    generator.Finalize();
}

}  // namespace
