// The frame tap: the last frame of a burst (or every frame) saved as a PNG equal to the frame drawn, on the
// pbuffer and in an X window.

#include "XvfbServer.h"

#include "kit/DebugOutputCapture.h"
#include "kit/FreshProcess.h"
#include "kit/HeadlessStage.h"

#include "platform/FrameTap.h"
#include "platform/XDisplay.h"

#include <FreeImage.h>
#include <GLES/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace xwindowtest {
namespace {

using testkit::Rgba;

// Pixels top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
    // Row-major lookup without a range check: with width 40, At(5, 9) reads pixels[365].
    Rgba At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A file that cannot be loaded gives an empty picture of width and height 0, which a size check in
// the caller turns into a failure.
Picture ReadPng(const std::filesystem::path& file) {
    Picture picture;
    FIBITMAP* loaded = FreeImage_Load(FIF_PNG, file.c_str(), 0);
    if (loaded == nullptr) return picture;
    // The conversion makes a second bitmap with four bytes a pixel whatever the PNG's depth, which
    // the step of 4 * x below relies on; both bitmaps have to be unloaded.
    FIBITMAP* bitmap = FreeImage_ConvertTo32Bits(loaded);
    picture.width = static_cast<int>(FreeImage_GetWidth(bitmap));
    picture.height = static_cast<int>(FreeImage_GetHeight(bitmap));
    for (int y = 0; y < picture.height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(bitmap, picture.height - 1 - y);  // FreeImage keeps rows bottom-up
        for (int x = 0; x < picture.width; ++x) {
            const BYTE* p = row + 4 * x;
            picture.pixels.push_back(Rgba{p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE], p[FI_RGBA_ALPHA]});
        }
    }
    FreeImage_Unload(bitmap);
    FreeImage_Unload(loaded);
    return picture;
}

// Clears the frame to one colour with a rectangle of another, so that rows and columns can be told apart.
void DrawPattern(float red, int x, int y) {
    glClearColor(red, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Scissoring confines glClear, so the second clear fills only an 8 by 4 rectangle whose
    // lower-left corner is (x, y), with y counted from the bottom of the frame.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, 8, 4);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left enabled, the scissor would also confine the next frame's full clear.
    glDisable(GL_SCISSOR_TEST);
}

// Gives each test a folder of its own, named to the tap through PARVEL_FRAME_TAP, so that counting
// its entries counts what that test saved. The variables are removed afterwards because the
// environment belongs to the whole process.
class FrameTap : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-frames-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so folder_ is taken from pattern
        // only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ::setenv("PARVEL_FRAME_TAP", folder_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("PARVEL_FRAME_TAP");
        ::unsetenv("PARVEL_FRAME_TAP_EACH");
        platform::frame_tap::EndOfBurst();  // nothing carries over to the next test
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // Counts directory entries whatever their names, so a leftover partial file would show up too.
    std::size_t SavedCount() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_), {}));
    }

    std::filesystem::path folder_;
};

// Frames are numbered for the process: the story runs in a process of its own, whose first frame is 1.
TEST_F(FrameTap, TheLastFrameOfABurstIsSavedAsDrawn) {
    testkit::InFreshProcess([this] {
        testkit::HeadlessStage stage(40, 30);
        ASSERT_TRUE(stage.initialized());
        // The two frames differ in background and in the rectangle's place, so saving the first
        // instead of the last would fail the pixel comparison.
        stage.RenderFrame([] { DrawPattern(0.0f, 0, 0); });
        stage.RenderFrame([] { DrawPattern(1.0f, 5, 20); });
        const std::vector<Rgba> drawn = stage.ReadPixels();  // bottom row first

        testkit::DebugOutputCapture output;
        const auto file = platform::frame_tap::EndOfBurst();
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->filename(), "frame-000001.png");
        EXPECT_EQ(SavedCount(), 1u) << "only the burst's last frame, and nothing of it under another name";
        EXPECT_EQ(output.utf8(), "Frame tap: saved frame-000001.png\n") << "the picture is named once it is whole";
        EXPECT_EQ(platform::frame_tap::EndOfBurst(), std::nullopt) << "no new frame since";

        const Picture saved = ReadPng(*file);
        ASSERT_EQ(saved.width, 40);
        ASSERT_EQ(saved.height, 30);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Rows are flipped: saved row 0 is compared with drawn row 29, which starts at
                // index 1160.
                ASSERT_EQ(saved.At(x, y), drawn[static_cast<std::size_t>((29 - y) * 40 + x)]) << x << "," << y;
            }
        }
        // The rectangle covers rows 20 to 23 from the bottom, which are rows 6 to 9 from the top.
        // Row 9 is thus its lowest, and row 10 already shows the magenta background.
        EXPECT_TRUE(testkit::PixelNear(saved.At(5, 9), Rgba{0, 255, 0, 255})) << "the rectangle, counted from the top";
        EXPECT_TRUE(testkit::PixelNear(saved.At(5, 10), Rgba{255, 0, 255, 255}));
    });
}

TEST_F(FrameTap, EveryFrameWhenAsked) {
    ::setenv("PARVEL_FRAME_TAP_EACH", "1", 1);
    testkit::HeadlessStage stage(16, 8);
    ASSERT_TRUE(stage.initialized());
    testkit::DebugOutputCapture output;
    for (int frame = 0; frame < 3; ++frame) stage.RenderFrame([] { DrawPattern(0.5f, 0, 0); });
    EXPECT_EQ(SavedCount(), 3u);
    // Directory order is unspecified, so the set sorts the names. They are read back rather than
    // fixed because earlier frames of this process may have used up numbers.
    std::set<std::string> saved;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) saved.insert(entry.path().filename());
    std::string named;
    for (const std::string& name : saved) named += "Frame tap: saved " + name + "\n";
    EXPECT_EQ(output.utf8(), named) << "each picture named in order, once it is whole";
    EXPECT_EQ(platform::frame_tap::EndOfBurst(), std::nullopt) << "each frame was saved already";
}

TEST_F(FrameTap, TheXWindowShowsWhatTheTapSaved) {
    if (!ConnectToXvfb()) GTEST_SKIP() << "no Xvfb";
    const platform::WNDCLASS windowClass{0, &platform::DefWindowProc, 0, 0, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, u"TapTestWindow"};
    platform::RegisterClass(&windowClass);
    const platform::HWND window = platform::CreateWindow(u"TapTestWindow", u"", platform::WS_VISIBLE, 0, 0, 48, 32,
                                                         nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(platform::GetXWindow(window), 0u);
    {
        // The output choice is static and outlives the stage, so it is made before the stage
        // initializes and set to Offscreen once the test is done with it.
        ondrel::GLESStage::SetOutput(ondrel::StageOutput::Automatic);
        ondrel::GLESStage stage;
        ASSERT_TRUE(stage.Initialize(window));
        ondrel::RenderContext context;
        *context.GetSurfaceRect() = {0, 0, 48, 32};
        stage.BeginScene(&context);
        DrawPattern(1.0f, 30, 2);
        stage.EndScene();
        glFinish();
        const auto file = platform::frame_tap::EndOfBurst();
        ASSERT_TRUE(file.has_value());
        const Picture saved = ReadPng(*file);

        Display* display = XOpenDisplay(nullptr);
        // X orders requests only within one connection. This round trip makes the server handle
        // what the drawing connection has sent before the second connection reads the window.
        XSync(static_cast<Display*>(platform::GetXDisplay()), False);
        XImage* image = XGetImage(display, platform::GetXWindow(window), 0, 0, 48, 32, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 48; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                // The pixel is read as 0xRRGGBB: the background 0xFF00FF gives 255, 0, 255. Alpha
                // is filled in as 255, matching the 1.0 both clears use.
                const Rgba shown{static_cast<std::uint8_t>((pixel >> 16) & 0xFF),
                                 static_cast<std::uint8_t>((pixel >> 8) & 0xFF), static_cast<std::uint8_t>(pixel & 0xFF),
                                 255};
                ASSERT_TRUE(testkit::PixelNear(shown, saved.At(x, y), 0)) << x << "," << y;
            }
        }
        XDestroyImage(image);
        XCloseDisplay(display);
        ondrel::GLESStage::SetOutput(ondrel::StageOutput::Offscreen);
    }
    // The block above has already destroyed the stage, so it does not outlive the window it draws
    // in.
    platform::DestroyWindow(window);
}

}  // namespace
}  // namespace xwindowtest
