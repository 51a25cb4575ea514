#pragma once
// What the text node tests share: one device root for the whole run whose \fonts folder links to the
// system's DejaVu and Droid Sans Fallback files, fresh registry hives in which the system font links to the
// fallback font (the process registers each font file once, so these live as long as the process), a text
// node that opens its steps to the tests, and reading bitmaps back from the text cache.

#include "kit/HeadlessStage.h"
#include "kit/TempDeviceRoot.h"
#include "kit/TempRegistry.h"

#include "ondrel/GLESText.h"
#include "ondrel/Locale.h"
#include "ondrel/MovieClip.h"
#include "ondrel/TextCache.h"
#include "ondrel/UpdateContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace textnode_test {

inline constexpr char16_t kSans[] = u"\\fonts\\DejaVuSans.ttf";
inline constexpr char16_t kMissingFont[] = u"\\fonts\\missing.ttf";

// A text node whose locale the test gives, counting the renders that reach the drawing stage.
class TextProbe : public ondrel::GLESText {
public:
    TextProbe() {
        SetFontPath(kSans);
        SetFontSize(20);
    }

    void SetBox(double width, double height) {
        SetSize(ondrel::SizePair{tarnwell::fixed::FromRaw(static_cast<std::int32_t>(width * 65536)),
                                 tarnwell::fixed::FromRaw(static_cast<std::int32_t>(height * 65536))});
    }

    ondrel::BoolProperty& Cache() { return textCold_->cache; }
    ondrel::BoolProperty& Multiline() { return textCold_->multiline; }
    ondrel::OptionIntProperty& HorizontalAlignment() { return textCold_->horizontalAlignment; }
    ondrel::OptionIntProperty& VerticalAlignment() { return textCold_->verticalAlignment; }
    ondrel::OptionIntProperty& Trimming() { return textCold_->trimming; }

    ondrel::Locale* locale = nullptr;
    int renders = 0;

protected:
    const ondrel::Locale* GetTextLocale() override {
        ++renders;
        return locale;
    }
};

// Device root, fonts and registry for the whole run.
class FontEnvironment : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<testkit::TempRegistry> registry_;
    std::optional<testkit::ScopedDeviceRoot> root_;
};

// A clip that updates its text children as a movie's frame would.
class TextNodeTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A text in the clip (owned by it), given the box.
    TextProbe* AddText(double width = 200, double height = 50);
    // One update pass of the clip.
    void Step();
    // The cached bitmap of a text without styles drawn with "Cache" set, found by its draw format and
    // localised string: one RGB 565 pixel per texel, rows top first.
    static std::vector<std::uint16_t> CachedPixels(const TextProbe& text, std::uint32_t format,
                                                   const Bstrlib::BString& localised);

    // Declared before the clip: the texts delete their textures while the context is still current.
    std::unique_ptr<testkit::HeadlessStage> stage_;
    std::unique_ptr<ondrel::MovieClip> clip_;
    ondrel::UpdateContext uc_;
};

// Where ink (non-black texels) lies in a bitmap.
struct Ink {
    int count = 0;
    int left = -1, top = -1, right = -1, bottom = -1;  // inclusive bounds; -1 without ink
};
Ink InkOf(const std::vector<std::uint16_t>& pixels, int width, int height, int x0 = 0, int x1 = -1);

}  // namespace textnode_test
