#pragma once
// The music library of the demo's device: the audio program's volume, as that program would have written it
// after indexing the device, holding a table of invented songs (artists, albums, titles and genres are all
// ours) with their artist, album and genre groups, and a cover picture for every album, drawn by the demo.

namespace demo {

// Writes the volume ("\Application Data\Orvo\Melvane_Eng\Melvane_Eng.vol") and the covers; false when a file
// cannot be written.
bool WriteMusicLibrary();

}  // namespace demo
