#pragma once
// Looking at drawn bitmaps: where the ink is, and comparing pictures.

#include "platform/TextDraw.h"

#include <string>

// The colour the tests draw their text in.
inline constexpr platform::Color kWhite{255, 255, 255};

// The smallest rectangle holding every pixel that is not 0; empty (all zero) for a blank bitmap.
platform::Rect InkBox(const platform::Bitmap& bitmap);
bool IsBlank(const platform::Bitmap& bitmap);
// Whether two bitmaps have the same size, format and pixels.
bool SamePixels(const platform::Bitmap& a, const platform::Bitmap& b);
// The pixels inside box, as a bitmap of their own.
platform::Bitmap Crop(const platform::Bitmap& bitmap, const platform::Rect& box);
// Text art of a grey bitmap (' ' to '#'), for failure messages.
std::string Art(const platform::Bitmap& bitmap);
