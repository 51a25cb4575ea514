// Icon images: an icon drawn into a bitmap with its transparency, wrapped as a
// bitmap file and decoded.

#include "IconLoader.h"

#include "platform/FastAlloc.h"
#include "platform/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Orvo::Services::Launcher::IconLoader;
using namespace platform;

// A side x side icon: a red pixel at the top left, blue elsewhere; the right
// half of every row transparent.
HICON TestIcon(int side) {
  // Colours are 0x00RRGGBB without alpha, so this fills the icon with blue; transparency comes
  // from the mask alone.
  std::vector<std::uint32_t> colour(static_cast<std::size_t>(side * side),
                                    0x000000FF);
  std::vector<bool> mask(colour.size());
  colour[0] = 0x00FF0000;
  for (int y = 0; y < side; ++y) {
    // With side 32 the masked columns are 16 to 31, with side 16 they are 8 to 15. Their colour is
    // also cleared, since a masked pixel with a colour would still change the background it is
    // drawn over.
    for (int x = side / 2; x < side; ++x) {
      mask[static_cast<std::size_t>(y * side + x)] = true;
      colour[static_cast<std::size_t>(y * side + x)] = 0;
    }
  }
  return icon_simulation::CreateIcon(side, side, colour, mask);
}

// The image's pixels top row first, as 0xAARRGGBB, through the engine's own BMP
// encoder.
std::vector<std::uint32_t> Pixels(const ondrel::Image &image) {
  unsigned char *data = nullptr;
  unsigned long length = 0;
  EXPECT_TRUE(image.SaveMemory(&data, &length, ondrel::Image::BMP));
  std::vector<std::uint32_t> pixels;
  // The expectation above does not stop the function, so a failed save must return here before the
  // header is read.
  if (data == nullptr)
    return pixels;
  std::uint32_t offset = 0;
  std::int32_t width = 0, height = 0;
  std::uint16_t depth = 0;
  // The BMP header holds the offset of the pixel data at byte 10, the width at 18, the height at
  // 22 and the bits per pixel at 28. These fields are not all aligned, hence memcpy.
  std::memcpy(&offset, data + 10, 4);
  std::memcpy(&width, data + 18, 4);
  std::memcpy(&height, data + 22, 4);
  std::memcpy(&depth, data + 28, 2);
  EXPECT_EQ(depth, 32);
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom first: at height 32, y = 0 reads stored row 31. Rows of 4-byte pixels
    // need no padding, so width * 4 is the full stride.
    const unsigned char *row =
        data + offset + static_cast<std::size_t>(height - 1 - y) * width * 4;
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel = 0;
      // The bytes lie in the order blue, green, red, alpha, which a little-endian read turns into
      // 0xAARRGGBB.
      std::memcpy(&pixel, row + x * 4, 4);
      pixels.push_back(pixel);
    }
  }
  fast_free(data);
  return pixels;
}

class IconLoaderTest : public ::testing::Test {
protected:
  // Runs even when an ASSERT has left a test early, so simulated GDI state does not reach the next
  // test.
  ~IconLoaderTest() override { gdi_simulation::Reset(); }
};

TEST_F(IconLoaderTest, TransparentIconPixelsHaveAlphaZeroAndTheRestAreOpaque) {
  const HICON icon = TestIcon(32);
  const auto image = IconLoader::CreateImageFromIcon(icon, 32, 32);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 32);
  EXPECT_EQ(image->GetHeight(), 32);
  EXPECT_EQ(image->GetDepth(), 32);
  const std::vector<std::uint32_t> pixels = Pixels(*image);
  ASSERT_EQ(pixels.size(), 32u * 32u);
  EXPECT_EQ(pixels[0], 0xFFFF0000u)
      << "the top-left pixel stays at the top left";
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const std::uint32_t alpha =
          pixels[static_cast<std::size_t>(y * 32 + x)] >> 24;
      EXPECT_EQ(alpha, x < 16 ? 0xFFu : 0u) << x << "," << y;
    }
  }
  // Plain blue 0x000000FF has gained an alpha of 0xFF.
  EXPECT_EQ(pixels[1], 0xFF0000FFu);
  // Checked while the icon still exists, so the count covers only what the conversion made.
  EXPECT_EQ(gdi_simulation::LiveObjectCount(), 0u)
      << "contexts and bitmaps are released";
  DestroyIcon(icon);
}

TEST_F(IconLoaderTest, AnIconIsScaledToTheAskedSize) {
  const HICON icon = TestIcon(16);
  const auto image = IconLoader::CreateImageFromIcon(icon, 32, 32);
  ASSERT_NE(image, nullptr);
  const std::vector<std::uint32_t> pixels = Pixels(*image);
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  // Index 33 is row 1, column 1 (1 * 32 + 1). Doubling 16 to 32 spreads source pixel 0 over rows
  // and columns 0 and 1.
  EXPECT_EQ(pixels[33], 0xFFFF0000u) << "the red pixel covers two by two";
  // Column 2 comes from source column 1, which is opaque, and column 16 from source column 8, the
  // first masked one.
  EXPECT_EQ(pixels[2] >> 24, 0xFFu);
  EXPECT_EQ(pixels[16] >> 24, 0u);
  DestroyIcon(icon);
}

TEST_F(IconLoaderTest, FailuresGiveNoImageAndReleaseEverything) {
  const HICON icon = TestIcon(32);
  // The number selects which creation fails, so the two calls cover a failure before anything was
  // made and one with the mask bitmap already there to release.
  gdi_simulation::FailCreateDIBSection(1);
  EXPECT_EQ(IconLoader::CreateImageFromIcon(icon, 32, 32), nullptr)
      << "no mask bitmap";
  EXPECT_EQ(gdi_simulation::LiveObjectCount(), 0u);
  gdi_simulation::FailCreateDIBSection(2);
  EXPECT_EQ(IconLoader::CreateImageFromIcon(icon, 32, 32), nullptr)
      << "no colour bitmap";
  EXPECT_EQ(gdi_simulation::LiveObjectCount(), 0u);
  gdi_simulation::FailCreateCompatibleDC(1);
  EXPECT_EQ(IconLoader::CreateImageFromIcon(icon, 32, 32), nullptr);
  EXPECT_EQ(IconLoader::CreateImageFromIcon(icon, 0, 32), nullptr);
  EXPECT_EQ(IconLoader::CreateImageFromIcon(icon, 32, -1), nullptr);
  EXPECT_EQ(gdi_simulation::LiveObjectCount(), 0u);
  DestroyIcon(icon);
}

TEST_F(IconLoaderTest, AnUnknownIconDrawsNothingVisible) {
  // Unlike a zero or negative size, a null icon still yields an image, so callers cannot detect it
  // by a null result.
  const auto image = IconLoader::CreateImageFromIcon(nullptr, 4, 4);
  ASSERT_NE(image, nullptr)
      << "drawing fails silently; the cleared bitmap is opaque black";
  for (const std::uint32_t pixel : Pixels(*image))
    EXPECT_EQ(pixel, 0xFF000000u);
}

} // namespace
