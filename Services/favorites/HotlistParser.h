#pragma once
// Reads the browser's hotlist text ("Opera Hotlist version 2.0") into favourite records.
//
// The text opens with that header line and an options line that must declare the encoding "utf8" and version
// 3. Entries follow: "#URL" entries are favourites (keys "ID", "NAME", an optional "CREATED", then "URL", each
// on a line of its own; any keys after "URL" are passed over), "#FOLDER" entries open a folder and a line "-"
// ends one. Folders give no records: without skipping, the favourites inside them are read as if they stood
// at the top level; with skipping, everything up to the next end-of-folder line is passed over (so the end of
// an inner folder ends the skip). Entries of other kinds (separators, notes, ...) and "#URL" entries without
// a "URL" key (with or without a "NAME") hold no favourite: they are passed over with their key lines. Reading
// stops quietly where the text is no longer a hotlist (a line that is neither an entry, a key nor an end of
// folder) or at a "#URL" entry whose "ID" or "CREATED" is missing or malformed or whose "URL" has no "NAME"
// before it, keeping the favourites before it.

#include "WebFavorite.h"

#include <cstdint>
#include <string_view>

namespace Parvel::Services::WebFavorites {

// The favourites of a hotlist file's bytes (a leading UTF-8 byte-order mark is skipped; the text ends at its
// first zero byte), at most `maximumCount` of them in file order; null when the header or the options are not
// accepted. Names and addresses are UTF-8 (text that is not UTF-8 reads as empty); an "ID" beyond the 32-bit
// range reads as 2147483647.
WebFavoriteCollectionPtr ParseHotlist(std::string_view bytes, bool skipFolderContents, std::uint32_t maximumCount);

}  // namespace Parvel::Services::WebFavorites
