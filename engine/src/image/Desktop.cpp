/*
 * Copies a rectangle of the current EGL read surface into a 16-bit texture. The rectangle is cut
 * to the screen, read back as RGBA, repacked into a 24-bit bitmap, scaled to power-of-two sides of
 * at most 512 and converted to 565 before CreateTexture. An EGL display and read surface must be
 * current on the calling thread, or the load fails before any pixel is read.
 */
#include "ondrel/Image.h"

#include <EGL/egl.h>
#include <FreeImage.h>
#include <GLES/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ondrel {
namespace {

// What the screen shows is the surface the UI thread's GL context reads from.
bool ScreenSize(EGLint& width, EGLint& height) {
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_READ);
    return display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE &&
           eglQuerySurface(display, surface, EGL_WIDTH, &width) &&
           eglQuerySurface(display, surface, EGL_HEIGHT, &height);
}

// Whole pixels of a 16.16 coordinate, rounded down.
std::int64_t Pixels(std::int64_t raw) { return raw >> 16; }

}  // namespace

bool Image::LoadFromDesktop(const RectF& rect) {
    EGLint screenWidth = 0;
    EGLint screenHeight = 0;
    if (!ScreenSize(screenWidth, screenHeight)) {
        return false;
    }
    const std::int64_t left = std::max<std::int64_t>(Pixels(rect.x.raw()), 0);
    const std::int64_t top = std::max<std::int64_t>(Pixels(rect.y.raw()), 0);
    // The right edge is summed in 64 bits before the shift, so fractions count and the sum cannot
    // wrap: x 10.5 and width 20.75 end at 31, giving 21 pixels from left 10. With x -5 and width
    // 20, left becomes 0 and 15 pixels remain.
    const std::int64_t width =
        std::min<std::int64_t>(screenWidth, Pixels(std::int64_t{rect.x.raw()} + rect.width.raw())) - left;
    const std::int64_t height =
        std::min<std::int64_t>(screenHeight, Pixels(std::int64_t{rect.y.raw()} + rect.height.raw())) - top;
    if (width < 1 || height < 1) {
        return false;
    }
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);

    // GL counts rows from the bottom; the bitmap's memory holds the block's top row first, as textures do.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a 480-row screen, top 10 and height 100, the read starts at GL row 370.
    glReadPixels(static_cast<GLint>(left), static_cast<GLint>(screenHeight - top - height), w, h, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    BitmapPtr block(FreeImage_Allocate(w, h, 24));
    if (!block) {
        return false;
    }
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* source = &rgba[static_cast<std::size_t>(h - 1 - row) * static_cast<std::size_t>(w) * 4];
        BYTE* target = FreeImage_GetScanLine(block.get(), row);
        for (int x = 0; x < w; ++x) {
            target[3 * x + FI_RGBA_RED] = source[4 * x];
            target[3 * x + FI_RGBA_GREEN] = source[4 * x + 1];
            target[3 * x + FI_RGBA_BLUE] = source[4 * x + 2];
        }
    }
    // 600 pixels give 512, and 300 also give 512, so small sides are enlarged.
    const int textureWidth = NextPowerTwo(std::min(w, 512));
    const int textureHeight = NextPowerTwo(std::min(h, 512));
    if (w != textureWidth || h != textureHeight) {
        // A failed rescale leaves block null, which the next step turns into null texels and a
        // false result.
        block.reset(FreeImage_Rescale(block.get(), textureWidth, textureHeight, FILTER_BOX));
    }
    BitmapPtr texels(block ? FreeImage_ConvertTo16Bits565(block.get()) : nullptr);
    writable_ = false;
    return texels && CreateTexture(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texels.get(), texture_);
}

}  // namespace ondrel
