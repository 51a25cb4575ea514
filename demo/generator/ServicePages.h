#pragma once
// The demo's service pages: one package a service subsystem, each showing that service's data, and the icon
// movie that gives every page the small picture the launcher shows for it.
//
//   status    battery, signal, Wi-Fi and profile from the machine status, the ring tones in a list
//   people    favourites in a grid, the contacts, the call log under its Missed filter
//   messages  the inbox and one conversation in a sequential list with a header a day
//   weather   the forecast of a city found in "cities.db", fetched from the forecast server, and the search's list
//   album     the thumbnails of the first pictures and videos the album's indexer lists, and the list itself
//   launcher  the previews of the home screen's pages, the Start Menu's shortcuts, the program slots, the
//             web favourites and the player controller's now-playing strip
//   music     the artist tree and an album of the audio program's library, and what it plays with its
//             position and album art
//   ticker    the news ticker's entry as its program publishes it in the registry: channel, story and time
//
// Every page shares one layout: a banner of its colour (56 high) with a summary line its script fills, then
// its lists, whose rows (component 2), tiles (3), headers (4), narrow rows (5) and narrow rows with an icon (6)
// are the package's own. Each of them holds a text "title" that the page's script fills for its entry; the
// icon rows also a 32 x 32 sprite "icon".

#include "MovieParts.h"

#include <vector>

namespace demo {

struct ServicePage {
    const char16_t* package;    // the package and library name, also the folder below "\Movies"
    const char16_t* component;  // the page's component in its movie
    const char16_t* icon;       // the page's component in the icon movie
    const char16_t* tile;       // the home page's tile leading to it
    const char16_t* tileLabel;  // the tile's letter
    const char16_t* initial;
    Rgb colour;                 // the banner's, the tile's and the icon's
};

// The service pages in the order the home page shows them.
const std::vector<ServicePage>& ServicePages();

// Writes every service page's package and the icon movie ("\Movies\Icons\icons.odv", and its copy below
// "\Windows" where the launcher reads the pages' icons); false when a file cannot be written.
bool WriteServicePages();

}  // namespace demo
