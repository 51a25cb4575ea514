/*
 * Prepares fonts for the whole run and a fresh stage and clip for each test, then lets a test
 * measure what was drawn. The global environment puts the font files and registry entries in place
 * before the first test. A test attaches text nodes to the clip, and an update pass draws them
 * into the text cache, a singleton shared across tests. The bitmap is then fetched by recomputing
 * its cache key and reduced to a pixel count and bounds.
 */
#include "TextNodeKit.h"

#include "kit/HostFileCopy.h"

#include "platform/Font.h"
#include "platform/Registry.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace textnode_test {

namespace fs = std::filesystem;

namespace {

// Registered during static initialisation, so it is in place before the tests start; googletest
// owns the object and deletes it.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new FontEnvironment);

}  // namespace

void FontEnvironment::SetUp() {
    root_.emplace();
    registry_ = std::make_unique<testkit::TempRegistry>();
    fs::create_directories(root_->path() / "fonts");
    for (const char* font : {"dejavu/DejaVuSans.ttf", "droid/DroidSansFallbackFull.ttf"}) {
        const fs::path system = fs::path("/usr/share/fonts/truetype") / font;
        ASSERT_TRUE(fs::exists(system)) << system << " is missing: run scripts/install-deps";
        testkit::PlaceHostFile(system, root_->path() / "fonts" / system.filename());
    }
    // Faces loaded by the text nodes link to the system font, and through it to the fallback font.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, platform::kFontLinkKey, u"Tahoma",
                                              u"\\fonts\\DroidSansFallbackFull.ttf,Droid Sans Fallback"),
              platform::ERROR_SUCCESS);
}

void FontEnvironment::TearDown() {
    registry_.reset();
    root_.reset();
}

void TextNodeTest::SetUp() {
    // The cache outlives each test, so without this CachedPixels could find a bitmap drawn by an
    // earlier one.
    ondrel::TextCache::Instance().Clear();
    stage_ = std::make_unique<testkit::HeadlessStage>(200, 50);
    ASSERT_TRUE(stage_->initialized());
    clip_ = std::make_unique<ondrel::MovieClip>();
    ASSERT_TRUE(clip_->OnAttached(ondrel::ObjectContext()));
}

void TextNodeTest::TearDown() {
    clip_.reset();
    stage_.reset();
    ondrel::TextCache::Instance().Clear();
}

TextProbe* TextNodeTest::AddText(double width, double height) {
    auto* text = new TextProbe();
    text->SetBox(width, height);
    EXPECT_TRUE(clip_->Attach(text));
    return text;
}

void TextNodeTest::Step() { clip_->Update(uc_); }

std::vector<std::uint16_t> TextNodeTest::CachedPixels(const TextProbe& text, std::uint32_t format,
                                                      const Bstrlib::BString& localised) {
    const int width = text.GetTextureWidth();
    const int height = text.GetTextureHeight();
    // The key must repeat the values the node was drawn with; one differing value, such as another
    // format, gives another hash and a miss.
    const std::uint32_t hash = ondrel::TextCache::MakeHashValue(text.GetFontPath(), text.GetFontName(),
                                                                text.GetFontSize(), false, false, false, false,
                                                                width, height, format, localised);
    const std::uint8_t* data = nullptr;
    if (!ondrel::TextCache::Instance().Get(hash, &data)) {
        ADD_FAILURE() << "the text's pixels are not in the cache";
        return {};
    }
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Two bytes per pixel: a 200 by 50 texture has 10000 pixels, so 20000 bytes are copied.
    std::memcpy(pixels.data(), data, pixels.size() * 2);
    return pixels;
}

// Columns run from x0 up to but not including x1, and a negative x1 means the full width. The
// pixels must hold width times height entries.
Ink InkOf(const std::vector<std::uint16_t>& pixels, int width, int height, int x0, int x1) {
    Ink ink;
    if (x1 < 0) {
        x1 = width;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] ==
                0) {
                continue;
            }
            // The first ink sets all four bounds, because a left or top still at -1 would win
            // every later minimum.
            if (ink.count++ == 0) {
                ink.left = ink.right = x;
                ink.top = ink.bottom = y;
            }
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

}  // namespace textnode_test
