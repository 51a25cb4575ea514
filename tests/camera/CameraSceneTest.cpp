// Cameras in a scene: loading from documents, their place in the display list, the state they hand to
// their children, lazy matrices, and presses on the nodes they show.

#include "CameraSceneKit.h"

#include "ondrel/GLES2DCamera.h"
#include "ondrel/GLES3DCamera.h"
#include "ondrel/Input.h"
#include "ondrel/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using camera_scene::Scene;
using camera_scene::Tile;
using cameratest::Fx;
using cameratest::Rect;
using cameratest::Translation;
using cameratest::V;
using ondrel::DocumentFormat;
using ondrel::GLESBaseCamera;
using ondrel::GLESOrthographicCamera;
using ondrel::GLESPerspectiveCamera;
using ondrel::Matrix4;
using ondrel::Point;
using ondrel::RectF;
using ondrel::Vector2;
using ondrel::Vector3;
using tarnwell::fixed;

// The expected matrix for a 2D camera. The edges come as left, right, top, bottom, with top before
// bottom, unlike glOrthox. EXPECT is used because ASSERT cannot appear in a function that returns
// a value.
Matrix4 Orthographic(double l, double r, double t, double b, double n, double f) {
    Matrix4 m;
    EXPECT_TRUE(m.SetOrthographic(Fx(l), Fx(r), Fx(t), Fx(b), Fx(n), Fx(f)));
    return m;
}

// Opens view edges, the camera's own position and the projection flag to the tests.
template <class Base>
class Exposed : public Base {
public:
    // Hands out the property itself and not its value, so that a Set from a test goes through the
    // same change notice as any other and marks the projection for rebuilding.
    ondrel::FixedProperty& ViewLeft() { return this->viewLeft_; }
    ondrel::FixedProperty& ViewBottom() { return this->viewBottom_; }
    ondrel::Vector3Property& Position() { return this->nodeCold_->position; }
    bool ProjectionDirty() const { return this->projectionDirty_; }
};

// The document tests run once for each of these, so both forms must give the same camera.
const DocumentFormat kFormats[] = {DocumentFormat::Binary, DocumentFormat::Xml};

const char* Name(DocumentFormat format) { return format == DocumentFormat::Xml ? "XML" : "binary"; }

TEST(CameraDefaults, TypeNamesAndDefaultVolumes) {
    struct Case {
        const char* label;
        // A factory and not an instance, because the table holds both camera types; the caller
        // owns what it returns.
        std::function<GLESBaseCamera*()> make;
        const char16_t* typeName;
        bool perspective;
        ondrel::ViewVolume volume;
    };
    // The volumes are compared exactly. 0.1 has no exact 16.16 value (0.1 * 65536 = 6553.6), so
    // the near plane is converted from a float here to get the same raw number as the camera's
    // default.
    const Case cases[] = {
        {"2D", [] { return new GLESOrthographicCamera; }, u"2D Camera", false,
         {Fx(0), Fx(480), Fx(0), Fx(-640), Fx(-1), Fx(1)}},
        {"3D", [] { return new GLESPerspectiveCamera; }, u"3D Camera", true,
         {Fx(0), Fx(480), Fx(0), Fx(-640), fixed::FromFloat(0.1f), Fx(100)}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GLESBaseCamera> camera(c.make());
        // Wrapping the name in a string compares the characters; two plain pointers would be
        // compared by address.
        EXPECT_EQ(std::u16string(camera->GetTypeName()), c.typeName) << c.label;
        EXPECT_TRUE(camera->TypeOf(u"Node")) << c.label;
        EXPECT_TRUE(camera->TypeOf(u"GLESBaseCamera")) << c.label;
        EXPECT_EQ(camera->TypeOf(u"GLESPerspectiveCamera"), c.perspective) << c.label;
        // The 2D camera's type name is in its type-name list, the 3D camera's is not.
        EXPECT_EQ(camera->TypeOf(u"2D Camera"), !c.perspective) << c.label;
        EXPECT_FALSE(camera->TypeOf(u"3D Camera")) << c.label;
        const ondrel::ViewVolume volume = camera->GetViewVolume();
        EXPECT_EQ(volume.left, c.volume.left) << c.label;
        EXPECT_EQ(volume.right, c.volume.right) << c.label;
        EXPECT_EQ(volume.top, c.volume.top) << c.label;
        EXPECT_EQ(volume.bottom, c.volume.bottom) << c.label;
        EXPECT_EQ(volume.nearPlane, c.volume.nearPlane) << c.label;
        EXPECT_EQ(volume.farPlane, c.volume.farPlane) << c.label;
        EXPECT_EQ(camera->GetViewport(), Rect(0, 0, 480, 640)) << c.label;
    }
    // This camera never enters a scene, so it can live on the stack and needs no update pass: the
    // getters checked here return the set values and not built matrices.
    GLESPerspectiveCamera camera;
    EXPECT_EQ(camera.GetCameraPosition(), V(0, 0, -1));
    EXPECT_EQ(camera.GetLookAtPosition(), V(0, 0, 0));
    EXPECT_EQ(camera.GetUpVector(), V(0, 1, 0));
    EXPECT_EQ(camera.GetViewAngle(), Fx(45));
}

class CameraDocument : public camera_scene::DocumentTest {};

TEST_F(CameraDocument, OrthographicCameraTakesItsVolumeAndViewport) {
    // The document is described once and written in both formats from the same builder. The values
    // differ from the camera's defaults, so a property that was not loaded would show up in the
    // projection or the viewport.
    testkit::DocumentBuilder builder;
    auto& object = builder.Node(u"Object");
    object.Property(u"View Left").Fixed(u"Value", Fx(-240));
    object.Property(u"View Right").Fixed(u"Value", Fx(240));
    object.Property(u"View Top").Fixed(u"Value", Fx(320));
    object.Property(u"View Bottom").Fixed(u"Value", Fx(-320));
    object.Property(u"Clipping Start").Fixed(u"Value", Fx(-10));
    object.Property(u"Clipping End").Fixed(u"Value", Fx(10));
    object.Property(u"Viewport").Rect(u"Value", Fx(40), Fx(0), Fx(240), Fx(320));
    for (DocumentFormat format : kFormats) {
        Scene scene;
        auto* camera = new GLESOrthographicCamera;
        // The order matters: the camera takes its values from the document, then joins the scene,
        // and the first update pass builds the projection from them. The scene owns the camera, so
        // both are new for each format.
        LoadInto(*camera, builder, format);
        scene.Add(camera);
        scene.Step();
        EXPECT_EQ(camera->GetProjection(), Orthographic(-240, 240, 320, -320, -10, 10)) << Name(format);
        // The 2D camera has no look-at, so its view stays the identity whatever its volume is.
        EXPECT_EQ(camera->GetView(), Matrix4()) << Name(format);
        EXPECT_EQ(camera->GetViewport(), Rect(40, 0, 240, 320)) << Name(format);
        // The viewport's left edge is the view's left edge; y runs down from the view's top, two units a pixel.
        EXPECT_EQ(camera->ScreenToCamera(Point{40, 100}), (Vector2{Fx(-240), Fx(120)})) << Name(format);
    }
}

TEST_F(CameraDocument, PerspectiveCameraTakesItsLookAtAndAngle) {
    testkit::DocumentBuilder builder;
    auto& object = builder.Node(u"Object");
    // The remaining edges and planes are not in the document and keep their defaults. The volume
    // passed to BuildProjection below must repeat those defaults together with this 640.
    object.Property(u"View Bottom").Fixed(u"Value", Fx(640));
    object.Property(u"Camera Position").Vector3(u"Value", Fx(3), Fx(2), Fx(8));
    object.Property(u"Look At Position").Vector3(u"Value", Fx(1), Fx(0), Fx(0));
    // The up vector must not be parallel to the line of sight. Here the camera looks along (-2,
    // -2, -8), so z can serve as up.
    object.Property(u"Up Vector").Vector3(u"Value", Fx(0), Fx(0), Fx(1));
    object.Property(u"Viewing Angle").Fixed(u"Value", Fx(60));
    object.Property(u"Viewport").Rect(u"Value", Fx(0), Fx(0), Fx(240), Fx(320));

    Matrix4 projection;
    // The expected matrices come from the camera's own static builders. The test thus checks that
    // the loaded values reach them, not the matrix arithmetic itself.
    ASSERT_TRUE(GLESPerspectiveCamera::BuildProjection(
        ondrel::ViewVolume{Fx(0), Fx(480), Fx(0), Fx(640), fixed::FromFloat(0.1f), Fx(100)}, Fx(60), projection));
    Matrix4 view;
    ASSERT_TRUE(GLESPerspectiveCamera::BuildView(V(3, 2, 8), V(1, 0, 0), V(0, 0, 1), view));
    for (DocumentFormat format : kFormats) {
        Scene scene;
        auto* camera = new GLESPerspectiveCamera;
        LoadInto(*camera, builder, format);
        scene.Add(camera);
        scene.Step();
        EXPECT_EQ(camera->GetViewAngle(), Fx(60)) << Name(format);
        EXPECT_EQ(camera->GetProjection(), projection) << Name(format);
        EXPECT_EQ(camera->GetView(), view) << Name(format);
        // y counts up from the viewport's height.
        EXPECT_EQ(camera->ScreenToCamera(Point{10, 20}), (Vector2{Fx(10), Fx(300)})) << Name(format);
    }
}

TEST(CameraScene, DefaultOrthographicCameraShowsTheScreen) {
    Scene scene;
    auto* camera = scene.Add(new GLESOrthographicCamera);
    auto* tile = scene.Add(new Tile(Rect(0, 0, 480, -640)), camera);
    // Without this pass the tile would have no camera and the camera no built projection.
    scene.Step();
    EXPECT_EQ(camera->ScreenToCamera(Point{0, 0}), (Vector2{Fx(0), Fx(0)}));
    EXPECT_EQ(camera->ScreenToCamera(Point{480, 640}), (Vector2{Fx(480), Fx(-640)}));

    fixed u;
    fixed v;
    // u and v give the place within the tile as fractions of its size: 240 / 480 and 320 / 640 are
    // both one half.
    ASSERT_TRUE(camera->HitTest(Point{240, 320}, tile, &u, &v));
    EXPECT_EQ(u, Fx(0.5));
    EXPECT_EQ(v, Fx(0.5));
    // The edge test is strict, so a point exactly on the border misses although the tile starts
    // there. Null for u and v is allowed when the caller wants just the answer.
    EXPECT_FALSE(camera->HitTest(Point{0, 320}, tile, nullptr, nullptr)) << "on the left edge";
    EXPECT_FALSE(camera->HitTest(Point{240, 0}, tile, nullptr, nullptr)) << "on the top edge";
    // A null node is a miss and not an error.
    EXPECT_FALSE(camera->HitTest(Point{240, 320}, nullptr, nullptr, nullptr));
}

TEST(CameraScene, PressesReachTheNodesTheCameraShows) {
    struct Case {
        const char* label;
        Point point;
        bool pressed;
    };
    struct Setup {
        const char* label;
        std::function<GLESBaseCamera*()> camera;
        // The tile's bounds {left, top, width, height downwards} and position.
        RectF bounds;
        Vector3 position;
        std::vector<Case> cases;
    };
    // In the first setup the tile covers x 100..150 and y 200..280, so 99 and 281 are each one
    // pixel outside.
    const Setup setups[] = {
        {"2D camera, moved tile", [] { return new GLESOrthographicCamera; }, Rect(0, 0, 50, -80), V(100, -200, 0),
         {{"inside", {125, 240}, true}, {"left of it", {99, 240}, false}, {"below it", {125, 281}, false}}},
        {"2D camera, shifted view and viewport",
         [] {
             auto* camera = new Exposed<GLESOrthographicCamera>;
             // With the right edge at 480 the view is 580 units wide, and the viewport below is
             // 580 pixels wide, so one unit stays one pixel. The tile's left edge is drawn at 20 +
             // 100 = 120, which puts x 145 in its middle.
             camera->ViewLeft().Set(Fx(-100));
             camera->SetViewport(Rect(20, 0, 580, 640));
             return camera;
         },
         Rect(0, 0, 50, -80), V(0, 0, 0),
         {{"inside", {145, 40}, true}, {"where it would be unshifted", {25, 40}, false}}},
        {"3D camera five units away",
         [] {
             // Portrait edges: the default ones would mirror x.
             auto* camera = new Exposed<GLESPerspectiveCamera>;
             camera->ViewBottom().Set(Fx(640));
             camera->SetCameraPosition(V(0, 0, 5));
             return camera;
         },
         Rect(-1, 1, 2, -2), V(0, 0, 0),
         {{"centre", {240, 320}, true}, {"corner of the window", {10, 10}, false}}},
        {"3D camera, moved tile",
         [] {
             // At five units one unit is about 155 pixels. Moved by 1, the tile reaches from x 240
             // to about 550, so 300 hits and 200, which lay inside before the move, misses.
             auto* camera = new Exposed<GLESPerspectiveCamera>;
             camera->ViewBottom().Set(Fx(640));
             camera->SetCameraPosition(V(0, 0, 5));
             return camera;
         },
         Rect(-1, 1, 2, -2), V(1, 0, 0),
         {{"where the tile moved to", {300, 320}, true}, {"where it was", {200, 320}, false}}},
    };
    for (const Setup& setup : setups) {
        Scene scene;
        GLESBaseCamera* camera = scene.Add(setup.camera());
        auto* tile = scene.Add(new Tile(setup.bounds), camera);
        // The transform must be set before Step, which computes the world matrix the hit test
        // relies on.
        tile->SetPosition(setup.position);
        scene.Step();
        // A tile with the wrong camera would make the press results below meaningless, so the test
        // stops here.
        ASSERT_EQ(tile->Camera(), camera) << setup.label;
        for (const Case& c : setup.cases) {
            // The count adds up over presses, so it is cleared for each point.
            tile->presses = 0;
            tile->ProcessMouseButton(ondrel::MouseButtonEvent::Down, ondrel::MouseButton::Left, c.point);
            EXPECT_EQ(tile->presses, c.pressed ? 1 : 0) << setup.label << ": " << c.label;
        }
    }
}

// A node turned by a quarter turn or more and moved still takes presses at its own centre (its world
// transform inverts to where it is drawn); the point mirrored through its position misses.
TEST(CameraScene, PressesAtTheCentreOfATurnedNodeHitIt) {
    // The half turn alone could not tell the directions apart. At 90 degrees the centre is drawn
    // at (280, 295); a rotation applied backwards would put it at (200, 345), which is the
    // mirrored point.
    for (const int degrees : {0, 90, 180, 270}) {
        Scene scene;
        GLESBaseCamera* camera = scene.Add(new GLESOrthographicCamera);
        auto* tile = scene.Add(new Tile(Rect(0, 0, 50, -80)), camera);
        tile->SetPosition(V(240, -320, 0));
        tile->SetRotation(V(0, 0, degrees));
        scene.Step();

        // The tile's centre (25, -40) turned about its origin, then moved; window y runs down.
        const double turn = degrees * M_PI / 180.0;
        // This is the usual rotation x cos - y sin with y = -40, hence the plus sign. At 90
        // degrees it gives x 40 and y 25.
        const double x = 25.0 * std::cos(turn) + 40.0 * std::sin(turn);
        const double y = 25.0 * std::sin(turn) - 40.0 * std::cos(turn);
        // Rounded and not cut off, because cosines of quarter turns come out as tiny values beside
        // zero, and a cast could then lose a whole pixel.
        const Point centre{static_cast<int>(std::lround(240 + x)), static_cast<int>(std::lround(320 - y))};
        const Point mirrored{static_cast<int>(std::lround(240 - x)), static_cast<int>(std::lround(320 + y))};
        tile->ProcessMouseButton(ondrel::MouseButtonEvent::Down, ondrel::MouseButton::Left, centre);
        EXPECT_EQ(tile->presses, 1) << degrees << " degrees, centre";
        tile->ProcessMouseButton(ondrel::MouseButtonEvent::Down, ondrel::MouseButton::Left, mirrored);
        // The count is deliberately not reset: staying at 1 means that the second press added
        // nothing.
        EXPECT_EQ(tile->presses, 1) << degrees << " degrees, mirrored";
    }
}

TEST(CameraScene, CamerasEnterTheDisplayListAroundTheirSubtrees) {
    Scene scene;
    auto* outer = scene.Add(new GLESOrthographicCamera);
    auto* before = scene.Add(new Tile(Rect(0, 0, 10, -10)), outer);
    auto* inner = scene.Add(new GLESOrthographicCamera, outer);
    auto* inside = scene.Add(new Tile(Rect(0, 0, 10, -10)), inner);
    auto* after = scene.Add(new Tile(Rect(0, 0, 10, -10)), outer);
    // Added at the top level, after the whole outer subtree, so no camera applies to it.
    auto* outside = scene.Add(new Tile(Rect(0, 0, 10, -10)));

    // The outer camera stands in the list twice: once before its first child and again after the
    // inner subtree.
    const std::vector<ondrel::Node*> expected = {outer, before, inner, inside, outer, after, outside};
    // The second pass must give the same list, which shows that it is rebuilt and not added to.
    for (int frame = 0; frame < 2; ++frame) {
        scene.Step();
        // The outer camera enters again after the inner subtree, so `after` draws with its projection.
        EXPECT_EQ(scene.DisplayList(), expected) << "frame " << frame;
        EXPECT_EQ(before->Camera(), outer);
        EXPECT_EQ(inside->Camera(), inner);
        EXPECT_EQ(after->Camera(), outer);
        EXPECT_EQ(outside->Camera(), nullptr);
    }

    // The list is checked without another Step, so Detach itself must remove the entries. The
    // outer camera's second entry stays, although nothing comes between the two any more.
    ASSERT_TRUE(outer->Detach(inner));
    EXPECT_EQ(scene.DisplayList(), (std::vector<ondrel::Node*>{outer, before, outer, after, outside}))
        << "a detached camera leaves the display list with its subtree";
    // The scene no longer owns the detached camera, so the test has to delete it.
    delete inner;
}

TEST(CameraScene, ChildrenStartFromTheCamerasWorldAndFollowItsChanges) {
    Scene scene;
    auto* camera = scene.Add(new GLESPerspectiveCamera);
    camera->SetCameraPosition(V(0, 0, 5));
    auto* tile = scene.Add(new Tile(Rect(-1, 1, 2, -2)), camera);
    tile->SetPosition(V(1, 2, 3));
    scene.Step();

    // The tile's own translation comes first and the camera's world is applied after it; matrix
    // products depend on this order.
    const auto expectWorld = [&](const Matrix4& cameraWorld, const char* label) {
        Matrix4 world = Translation(1, 2, 3);
        world *= cameraWorld;
        EXPECT_EQ(tile->GetWorldTransform(), world) << label;
    };
    // This camera has no transform of its own, so the world it passes on is just its view.
    expectWorld(camera->GetView(), "under the view");

    // A new eye: the view is rebuilt at the next update and the children's worlds with it.
    camera->SetCameraPosition(V(2, 0, 5));
    // Built separately from the same eye, target and up vector, so it can be compared exactly
    // before and after the update.
    Matrix4 moved;
    ASSERT_TRUE(GLESPerspectiveCamera::BuildView(V(2, 0, 5), V(0, 0, 0), V(0, 1, 0), moved));
    EXPECT_NE(camera->GetView(), moved) << "not before the next update";
    scene.Step();
    EXPECT_EQ(camera->GetView(), moved);
    expectWorld(moved, "under the new view");

    // The camera's own transform comes before its view.
    Scene moving;
    auto* shifted = moving.Add(new Exposed<GLESOrthographicCamera>);
    shifted->Position().Set(V(10, 20, 0));
    auto* shown = moving.Add(new Tile(Rect(0, 0, 10, -10)), shifted);
    shown->SetPosition(V(1, 2, 3));
    moving.Step();
    // The 2D camera's view is the identity, which leaves the two translations: 10 + 1, 20 + 2 and
    // 0 + 3.
    EXPECT_EQ(shown->GetWorldTransform(), Translation(11, 22, 3));
}

// Follows the dirty flag through its life: a changed edge or angle marks the projection, the next
// Step rebuilds it, and a viewport change never touches it. The last part covers a camera that
// leaves its frame window and comes back.
TEST(CameraScene, ProjectionsAreRebuiltAtTheNextUpdateAndViewportsAtTheNextDraw) {
    Scene scene;
    auto* ortho = scene.Add(new Exposed<GLESOrthographicCamera>);
    auto* perspective = scene.Add(new Exposed<GLESPerspectiveCamera>);
    perspective->ViewBottom().Set(Fx(640));
    scene.Step();
    EXPECT_EQ(ortho->GetProjection(), Orthographic(0, 480, 0, -640, -1, 1));

    // The flag goes up at once, but the matrix keeps its old values until Step.
    ortho->ViewLeft().Set(Fx(-480));
    EXPECT_TRUE(ortho->ProjectionDirty());
    EXPECT_EQ(ortho->GetProjection(), Orthographic(0, 480, 0, -640, -1, 1)) << "not before the next update";
    scene.Step();
    EXPECT_EQ(ortho->GetProjection(), Orthographic(-480, 480, 0, -640, -1, 1));

    ortho->SetViewport(Rect(0, 0, 240, 320));
    EXPECT_FALSE(ortho->ProjectionDirty()) << "the viewport is read when drawing";
    // No Step has run since the viewport changed. The window's origin maps to the view's left edge
    // at -480 and its top at 0.
    EXPECT_EQ(ortho->ScreenToCamera(Point{0, 0}), (Vector2{Fx(-480), Fx(0)}));

    // A copy, so it still holds the 45 degree projection after the camera rebuilds its own.
    const Matrix4 before = perspective->GetProjection();
    perspective->SetViewAngle(Fx(90));
    scene.Step();
    Matrix4 wider;
    ASSERT_TRUE(GLESPerspectiveCamera::BuildProjection(perspective->GetViewVolume(), Fx(90), wider));
    // Without this check the next one could pass even if the angle had no influence on the matrix.
    EXPECT_NE(wider, before);
    EXPECT_EQ(perspective->GetProjection(), wider);

    // Outside its frame window the camera is unloaded and no longer listens; loading again rebuilds both.
    ortho->SetInFrame(50);
    scene.Step();
    EXPECT_FALSE(ortho->IsLoaded());
    EXPECT_EQ(scene.DisplayList(), (std::vector<ondrel::Node*>{perspective}));
    ortho->ViewLeft().Set(Fx(0));
    // The new edge value is stored, but with the camera unloaded nothing marks the projection.
    EXPECT_FALSE(ortho->ProjectionDirty());
    ortho->SetInFrame(1);
    scene.Step();
    EXPECT_TRUE(ortho->IsLoaded());
    // The left edge is 0 and not -480, so the value set while the camera was unloaded is used when
    // loading builds the projection again.
    EXPECT_EQ(ortho->GetProjection(), Orthographic(0, 480, 0, -640, -1, 1));
}

}  // namespace
