#pragma once
// An off-screen GL stage for tests: a GLESStage initialised on a hidden window of width x height, drawing
// into a pbuffer on Mesa's surfaceless platform (even where an X server is reachable), with its context
// current on the constructing thread. Pixels are read back as RGBA bytes.
//
// The surface is RGB 565: read-back channels are quantised (and alpha reads back as 255), so compare colours
// with PixelNear. Only one stage of a process may be initialised at a time.
// Header-only: the kit library itself does not link the engine.

#include "kit/Rgba.h"

#include "ondrel/GLESStage.h"
#include "ondrel/RenderContext.h"
#include "platform/Window.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace testkit {

// One step of a 5-bit channel (255 / 31) plus rounding: the most a 565 read-back may differ per channel.
constexpr int kChannelTolerance = 9;

// True when every channel differs by at most `tolerance`.
inline ::testing::AssertionResult PixelNear(const Rgba& actual, const Rgba& expected,
                                            int tolerance = kChannelTolerance) {
    const auto near = [tolerance](std::uint8_t a, std::uint8_t b) { return std::abs(int{a} - int{b}) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// The pixel at x, y (from the bottom left) of the surface current on this thread.
inline Rgba ReadPixel(int x, int y) {
    Rgba pixel;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

class HeadlessStage {
public:
    static constexpr const char16_t* kClassName = u"TestHeadlessStageWindow";

    // Creates the window and initialises the stage on it (see initialized()); throws when the window can't
    // be created. The render context's surface rectangle is 0, 0, width, height.
    HeadlessStage(int width, int height) : width_(width), height_(height) {
        RegisterWindowClass();
        window_.reset(platform::CreateWindow(kClassName, u"", 0, 0, 0, width, height, nullptr, nullptr, nullptr,
                                             nullptr));
        if (window_ == nullptr) {
            throw std::runtime_error("cannot create the headless stage's window");
        }
        *context_.GetSurfaceRect() = {0, 0, width, height};
        ondrel::GLESStage::SetOutput(ondrel::StageOutput::Offscreen);
        initialized_ = stage_.Initialize(window_.get());
    }

    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    // What the stage's Initialize answered.
    bool initialized() const { return initialized_; }
    ondrel::GLESStage& stage() { return stage_; }
    ondrel::RenderContext& context() { return context_; }
    platform::HWND window() const { return window_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // One frame as the movie renders it: BeginScene with the context, `draw`, EndScene.
    template <class Draw>
    void RenderFrame(Draw draw) {
        stage_.BeginScene(&context_);
        draw();
        stage_.EndScene();
    }

    // Every pixel, row by row from the bottom row up (GL's window coordinates).
    std::vector<Rgba> ReadPixels() const {
        std::vector<Rgba> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The pixel at x, y counted from the bottom left.
    Rgba PixelAt(int x, int y) const { return ReadPixel(x, y); }

private:
    struct WindowDestroyer {
        void operator()(platform::HWND window) const {
            if (platform::IsWindow(window)) {
                platform::DestroyWindow(window);
            }
        }
    };

    static void RegisterWindowClass() {
        static std::once_flag once;
        std::call_once(once, [] {
            platform::WNDCLASS windowClass{};
            windowClass.lpfnWndProc = &platform::DefWindowProc;
            windowClass.lpszClassName = kClassName;
            if (platform::RegisterClass(&windowClass) == 0) {
                throw std::runtime_error("cannot register the headless stage's window class");
            }
        });
    }

    int width_;
    int height_;
    // Declared before the stage, so the stage is released first.
    std::unique_ptr<platform::Window, WindowDestroyer> window_;
    ondrel::RenderContext context_;
    ondrel::GLESStage stage_;
    bool initialized_ = false;
};

}  // namespace testkit
