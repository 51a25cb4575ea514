#pragma once
// The family names of a face, read from its naming table.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

namespace platform::textdraw {

// The Microsoft-platform family names (name id 1) in the table's order, decoded as the UTF-16BE text that
// those records hold, without repeats; when there are none, the family name FreeType reports (its bytes taken
// as Latin-1); empty when the face has no name at all. Call under FontLock().
std::vector<std::u16string> FamilyNames(FT_Face face);

}  // namespace platform::textdraw
