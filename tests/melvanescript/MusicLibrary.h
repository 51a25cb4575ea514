#pragma once
// The audio program's volume as the music tests' scripts find it, and the registry key of its mailbox.

namespace melvanescript {

// Creates the mailbox key, as the audio program leaves it once installed.
void CreateMailbox();

// Writes the volume under the current device root and mounts the process's song tables on it (again, when an
// earlier test mounted them elsewhere). Three songs on the device, each with artist, album, track and art:
//   "\My Music\a1.mp3" "One"   by "Ann", album "Blue", track 1, art "\blue.jpg"
//   "\My Music\a2.mp3" "Two"   by "Ann", album "Blue", track 2, art "\blue.jpg"
//   "\My Music\b1.mp3" "Other" by "Bob", album "Red",  track 1, art "\red.jpg"
// the artists "Ann" and "Bob" in the group table, an empty now-playing table, and the playlists "Mine" (kind 0,
// id 7, "\mine.m3u", songs b1 then a1) and "Wmp" (kind 1, id 3, "\wmp.wpl").
void WriteMusicLibrary();

}  // namespace melvanescript
