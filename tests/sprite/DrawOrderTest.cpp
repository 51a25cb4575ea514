// Draws do not depend on what the draw before them left: every drawable kind (sprites with and without
// textures, texture environments, depth, culling and blending settings, a text, a mask) is drawn after every
// other kind in one pass, each into a cell of its own, and each cell must look exactly as when its drawable
// is drawn alone.

#include "SpriteTestKit.h"

#include "kit/TempRegistry.h"

#include "ondrel/GLESMask.h"
#include "ondrel/GLESSprite2D.h"
#include "ondrel/GLESText.h"
#include "ondrel/GLESTexture.h"
#include "ondrel/Group.h"

#include <GLES/gl.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sprite_test {
namespace {

using ondrel::GLESSprite2D;

constexpr int kCell = 24;

struct Kind {
    const char* name;
    ondrel::Node* root;
};

class DrawOrderTest : public SpriteTest {
protected:
    static constexpr int kColumns = kSize / kCell;

    void TearDown() override {
        scene_.reset();
        SpriteTest::TearDown();
    }

    // Loads a node's placement: cell `cell`, at (dx, dy) inside it.
    void Place(ondrel::Node& node, int cell, double dx = 0, double dy = 0) {
        const double x = cell % kColumns * kCell + dx;
        const double y = cell / kColumns * kCell + dy;
        LoadProperties(node, [&](testkit::DocumentNode& object) {
            object.Property(u"Position").Vector3(u"Value", Fx(x), Fx(-y), fixed());
        });
    }

    GLESSprite2D* AddSprite(int cell, double size = kCell - 4, ondrel::Asset* parent = nullptr) {
        auto* sprite = scene_->Add(new GLESSprite2D, parent);
        sprite->SetSize(ondrel::SizePair{Fx(size), Fx(size)});
        if (parent == nullptr) {
            Place(*sprite, cell, 2, 2);
        }
        return sprite;
    }

    ondrel::GLESTexture* AddEnvironment(GLESSprite2D* sprite, const std::u16string& texture, GLint mode,
                                        GLint combine = GL_REPLACE) {
        auto* environment = scene_->Add(new ondrel::GLESTexture, sprite);
        LoadProperties(*environment, [&](testkit::DocumentNode& object) {
            object.Property(u"Texture Path").String(u"Value", texture);
            object.Property(u"Environment Mode").Int(u"Value", mode);
            object.Property(u"Combine RGB").Int(u"Value", combine);
            object.Property(u"Source 0 RGB").Int(u"Value", GL_PREVIOUS);
            object.Property(u"Source 1 RGB").Int(u"Value", GL_TEXTURE);
        });
        return environment;
    }

    // The scene's drawables, one per cell in the order of `kinds_`.
    void BuildScene() {
        const std::u16string checker = WriteFile(
            "checker.qtc", QtcTexture(4, 4, [](int x, int y) { return (x + y) % 2 != 0 ? kRed : kBlue; }));
        const std::u16string green = SolidTexture("green.qtc", Rgba{0, 200, 60, 255});
        const std::u16string half = SolidTexture("half.qtc", Rgba{128, 128, 128, 128});

        GLESSprite2D* plain = AddSprite(0);
        plain->SetColor(ondrel::Color(255, 128, 0));
        LoadProperties(*plain, [](testkit::DocumentNode& object) {
            object.Property(u"Opacity").Fixed(u"Value", Fx(60));
        });
        kinds_.push_back({"untextured, translucent", plain});

        GLESSprite2D* textured = AddSprite(1);
        textured->SetColor(ondrel::Color(128, 255, 255));
        LoadProperties(*textured, [&](testkit::DocumentNode& object) {
            object.Property(u"Texture Path").String(u"Value", checker);
        });
        kinds_.push_back({"own texture", textured});

        GLESSprite2D* combined = AddSprite(2);
        combined->SetColor(ondrel::Color(255, 255, 0));
        AddEnvironment(combined, green, GL_REPLACE);
        AddEnvironment(combined, half, GL_COMBINE, GL_ADD);
        AddEnvironment(combined, checker, GL_MODULATE);
        kinds_.push_back({"three texture environments", combined});

        GLESSprite2D* additive = AddSprite(3);
        additive->SetColor(ondrel::Color(0, 96, 200));
        LoadProperties(*additive, [](testkit::DocumentNode& object) {
            object.Property(u"Depth Write").Int(u"Value", GL_LESS);
            object.Property(u"Cull Face").Int(u"Value", GL_BACK);
            object.Property(u"Source Blend Factor").Int(u"Value", GL_ONE);
            object.Property(u"Dest Blend Factor").Int(u"Value", GL_ONE);
        });
        kinds_.push_back({"depth test, back faces culled, additive", additive});

        // Culls its own (front) face: draws nothing, and must not take the next drawable's faces with it.
        GLESSprite2D* culled = AddSprite(4);
        LoadProperties(*culled, [](testkit::DocumentNode& object) {
            object.Property(u"Cull Face").Int(u"Value", GL_FRONT);
            object.Property(u"Source Blend Factor").Int(u"Value", GL_ZERO);
            object.Property(u"Dest Blend Factor").Int(u"Value", GL_ZERO);
        });
        kinds_.push_back({"front faces culled", culled});

        auto* text = scene_->Add(new ondrel::GLESText);
        text->SetFontPath(Bstrlib::BString(WriteFile("DejaVuSans.ttf", FontBytes()).c_str()));
        text->SetFontSize(14);
        text->SetSize(ondrel::SizePair{Fx(kCell), Fx(kCell)});
        text->SetString(u"Ag");
        text->SetColor(ondrel::Color(255, 220, 0));
        Place(*text, 5);
        kinds_.push_back({"text", text});

        // The mask shows the left half of its cell of a sprite that fills the cell.
        auto* group = scene_->Add(new ondrel::Group);
        Place(*group, 6);
        auto* mask = scene_->Add(new ondrel::GLESMask, group);
        mask->SetRectangle(Pixels(0, 0, kCell / 2, kCell));
        GLESSprite2D* masked = AddSprite(6, kCell, mask);
        LoadProperties(*masked, [&](testkit::DocumentNode& object) {
            object.Property(u"Texture Path").String(u"Value", checker);
        });
        kinds_.push_back({"mask", group});

        scene_->Step();
    }

    static std::vector<std::uint8_t> FontBytes() {
        std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(font), std::istreambuf_iterator<char>());
    }

    // The display list's entries that belong to the kind's subtree, in display order.
    std::vector<ondrel::Node*> EntriesOf(const Kind& kind) {
        std::vector<ondrel::Node*> entries;
        for (ondrel::Node* node : scene_->DisplayList()) {
            for (ondrel::Asset* asset = node; asset != nullptr; asset = asset->GetParent()) {
                if (asset == kind.root) {
                    entries.push_back(node);
                    break;
                }
            }
        }
        return entries;
    }

    // One pass over a grey background drawing the kinds' entries in order; every pixel of the stage.
    std::vector<Rgba> DrawPass(const std::vector<std::size_t>& order) {
        stage_.RenderFrame([&] {
            glClearColorx(0x6000, 0x6000, 0x6000, 0x10000);
            glClear(GL_COLOR_BUFFER_BIT);
            ondrel::Matrix4 projection;
            EXPECT_TRUE(projection.SetOrthographic(Fx(0), Fx(kSize), Fx(0), Fx(-kSize), Fx(-1), Fx(1)));
            ondrel::GLESBaseCamera::ApplyViewport(Rect(0, 0, kSize, kSize), projection, stage_.context());
            for (const std::size_t kind : order) {
                for (ondrel::Node* node : EntriesOf(kinds_[kind])) {
                    if (node->GetVisible() && node->GetRenderOpacity() != 0) {
                        node->Render(&stage_.context());
                    }
                }
            }
        });
        return stage_.ReadPixels();
    }

    // The pixels of the kind's cell out of a whole stage.
    static std::vector<Rgba> Cell(const std::vector<Rgba>& stage, std::size_t kind) {
        const int left = static_cast<int>(kind) % kColumns * kCell;
        const int top = static_cast<int>(kind) / kColumns * kCell;
        std::vector<Rgba> cell;
        for (int y = top; y < top + kCell; ++y) {
            const int row = kSize - 1 - y;  // GL counts rows from the bottom
            for (int x = left; x < left + kCell; ++x) {
                cell.push_back(stage[static_cast<std::size_t>(row * kSize + x)]);
            }
        }
        return cell;
    }

    static int Differences(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
        int count = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            count += a[i] == b[i] ? 0 : 1;
        }
        return count;
    }

    testkit::TempRegistry registry_;
    std::unique_ptr<Scene> scene_ = std::make_unique<Scene>();
    std::vector<Kind> kinds_;
};

TEST_F(DrawOrderTest, EveryDrawableLooksTheSameWhateverWasDrawnBeforeIt) {
    BuildScene();
    ASSERT_LE(kinds_.size(), static_cast<std::size_t>(kColumns * kColumns));

    std::vector<std::vector<Rgba>> alone;
    const std::vector<Rgba> background = Cell(DrawPass({}), 0);
    for (std::size_t kind = 0; kind < kinds_.size(); ++kind) {
        alone.push_back(Cell(DrawPass({kind}), kind));
        // The fixture draws: every kind but the culled one changes its cell.
        const bool drawsNothing = std::string(kinds_[kind].name) == "front faces culled";
        EXPECT_EQ(Differences(alone.back(), background) == 0, drawsNothing) << kinds_[kind].name;
    }

    for (std::size_t first = 0; first < kinds_.size(); ++first) {
        for (std::size_t second = 0; second < kinds_.size(); ++second) {
            if (first == second) {
                continue;
            }
            const std::vector<Rgba> pass = DrawPass({first, second});
            EXPECT_EQ(Differences(Cell(pass, second), alone[second]), 0)
                << kinds_[second].name << " drawn after " << kinds_[first].name;
            EXPECT_EQ(Differences(Cell(pass, first), alone[first]), 0)
                << kinds_[first].name << " drawn before " << kinds_[second].name;
        }
    }
}

}  // namespace
}  // namespace sprite_test
