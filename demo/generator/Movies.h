#pragma once
// The demo's built movies, written with the test kit's document builder under the current device root.
// Their parts are in MovieParts.h; the service pages are in ServicePages.h.
//
//   root      the title bar (48 high) with the navigation's title, "GizmoDock" below it, "ModalDock" on top
//   home      a banner with the heading, a clock and a sun picture, two tiles leading to the other pages and
//             a row of tiles leading to the service pages
//   lists     a tile grid over numbers and a list of rows in groups of ten with headers
//
// Every clip is authored stopped: nothing plays by itself, so the screen at rest draws nothing.

#include <cstdint>
#include <vector>

namespace demo {

// The root movie as a binary document, without its integrity trailer.
std::vector<std::uint8_t> RootMovie();

// The page packages, written as XML movies to their folders below "\Movies"; false when a file cannot be written.
bool WriteHomePackage();
bool WriteListsPackage();

// The pictures the pages show, written as bitmaps; false when a file cannot be written.
bool WritePictures();

}  // namespace demo
