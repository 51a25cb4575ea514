#pragma once
// The end-to-end fixture: a home movie with two scenes and a shared package of widgets it refers to, with
// string tables in English and Russian. The home movie comes from the document builder in either form, or
// from the hand-written XML copy in data/ (which describes the same movie). The home movie's string tables
// are the hand-written ones of data/; the package and its strings are written here.
//
// Window and design size 64 by 64. Under the home scene's 2D camera (one unit per window pixel, y up, the
// origin at the window's top left; sprites extend right and down from their position):
//   "tile"  a red 16 by 16 sprite whose x position is keyframed from 0 at frame 1 to 40 at frame 11;
//   "clock" a component at (0, -40), 40 pixels down, showing the package's "Clock" clip, which holds "hand", a green 16 by 16
//           sprite, and does not play by itself.
// The home scene's inline script counts its runs in `loads` and keeps `localized("greeting")` in `greeting`;
// the second scene's script sets `second`.

#include <string>

namespace endtoend {

enum class FixtureSource { BuiltBinary, BuiltXml, HandWrittenXml };

constexpr int kSize = 64;
constexpr int kTileSize = 16;
constexpr int kTileEndX = 40;
constexpr int kTileEndFrame = 11;
constexpr int kClockY = 40;  // in window pixels, down from the top

// Writes the fixture under the current device root and returns the device path of the home movie.
std::u16string WriteFixture(FixtureSource source);

// A name for test output.
const char* SourceName(FixtureSource source);

}  // namespace endtoend
