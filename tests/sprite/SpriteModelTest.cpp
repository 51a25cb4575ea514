// Sprites without drawing: arrays built from documents in both forms, change handlers while loaded, the
// texture forms, option tables, image characters and creation by type name.

#include "SpriteTestKit.h"

#include "kit/TraceCapture.h"

#include "ondrel/AssetPlugin.h"
#include "ondrel/CharacterPlugin.h"
#include "ondrel/GLESMask.h"
#include "ondrel/GLESSprite2D.h"
#include "ondrel/GLESTexture.h"
#include "ondrel/GLESTextureCharacter.h"
#include "ondrel/Image.h"

#include <algorithm>

namespace sprite_test {
namespace {

using ondrel::DocumentFormat;
using ondrel::GLESSprite2D;

// Looks for the report anywhere within a line, so whatever the trace writes around it does not
// matter.
bool Reported(const TraceCapture& trace, const std::string& report) {
    const std::vector<std::string> lines = trace.Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(report) != std::string::npos; });
}

class SpriteModelTest : public SpriteTest {
protected:
    void TearDown() override {
        // Sprites and their textures go before the base class takes down what they were made with.
        scene_.reset();
        SpriteTest::TearDown();
    }

    std::unique_ptr<Scene> scene_ = std::make_unique<Scene>();
};

TEST_F(SpriteModelTest, ArraysFollowSizeUvAndColourFromDocuments) {
    // Both document forms must lead to the same arrays, so the expectations are written once. Each
    // pass adds a new sprite, which keeps values of the first form from satisfying the second.
    for (const DocumentFormat format : {DocumentFormat::Binary, DocumentFormat::Xml}) {
        SCOPED_TRACE(format == DocumentFormat::Xml ? "XML" : "binary");
        auto* sprite = scene_->Add(new GLESSprite2D);
        LoadProperties(
            *sprite,
            [](testkit::DocumentNode& object) {
                object.Property(u"Size").Size(u"Value", Fx(100), Fx(50));
                // The last two numbers are the right and bottom edges, not a width and height: the
                // expected coordinates run from one / 4 to 3 * one / 4. Read as a width, 0.75
                // would put the right edge at 1.0.
                object.Property(u"UV").Rect(u"Value", Fx(0.25), Fx(0), Fx(0.75), Fx(1.0));
                // The fourth number is the alpha. It is 0 here so that a sprite using it would
                // differ clearly from the full opacity expected below.
                object.Property(u"Color").Color(u"Value", 255, 0, 128, 0);
            },
            format);
        scene_->Step();

        // 1.0 in the 16.16 fixed-point format of the arrays.
        const std::int32_t one = 65536;
        // Three numbers for each corner, in the order top left, bottom left, top right, bottom
        // right. The quad hangs down from its origin, so the lower corners have y = -50 and the
        // bounds below have a negative height.
        EXPECT_EQ(sprite->GetVertices(),
                  (GLESSprite2D::Vertices{0, 0, 0, 0, -50 * one, 0, 100 * one, 0, 0, 100 * one, -50 * one, 0}));
        ondrel::RectF bounds;
        sprite->GetBounds(bounds);
        EXPECT_EQ(bounds, Rect(0, 0, 100, -50));
        ondrel::Vector3 corners[4];
        sprite->GetBounds(corners);
        // The corners come in the order of the vertices, so index 3 is the bottom right.
        EXPECT_EQ(corners[3], At(100, -50));
        EXPECT_EQ(sprite->GetTextureCoords(),
                  (ondrel::TextureCoords{one / 4, 0, one / 4, one, 3 * one / 4, 0, 3 * one / 4, one}));

        sprite->Render(&stage_.context());
        for (int vertex = 0; vertex < 4; ++vertex) {
            // Four components for each vertex, so vertex 2 starts at index 8. A colour byte is
            // widened by 257: 255 becomes 65535 and 128 becomes 32896. The opacity uses the full
            // 65536 instead.
            const std::int32_t* colour = &sprite->GetVertexColors()[static_cast<std::size_t>(4 * vertex)];
            EXPECT_EQ((std::array<std::int32_t, 4>{colour[0], colour[1], colour[2], colour[3]}),
                      (std::array<std::int32_t, 4>{65535, 0, 32896, one}))
                << "vertex " << vertex << ": the alpha is the render opacity, not the colour's own";
        }
    }
}

TEST_F(SpriteModelTest, ChangesRebuildTheArraysOnlyWhileLoaded) {
    auto* sprite = scene_->Add(new GLESSprite2D);
    scene_->Step();
    sprite->SetSize(ondrel::SizePair{Fx(10), Fx(20)});
    sprite->SetColor(ondrel::Color(0, 0, 0));
    // Index 4 is the y of the second vertex, the bottom left corner, which is the negated height.
    EXPECT_EQ(sprite->GetVertices()[4], -20 * 65536);
    EXPECT_EQ(sprite->GetVertexColors()[0], 0);

    // Outside its frame window the sprite is unloaded and its handlers are gone.
    sprite->SetInFrame(5);
    // The step is what unloads the sprite once the current frame lies outside its window.
    scene_->Step();
    ASSERT_FALSE(sprite->IsLoaded());
    sprite->SetSize(ondrel::SizePair{Fx(30), Fx(40)});
    // The array still shows the height of 20, although the sprite has already taken the new size
    // of 40.
    EXPECT_EQ(sprite->GetVertices()[4], -20 * 65536);

    // With the window starting at frame 0 again, the next step loads the sprite and builds the
    // array from the size set in the meantime.
    sprite->SetInFrame(0);
    scene_->Step();
    EXPECT_EQ(sprite->GetVertices()[4], -40 * 65536) << "built again on loading";
}

TEST_F(SpriteModelTest, TexturePathChangesLoadAtOnceWhileLoadedAndUnloadingReleases) {
    TraceCapture trace;
    auto* sprite = scene_->Add(new GLESSprite2D);
    const std::u16string path = SolidTexture("red.qtc", kRed);
    LoadProperties(*sprite, [&](testkit::DocumentNode& object) { object.Property(u"Texture Path").String(u"Value", path); });
    EXPECT_FALSE(sprite->IsTextureSet()) << "not before the first draw";
    scene_->Step();
    // Nothing has been drawn yet, so the report that follows can only come from the change of path
    // itself.
    LoadProperties(*sprite, [](testkit::DocumentNode& object) {
        object.Property(u"Texture Path").String(u"Value", u"\\absent.qtc");
    });
    EXPECT_TRUE(Reported(trace, "- loaded in GLESSprite2D at line 319"));
    // The failed load must not stop a later good path from loading, again without a draw.
    LoadProperties(*sprite, [&](testkit::DocumentNode& object) { object.Property(u"Texture Path").String(u"Value", path); });
    EXPECT_TRUE(sprite->IsTextureSet());

    // Leaving the frame window unloads the sprite, and the texture must go with it instead of
    // being kept for the next load.
    sprite->SetInFrame(5);
    scene_->Step();
    EXPECT_FALSE(sprite->IsTextureSet());
}

TEST_F(SpriteModelTest, TextureFormsOfScripts) {
    TraceCapture trace;
    auto* sprite = scene_->Add(new GLESSprite2D);
    scene_->Step();
    // The three forms that must fail come first, while the sprite has no texture, and each has its
    // own reason for failing.
    EXPECT_FALSE(sprite->SetTexture(Bstrlib::BString(u"red.qtc"))) << "no movie to resolve against";
    EXPECT_TRUE(Reported(trace, "- bLoaded in GLESSprite2D at line 157"));
    EXPECT_FALSE(sprite->SetTextureRef(u"")) << "an empty name";
    EXPECT_FALSE(sprite->SetTextureRef(u"Picture")) << "the clip has no library";

    // The texture container is built in memory, so this form needs neither a file nor a movie.
    const std::vector<std::uint8_t> container = QtcTexture(2, 2, [](int, int) { return kGreen; });
    ondrel::Image image;
    ASSERT_TRUE(image.LoadMemory(container.data(), container.size()));
    EXPECT_TRUE(sprite->SetTexture(image));
    EXPECT_TRUE(sprite->IsTextureSet());
    // An empty pointer is a valid argument that removes the texture. It also resets the sprite, so
    // that the last check proves the shared texture was taken.
    sprite->SetTexture(boost::shared_ptr<ondrel::TextureResource>());
    EXPECT_FALSE(sprite->IsTextureSet());
    const boost::shared_ptr<ondrel::TextureResource> shared = image.ScriptGetTexture();
    sprite->SetTexture(shared);
    EXPECT_TRUE(sprite->IsTextureSet());
}

// A plain TEST without the fixture, since the tables need neither a stage nor a scene.
TEST(SpriteOptions, TablesListTheGlConstantsByName) {
    // The one table compared entry by entry. The names are matched exactly as they are spelled
    // here.
    const ondrel::OptionTable cull{{u"Disabled", 0}, {u"Front", 1028}, {u"Back", 1029}, {u"Font And Back", 1032}};
    const auto same = [](const ondrel::OptionTable& a, const ondrel::OptionTable& b) {
        // Passing both ends of both ranges makes tables of different length unequal. Turning one
        // name into a string compares the text instead of an address.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return std::u16string(x.name) == y.name && x.value == y.value;
        });
    };
    EXPECT_TRUE(same(ondrel::CullFaceOptions(), cull));
    struct Case {
        const ondrel::OptionTable& table;
        std::size_t size;
        const char16_t* last;
        std::int32_t lastValue;
    };
    // For these tables the length and the last entry stand in for the full list: an entry added or
    // dropped changes the length, and one appended out of place changes the end.
    const Case cases[] = {{ondrel::DepthWriteOptions(), 9, u"Always", 519},
                          {ondrel::SourceBlendOptions(), 9, u"Source Alpha Saturate", 776},
                          {ondrel::DestBlendOptions(), 10, u"One Minus Destination Alpha", 773},
                          {ondrel::EnvironmentModeOptions(), 6, u"Add", 260},
                          {ondrel::CombineOptions(), 7, u"Add", 260},
                          {ondrel::CombineSourceOptions(), 4, u"Constant", 34166},
                          {ondrel::RgbOperandOptions(), 2, u"One Minus Source Color", 769},
                          {ondrel::AlphaOperandOptions(), 2, u"One Minus Source Alpha", 771}};
    for (const Case& c : cases) {
        // Must stop the test on a mismatch, because calling back() on an empty table is undefined.
        ASSERT_EQ(c.table.size(), c.size) << platform::Utf16ToUtf8(c.last);
        EXPECT_EQ(std::u16string(c.table.back().name), c.last);
        EXPECT_EQ(c.table.back().value, c.lastValue);
    }
    // Two calls must return a reference to the same object. Tables built anew for each call would
    // have different addresses.
    EXPECT_EQ(&ondrel::CombineOptions(), &ondrel::CombineOptions()) << "built once and shared";
}

TEST_F(SpriteModelTest, ObjectsAreMadeByTheirTypeNames) {
    struct Case {
        const char16_t* name;
        std::unique_ptr<ondrel::AssetPlugin> plugin;
        bool node;
    };
    // The flag says whether the type is a Node. The texture environment is an asset but not a
    // node, which is why it ends up in a list of its own further down.
    Case cases[] = {{u"GLESSprite2D", std::make_unique<ondrel::AssetPluginOf<GLESSprite2D>>(u"GLESSprite2D"), true},
                    {u"GLESTexture", std::make_unique<ondrel::AssetPluginOf<ondrel::GLESTexture>>(u"GLESTexture"), false},
                    {u"GLESMask", std::make_unique<ondrel::AssetPluginOf<ondrel::GLESMask>>(u"GLESMask"), true}};
    for (Case& c : cases) {
        ondrel::Asset* made = nullptr;
        ASSERT_TRUE(c.plugin->Create(c.name, &made));
        // Create hands the new object over through the pointer, and the test has to free it.
        // Wrapping it at once frees it at the end of each pass, even if a check fails.
        std::unique_ptr<ondrel::Asset> owned(made);
        EXPECT_EQ(std::u16string(made->GetTypeName()), c.name);
        EXPECT_TRUE(made->TypeOf(c.name));
        EXPECT_EQ(made->TypeOf(u"Node"), c.node);
    }
    // A texture environment attached to a sprite lands in its environment list, a node among its children.
    auto* sprite = scene_->Add(new GLESSprite2D);
    auto* environment = scene_->Add(new ondrel::GLESTexture, sprite);
    auto* child = scene_->Add(new GLESSprite2D, sprite);
    // Both were added with the same call and the same parent. The sprite sorts them by kind, so
    // neither list may contain the other's object.
    EXPECT_EQ(sprite->GetTextureEnvironments(), std::vector<ondrel::GLESTexture*>{environment});
    EXPECT_EQ(*sprite->GetChildren(), std::vector<ondrel::Node*>{child});
}

TEST_F(SpriteModelTest, ImageCharacterTakesItsPathFromTheDocumentsFolder) {
    ondrel::CharacterPluginOf<ondrel::GLESTextureCharacter> plugin(u"GLESTextureCharacter", u"bmp,jpg,png,gif");
    ondrel::CharacterPtr made;
    // An extension from the plugin's comma-separated list is enough to create a character. The
    // next call asks by type name and puts its result in the same pointer.
    ASSERT_TRUE(plugin.CreateForExtension(u"png", made));
    ASSERT_TRUE(plugin.Create(u"GLESTextureCharacter", made));
    EXPECT_TRUE(made->TypeOf(u"GLESTextureCharacter"));
    EXPECT_TRUE(made->TypeOf(u"BaseCharacter"));
    for (const DocumentFormat format : {DocumentFormat::Binary, DocumentFormat::Xml}) {
        // A new character for each form, so that nothing loaded from the binary document is left
        // over for the XML one.
        ondrel::GLESTextureCharacter character;
        testkit::DocumentBuilder builder;
        auto& object = builder.Node(u"Object");
        object.Property(u"LibraryID").Int(u"Value", 7);
        object.Property(u"Name").String(u"Value", u"Picture");
        object.Property(u"Path").String(u"Value", u"pictures\\sky.png");
        ondrel::DeserializerNodePtr node = Open(builder, format);
        ASSERT_TRUE(character.Load(node, nullptr));
        EXPECT_EQ(character.GetLibraryID(), 7);
        // The document says pictures\sky.png without a leading backslash, and the loaded path has
        // one.
        EXPECT_EQ(character.GetPath(), Bstrlib::BString(u"\\pictures\\sky.png"));
    }
}

}  // namespace
}  // namespace sprite_test
