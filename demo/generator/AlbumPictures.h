#pragma once
// The album's pictures, drawn by the demo, in the folder the album's indexer scans ("\My Documents\My
// Pictures"): a JPEG whose EXIF orientation asks for a turn, an animated GIF, a bitmap, and a video with the
// picture that stands for its frame ("<video>.thumb.png").

namespace demo {

// False when a picture cannot be written.
bool WriteAlbumPictures();

}  // namespace demo
