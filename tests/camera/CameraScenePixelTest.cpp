// Scenes drawn headless through their cameras: a press lands on a node exactly where the node's pixels are,
// and nodes after a nested camera's subtree draw with the outer camera again.

#include "CameraSceneKit.h"
#include "PixelStage.h"

#include "kit/HeadlessStage.h"
#include "ondrel/GLES2DCamera.h"
#include "ondrel/GLES3DCamera.h"
#include "ondrel/Input.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using camera_scene::Scene;
using camera_scene::Tile;
using cameratest::Fx;
using cameratest::Rect;
using cameratest::V;
using ondrel::GLESBaseCamera;
using ondrel::GLESOrthographicCamera;
using ondrel::GLESPerspectiveCamera;
using ondrel::Point;
using ondrel::RectF;
using ondrel::Vector3;
using testkit::HeadlessStage;
using testkit::PixelNear;
using testkit::Rgba;
using cameratest::kHeight;
using cameratest::kRed;
using cameratest::kWidth;

constexpr Rgba kGreen{0, 255, 0, 255};
// What a pixel is expected to read where no tile was drawn.
constexpr Rgba kBlack{0, 0, 0, 255};

// The pixel at a window point (y counted down from the top).
Rgba PixelAt(int x, int y) { return testkit::ReadPixel(x, kHeight - 1 - y); }

// Sends the press straight to the tile, so other nodes cannot take it first. The count is reset to
// make calls independent, and a press heard twice also counts as a failure. The scene must have
// been stepped before, because the update pass gives the tile its camera.
bool Pressed(Tile& tile, const Point& point) {
    tile.presses = 0;
    tile.ProcessMouseButton(ondrel::MouseButtonEvent::Down, ondrel::MouseButton::Left, point);
    return tile.presses == 1;
}

template <class Camera>
class Edges : public Camera {
public:
    // Sets two edges and the viewport; the right and top edges keep their defaults of 480 and 0.
    // The this-> is needed because the members belong to a base that depends on the template
    // parameter.
    Edges(double left, double bottom, const RectF& viewport) {
        this->viewLeft_.Set(Fx(left));
        this->viewBottom_.Set(Fx(bottom));
        this->SetViewport(viewport);
    }
};

class CameraScenePixelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(stage_.initialized()); }

    void Draw(Scene& scene) {
        // The update pass comes first: it fills the display list and builds the matrices that
        // Render and the later presses use.
        scene.Step();
        stage_.RenderFrame([&] { scene.clip().Render(&stage_.context()); });
    }

    HeadlessStage stage_{kWidth, kHeight};
};

TEST_F(CameraScenePixelTest, PressesLandWhereTheNodeIsDrawn) {
    struct Case {
        const char* label;
        std::function<GLESBaseCamera*()> camera;
        RectF bounds;
        Vector3 position;
        Vector3 rotation;
    };
    // In the first row 520 units (-40..480) share 480 pixels starting at x 60. The tile's left
    // edge at 100 is drawn at 60 + 140 * 480 / 520, about 189, and its right edge at about 235, so
    // using the wrong viewport or scale shows up in the comparison.
    const Case cases[] = {
        {"2D camera with a shifted view and viewport",
         [] { return new Edges<GLESOrthographicCamera>(-40, -640, Rect(60, 0, 480, 640)); }, Rect(0, 0, 50, -80),
         V(100, -200, 0), V(0, 0, 0)},
        {"2D camera, turned tile", [] { return new GLESOrthographicCamera; }, Rect(-60, 40, 120, -80),
         V(240, -320, 0), V(0, 0, 30)},
        {"3D camera, tile turned away",
         [] {
             auto* camera = new Edges<GLESPerspectiveCamera>(0, 640, Rect(0, 0, 480, 640));
             camera->SetCameraPosition(V(0, 0, 5));
             return camera;
         },
         Rect(-1, 1, 2, -2), V(0, 0, 0), V(0, 25, 0)},
    };
    for (const Case& c : cases) {
        Scene scene;
        // The factory makes a new camera for the row because the scene takes ownership of it.
        GLESBaseCamera* camera = scene.Add(c.camera());
        auto* tile = scene.Add(new Tile(c.bounds), camera);
        tile->SetPosition(c.position);
        tile->SetRotation(c.rotation);
        Draw(scene);

        int hits = 0;
        int misses = 0;
        // Starting at 4 and stopping 4 short of the border keeps the neighbour reads, 2 pixels
        // away, inside the surface.
        for (int y = 4; y < kHeight - 4; y += 12) {
            for (int x = 4; x < kWidth - 4; x += 12) {
                const bool covered = PixelNear(PixelAt(x, y), kRed);
                // Along the tile's edges rounding may move a pixel: compare only where the neighbours agree.
                bool uniform = true;
                for (const Point& near : {Point{x - 2, y}, Point{x + 2, y}, Point{x, y - 2}, Point{x, y + 2}}) {
                    uniform = uniform && PixelNear(PixelAt(near.x, near.y), kRed) == covered;
                }
                if (!uniform) {
                    continue;
                }
                EXPECT_EQ(Pressed(*tile, Point{x, y}), covered) << c.label << " at (" << x << ", " << y << ")";
                (covered ? hits : misses) += 1;
            }
        }
        // Both kinds must occur, otherwise an empty or a fully red picture could pass. In the
        // first row the tile leaves 24 samples that count as hits.
        EXPECT_GT(hits, 10) << c.label;
        EXPECT_GT(misses, 10) << c.label;
    }
}

TEST_F(CameraScenePixelTest, NodesAfterANestedCameraDrawAndHitThroughTheOuterOne) {
    Scene scene;
    auto* outer = scene.Add(new GLESOrthographicCamera);
    // The inner camera shows its whole default view in the window's top left quarter.
    auto* inner = scene.Add(new Edges<GLESOrthographicCamera>(0, -640, Rect(0, 0, 240, 320)), outer);
    auto* quarter = scene.Add(new Tile(Rect(0, 0, 480, -640)), inner);
    auto* after = scene.Add(new Tile(Rect(0, 0, 100, -100)), outer);
    // Through the outer camera this tile covers x 300..400 and y 400..500, with its centre at
    // (350, 450). Drawn through the inner camera by mistake, it would shrink to half and have its
    // centre at (175, 225), which is why that point is probed below.
    after->SetPosition(V(300, -400, 0));
    after->SetColour(0, 0x10000, 0);
    Draw(scene);

    EXPECT_TRUE(PixelNear(PixelAt(100, 100), kRed));
    EXPECT_TRUE(PixelNear(PixelAt(175, 225), kRed)) << "the later tile is not drawn into the inner viewport";
    EXPECT_TRUE(PixelNear(PixelAt(300, 100), kBlack)) << "the inner tile stays in its viewport";
    EXPECT_TRUE(PixelNear(PixelAt(350, 450), kGreen));

    EXPECT_TRUE(Pressed(*quarter, Point{100, 100}));
    // The inner camera shows two units per pixel, so this point maps to x 600, beyond the tile's
    // right edge at 480.
    EXPECT_FALSE(Pressed(*quarter, Point{300, 100}));
    EXPECT_TRUE(Pressed(*after, Point{350, 450}));
    // Red is drawn here, but the press goes to the later tile, whose outer camera maps the point
    // to (175, -225), outside its bounds.
    EXPECT_FALSE(Pressed(*after, Point{175, 225}));
}

}  // namespace
