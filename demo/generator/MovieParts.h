#pragma once
// The parts every demo movie is built from, over the test kit's document builder. The window is 480 by 536;
// under each 2D camera one unit is one window pixel, y down from the top left corner of the parent.

#include "kit/DocumentBuilder.h"

#include <cstdint>
#include <string_view>

namespace demo {

constexpr int kWidth = 480;
constexpr int kHeight = 536;
constexpr int kTitleBarHeight = 48;
constexpr const char16_t* kFont = u"\\Fonts\\DejaVuSans.ttf";

struct Rgb {
    std::uint8_t r, g, b;
};

// A named object of a type in `children`.
testkit::DocumentNode& Object(testkit::DocumentNode& children, const char16_t* type, const char16_t* name);

// Places an object `x` pixels right of and `y` pixels below its parent's corner.
testkit::DocumentNode& At(testkit::DocumentNode& object, int x, int y);

testkit::DocumentNode& Box(testkit::DocumentNode& children, const char16_t* name, int x, int y, int width, int height,
                           Rgb colour);

// Text in the demo's font, white unless `colour` says otherwise.
testkit::DocumentNode& Label(testkit::DocumentNode& children, const char16_t* name, std::u16string_view text, int x,
                             int y, int width, int height, int fontSize, Rgb colour = {255, 255, 255});

// A script file of the package, run in its clip's state once the clip has loaded.
void Script(testkit::DocumentNode& children, const char16_t* devicePath);

// The movie node of a document, with its platform, size and string tables' folder.
testkit::DocumentNode& MovieNode(testkit::DocumentBuilder& builder);

// A library character: a stopped component clip; its children are returned.
testkit::DocumentNode& Clip(testkit::DocumentNode& library, int id, const char16_t* name);

// A list view of `type` whose items are component `itemId` of the library `libraryName`.
testkit::DocumentNode& ListOf(testkit::DocumentNode& children, const char16_t* type, const char16_t* name, int x,
                              int y, int width, int height, const char16_t* libraryName, int itemId);

}  // namespace demo
