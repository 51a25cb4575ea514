/*
 * Runs the GLES stage for real and checks the pixels it produces and the GL state it sets up. Most
 * tests build a HeadlessStage, draw inside RenderFrame and read pixels back. GL calls made between
 * frames act on that stage's context, so a clear colour or scissor box set by a test is in force
 * when the next frame begins. The last two tests drive GLESStage directly with windows of their
 * own, to cover failed initialisation and the automatic choice of output.
 */
#include "kit/HeadlessStage.h"
#include "kit/TraceCapture.h"
#include "ondrel/GLESStage.h"
#include "platform/Window.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using testkit::HeadlessStage;
using testkit::PixelNear;
using testkit::Rgba;

// A copyable stage type breaks the build here rather than a test run.
static_assert(!std::is_copy_constructible_v<ondrel::Stage> && !std::is_copy_assignable_v<ondrel::Stage>);
static_assert(!std::is_copy_constructible_v<ondrel::GLESStage> && !std::is_copy_assignable_v<ondrel::GLESStage>);

// 1.0 in the 16.16 fixed-point format of GLfixed.
constexpr GLfixed kOne = 0x10000;
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// Fixed-point colour from bytes, as the engine's drawables give GL their colours.
GLfixed Channel(int value) { return value * kOne / 255; }

void ClearColor(const Rgba& colour) {
    // A byte of 255 becomes exactly 0x10000 and 128 becomes 32896. The clear colour is context
    // state, so it holds for later frames until it is set again.
    glClearColorx(Channel(colour.r), Channel(colour.g), Channel(colour.b), Channel(colour.a));
}

// A filled triangle in normalised device coordinates at depth z, with identity matrices.
void DrawTriangle(const std::array<GLfixed, 6>& corners, GLfixed z, const Rgba& colour) {
    const GLfixed vertices[] = {corners[0], corners[1], z, corners[2], corners[3], z, corners[4], corners[5], z};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4x(Channel(colour.r), Channel(colour.g), Channel(colour.b), Channel(colour.a));
    // GL keeps only the pointer to this local array. The draw call below reads it before the
    // function returns, so a later draw must set a pointer of its own. The vertex array itself is
    // already enabled by the stage.
    glVertexPointer(3, GL_FIXED, 0, vertices);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Two counter-clockwise triangles that share the diagonal from the bottom right to the top left
// corner; together they fill the viewport.
void DrawFullQuad(GLfixed z, const Rgba& colour) {
    DrawTriangle({-kOne, -kOne, kOne, -kOne, -kOne, kOne}, z, colour);
    DrawTriangle({kOne, -kOne, kOne, kOne, -kOne, kOne}, z, colour);
}

// Also true for an empty vector, so the number of pixels needs a check of its own.
bool AllNear(const std::vector<Rgba>& pixels, const Rgba& expected) {
    return std::all_of(pixels.begin(), pixels.end(), [&](const Rgba& p) { return bool(PixelNear(p, expected)); });
}

// Only for state made of a single integer: GL_VIEWPORT, for one, writes four values and would
// overrun the variable.
GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST(GLESStageTest, InitialisesAndShutsDownRepeatedlyInOneProcess) {
    const std::array<Rgba, 3> colours{kRed, kBlue, Rgba{255, 255, 255, 255}};
    for (const Rgba& colour : colours) {
        // A new stage in each pass, so the black first frame also shows that the previous pass's
        // clear colour did not carry over.
        HeadlessStage headless(16, 8);
        ASSERT_TRUE(headless.initialized());
        headless.RenderFrame([] {});
        EXPECT_TRUE(AllNear(headless.ReadPixels(), kBlack)) << "the first frame clears to the stage's black";
        ClearColor(colour);
        headless.RenderFrame([] {});
        EXPECT_TRUE(AllNear(headless.ReadPixels(), colour)) << colour;
    }
}

// Channels of 0 and 255 are exact in five and six bits, which is why the plain test colours suit
// this format.
TEST(GLESStageTest, ChoosesRgb565WithA16BitDepthBuffer) {
    HeadlessStage headless(4, 4);
    ASSERT_TRUE(headless.initialized());
    EXPECT_EQ(Integer(GL_RED_BITS), 5);
    EXPECT_EQ(Integer(GL_GREEN_BITS), 6);
    EXPECT_EQ(Integer(GL_BLUE_BITS), 5);
    EXPECT_EQ(Integer(GL_DEPTH_BITS), 16);
}

TEST(GLESStageTest, SetsTheFixedRenderStateAndASurfaceSizedLikeTheWindow) {
    HeadlessStage headless(24, 40);
    ASSERT_TRUE(headless.initialized());

    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 24, 40}));
    EXPECT_EQ(headless.ReadPixels().size(), 24u * 40u);

    // Filled with ones so that a query that writes nothing can't pass for the expected zeros.
    GLfixed clear[4] = {1, 1, 1, 1};
    glGetFixedv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(std::vector<GLfixed>(clear, clear + 4), (std::vector<GLfixed>{0, 0, 0, 0}));
    EXPECT_TRUE(glIsEnabled(GL_DITHER));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CCW);
    EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(Integer(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE0);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
}

TEST(GLESStageTest, BeginSceneClearsTheWholeSurfaceWithTheScissorTestOff) {
    HeadlessStage headless(16, 16);
    ASSERT_TRUE(headless.initialized());
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box: with the test still on, only 4 of the 256 pixels would turn
    // blue.
    glScissor(0, 0, 2, 2);
    ClearColor(kBlue);

    headless.RenderFrame([] {});

    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_TRUE(AllNear(headless.ReadPixels(), kBlue));
}

TEST(GLESStageTest, BeginSceneClearsTheDepthBuffer) {
    HeadlessStage headless(8, 8);
    ASSERT_TRUE(headless.initialized());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // With the default depth range, z of -0.5 is stored as depth 0.25. The red quad's 0.5 becomes
    // 0.75, which fails GL_LESS against 0.25 but passes against a cleared 1.0.
    headless.RenderFrame([] { DrawFullQuad(-kOne / 2, kBlue); });

    // Farther than last frame's quad: it only shows when the depth buffer was cleared in between.
    headless.RenderFrame([] { DrawFullQuad(kOne / 2, kRed); });

    EXPECT_TRUE(AllNear(headless.ReadPixels(), kRed));
}

TEST(GLESStageTest, DrawsATriangleWithTheFixedFunctionPipeline) {
    HeadlessStage headless(32, 32);
    ASSERT_TRUE(headless.initialized());

    // The lower left half, below the diagonal from the top left to the bottom right corner.
    headless.RenderFrame([] { DrawTriangle({-kOne, -kOne, kOne, -kOne, -kOne, kOne}, 0, kRed); });

    struct Probe {
        int x, y;
        Rgba expected;
    };
    // Rows count from the bottom, and the edge runs where x + y is 32, measured at pixel centres.
    // Pixel (28, 1) sums to 30 and is red; (30, 3) sums to 34 and stays black.
    const Probe probes[] = {{1, 1, kRed}, {28, 1, kRed}, {1, 28, kRed}, {10, 10, kRed},
                            {30, 30, kBlack}, {20, 20, kBlack}, {30, 3, kBlack}};
    for (const Probe& probe : probes) {
        EXPECT_TRUE(PixelNear(headless.PixelAt(probe.x, probe.y), probe.expected)) << probe.x << ", " << probe.y;
    }
}

TEST(GLESStageTest, DrawsOnlyInsideTheViewport) {
    HeadlessStage headless(20, 10);
    ASSERT_TRUE(headless.initialized());

    headless.RenderFrame([] {
        // Set inside the frame, after the clear. The viewport squeezes the quad into columns 0 to
        // 9 but does not limit glClear, so columns 10 to 19 keep the black.
        glViewport(0, 0, 10, 10);
        DrawFullQuad(0, kRed);
    });

    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_TRUE(PixelNear(headless.PixelAt(x, y), x < 10 ? kRed : kBlack)) << x << ", " << y;
        }
    }
}

// A window class of this file's own, for windows the stage can't draw into.
platform::HWND CreatePlainWindow(int width, int height) {
    // Registered once, on the first call, and shared by the windows of both tests that use it.
    static const platform::ATOM atom = [] {
        platform::WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &platform::DefWindowProc;
        windowClass.lpszClassName = u"StageTestPlainWindow";
        return platform::RegisterClass(&windowClass);
    }();
    EXPECT_NE(atom, 0);
    return platform::CreateWindow(u"StageTestPlainWindow", u"", 0, 0, 0, width, height, nullptr, nullptr, nullptr,
                                  nullptr);
}

TEST(GLESStageTest, InitializeWithoutAUsableWindowFailsWithATraceAndLeavesNothingBehind) {
    // The handle is kept after the window is gone, to pass the stage a value that is not null but
    // names no window.
    platform::HWND destroyed = CreatePlainWindow(16, 16);
    platform::DestroyWindow(destroyed);
    platform::HWND empty = CreatePlainWindow(0, 0);
    struct Case {
        const char* name;
        platform::HWND window;
    };
    const Case cases[] = {{"no window", nullptr}, {"destroyed window", destroyed}, {"empty client area", empty}};

    ondrel::GLESStage::SetOutput(ondrel::StageOutput::Offscreen);
    for (const Case& c : cases) {
        // Starts before the stage and is compared after the stage has ended, so a trace from the
        // destructor would show up too.
        TraceCapture trace;
        {
            ondrel::GLESStage stage;
            EXPECT_FALSE(stage.Initialize(c.window)) << c.name;
        }
        // The texts are compared whole, including the position of the assert, so moving that
        // assert in the stage changes what is expected here.
        EXPECT_EQ(trace.Lines(),
                  (std::vector<std::string>{
                      "[ondrel] eglCreateWindowSurface failed - eglGetError Returned: 0x300B\n",
                      "ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - false in GLESStage at line 105"}))
            << c.name;
    }
    platform::DestroyWindow(empty);

    // Needs a complete stage to come up in the same process after three failures.
    HeadlessStage after(4, 4);
    EXPECT_TRUE(after.initialized()) << "a failed stage leaves EGL usable for the next one";
}

// With an X server (Xvfb) this draws into an X window, without one it falls back to a pbuffer: either way
// the stage renders and reads back.
TEST(GLESStageTest, AutomaticOutputRendersWithOrWithoutAnXServer) {
    platform::HWND window = CreatePlainWindow(12, 12);
    ondrel::GLESStage::SetOutput(ondrel::StageOutput::Automatic);
    {
        ondrel::GLESStage stage;
        ASSERT_TRUE(stage.Initialize(window));
        ClearColor(kBlue);
        stage.BeginScene(nullptr);
        // Read before EndScene, because EGL leaves a back buffer's content undefined once it has
        // been swapped.
        EXPECT_TRUE(PixelNear(testkit::ReadPixel(6, 6), kBlue));
        stage.EndScene();
    }
    // The stage's scope has closed by now, so the window outlives the stage that draws into it.
    platform::DestroyWindow(window);
}

}  // namespace
