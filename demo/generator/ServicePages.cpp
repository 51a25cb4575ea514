/*
 * Builds a movie for each service page and one movie that holds the icons of all pages. The table
 * in Contents drives everything: each entry pairs a page's names and colour with the function that
 * lays out its body, and WritePage wraps that body in the shared banner, summary, script and row
 * clips. WriteServicePages goes through the table first and then calls WriteIcons, while
 * ServicePages hands out the same entries without their build functions. A new page therefore
 * needs a layout function and a table entry.
 */
#include "ServicePages.h"

#include "PackageFiles.h"

#include <functional>
#include <string>

namespace demo {

namespace {

using testkit::DocumentNode;

// Also fills the launcher's preview boxes and the ticker's strip, so a change here reaches beyond
// the list rows.
constexpr Rgb kRow{52, 70, 104};
constexpr Rgb kTile{70, 96, 140};
constexpr Rgb kHeader{200, 210, 230};
// The header's face is light, so its title gets this dark colour in place of the one Label uses by
// itself.
constexpr Rgb kHeaderText{44, 62, 96};
// Also the colour of the music page's progress bar.
constexpr Rgb kLampOn{64, 200, 96};
constexpr Rgb kLampOff{96, 96, 96};

// Gives the path of a package file, with the folder's first letter in upper case: "status" and
// ".lua" give "\Movies\Status\status.lua". The name must begin with a letter from a to z, because
// the shift to upper case is plain arithmetic.
std::u16string PackagePath(const ServicePage& page, const char16_t* extension) {
    std::u16string folder(page.package);
    folder[0] = static_cast<char16_t>(folder[0] - u'a' + u'A');
    return u"\\Movies\\" + folder + u"\\" + page.package + extension;
}

void Status(DocumentNode& page) {
    const char16_t* names[] = {u"battery", u"signal", u"wifi", u"profile"};
    // The rows start at 68, 104, 140 and 176, and the last ends at 208, just above the list at
    // 216.
    for (int row = 0; row < 4; ++row) Label(page, names[row], u"", 20, 68 + 36 * row, 380, 32, 20);
    // Both lamps take the same rectangle, level with the third row, "wifi" (68 + 36 * 2 = 140).
    // Moving the rows means moving the lamps too.
    Box(page, u"wifiOff", 408, 140, 48, 28, kLampOff);
    Box(page, u"wifiOn", 408, 140, 48, 28, kLampOn);
    ListOf(page, u"ListView", u"tones", 16, 216, 448, 264, u"status", 2);
}

void People(DocumentNode& page) {
    // The last number of a ListOf call is the id of the clip that WritePage defines for the
    // entries, here 3 for tiles. A tile's face with a margin of 4 on both sides takes 112 x 96, so
    // four fit across the 448 and one row fills the height.
    ListOf(page, u"ListView", u"favourites", 16, 64, 448, 96, u"people", 3);
    Label(page, u"contactsHeading", u"Contacts", 16, 168, 216, 28, 18);
    // Two columns of 216 with a gap of 16 span the same 448 as the full lists, which is why they
    // use the narrow row, id 5.
    ListOf(page, u"ListView", u"contacts", 16, 200, 216, 280, u"people", 5);
    Label(page, u"callsHeading", u"Missed calls", 248, 168, 216, 28, 18);
    ListOf(page, u"ListView", u"calls", 248, 200, 216, 280, u"people", 5);
}

void Messages(DocumentNode& page) {
    ListOf(page, u"ListView", u"inbox", 16, 64, 448, 160, u"messages", 2);
    ListOf(page, u"SequentialListView", u"conversation", 16, 236, 448, 244, u"messages", 2);
}

void Weather(DocumentNode& page) {
    Label(page, u"city", u"", 20, 64, 440, 36, 26);
    Box(page, u"temperatureBox", 20, 104, 180, 96, {240, 176, 48});
    // Lies inside the box above: both end at x = 200.
    Label(page, u"temperature", u"", 32, 112, 168, 80, 56);
    Label(page, u"condition", u"", 216, 128, 248, 48, 22);
    ListOf(page, u"ListView", u"cities", 16, 216, 448, 264, u"weather", 2);
}

void Album(DocumentNode& page) {
    const char16_t* names[] = {u"thumb0", u"thumb1", u"thumb2", u"thumb3"};
    // A step of 112 leaves gaps of 8 between the boxes; the last runs from 352 to 456.
    for (int index = 0; index < 4; ++index) Box(page, names[index], 16 + 112 * index, 64, 104, 104, {255, 255, 255});
    ListOf(page, u"ListView", u"files", 16, 184, 448, 296, u"album", 2);
}

void Music(DocumentNode& page) {
    Box(page, u"art", 16, 64, 128, 128, {255, 255, 255});
    Label(page, u"songTitle", u"", 160, 64, 304, 32, 22);
    Label(page, u"songArtist", u"", 160, 100, 304, 28, 18);
    Label(page, u"songAlbum", u"", 160, 128, 304, 28, 16);
    Label(page, u"position", u"", 160, 156, 200, 26, 16);
    Label(page, u"state", u"", 368, 156, 96, 26, 16);
    Box(page, u"progressTrack", 160, 186, 304, 6, {30, 40, 70});
    // Starts at the track's left edge with no width, so the track looks empty until the bar is
    // widened; 304 would cover it.
    Box(page, u"progress", 160, 186, 0, 6, kLampOn);
    Label(page, u"artistsHeading", u"Artists", 16, 204, 216, 28, 18);
    ListOf(page, u"ListView", u"artists", 16, 236, 216, 244, u"music", 5);
    Label(page, u"albumHeading", u"", 248, 204, 216, 28, 18);
    ListOf(page, u"ListView", u"songs", 248, 236, 216, 244, u"music", 5);
}

void Launcher(DocumentNode& page) {
    const char16_t* previews[] = {u"preview0", u"preview1", u"preview2", u"preview3", u"preview4",
                                  u"preview5", u"preview6", u"preview7", u"preview8"};
    // Nine boxes just fit: the last starts at 16 + 50 * 8 = 416 and ends at 464, the right edge of
    // the lists below.
    for (int index = 0; index < 9; ++index) Box(page, previews[index], 16 + 50 * index, 64, 48, 48, kRow);
    Label(page, u"programsHeading", u"Start Menu", 16, 120, 216, 28, 18);
    // Uses the icon row, id 6, whereas the other two lists on this page use the plain narrow row.
    // It ends at 432, level with the favourites and 8 above the strip.
    ListOf(page, u"ListView", u"programs", 16, 152, 216, 280, u"launcher", 6);
    Label(page, u"slotsHeading", u"Slots", 248, 120, 216, 28, 18);
    ListOf(page, u"ListView", u"slots", 248, 152, 216, 88, u"launcher", 5);
    Label(page, u"favouritesHeading", u"Favourites", 248, 248, 216, 28, 18);
    ListOf(page, u"ListView", u"favourites", 248, 280, 216, 152, u"launcher", 5);
    // The player controller's strip: what the audio program plays.
    Box(page, u"nowPlaying", 16, 440, 448, 40, {34, 44, 72});
    Label(page, u"nowPlayingText", u"", 28, 446, 424, 28, 18);
}

void Ticker(DocumentNode& page) {
    Label(page, u"channel", u"", 20, 68, 440, 32, 22);
    Box(page, u"strip", 16, 108, 448, 112, kRow);
    // Label returns the node it made, so the property can be added in place. The text's area is
    // tall enough for several lines and stays within the strip.
    Label(page, u"story", u"", 28, 116, 424, 96, 22).Property(u"Multiline").Bool(u"Value", true);
    Label(page, u"published", u"", 20, 232, 440, 28, 18);
}

// A page's description together with the function that adds its own parts below the banner.
struct PageContent {
    ServicePage page;
    std::function<void(DocumentNode&)> build;
};

// The table is made on the first call and lives until the program ends, so references to it stay
// valid. Its order is also the order of ServicePages and decides the icon ids in WriteIcons.
const std::vector<PageContent>& Contents() {
    static const std::vector<PageContent> contents{
        {{u"status", u"StatusPage", u"StatusIcon", u"toStatus", u"toStatusLabel", u"S", {60, 140, 200}}, Status},
        {{u"weather", u"WeatherPage", u"WeatherIcon", u"toWeather", u"toWeatherLabel", u"W", {232, 150, 40}},
         Weather},
        {{u"people", u"PeoplePage", u"PeopleIcon", u"toPeople", u"toPeopleLabel", u"P", {190, 70, 110}}, People},
        {{u"messages", u"MessagesPage", u"MessagesIcon", u"toMessages", u"toMessagesLabel", u"M", {60, 170, 130}},
         Messages},
        {{u"album", u"AlbumPage", u"AlbumIcon", u"toAlbum", u"toAlbumLabel", u"A", {120, 100, 200}}, Album},
        {{u"launcher", u"LauncherPage", u"LauncherIcon", u"toLauncher", u"toLauncherLabel", u"L", {210, 96, 64}},
         Launcher},
        {{u"music", u"MusicPage", u"MusicIcon", u"toMusic", u"toMusicLabel", u"\u266B", {200, 60, 160}}, Music},
        {{u"ticker", u"TickerPage", u"TickerIcon", u"toTicker", u"toTickerLabel", u"T", {96, 120, 40}}, Ticker},
    };
    return contents;
}

// Writes one page's movie. The ids 1 to 6 are a contract with the layout functions, whose lists
// refer to the row clips by number, so renumbering a clip here means changing those calls as well.
bool WritePage(const PageContent& content) {
    testkit::DocumentBuilder builder;
    DocumentNode& library = MovieNode(builder).Child(u"LibraryManager").Child(u"Library");
    DocumentNode& page = Clip(library, 1, content.page.component);
    Box(page, u"banner", 0, 0, kWidth, 56, content.page.colour);
    Label(page, u"summary", u"", 20, 12, 440, 32, 20);
    // Runs before the row clips exist in the library; the lists only pass their ids.
    content.build(page);
    // Only names the script by its path; its text is not written here.
    Script(page, PackagePath(content.page, u".lua").c_str());
    DocumentNode& row = Clip(library, 2, u"Row");
    Box(row, u"face", 0, 2, 448, 36, kRow);
    Label(row, u"title", u"", 12, 8, 424, 24, 16);
    DocumentNode& tile = Clip(library, 3, u"Tile");
    Box(tile, u"face", 4, 4, 104, 88, kTile);
    Label(tile, u"title", u"", 12, 36, 92, 24, 14);
    DocumentNode& header = Clip(library, 4, u"Header");
    Box(header, u"face", 0, 0, 448, 24, kHeader);
    Label(header, u"title", u"", 12, 2, 424, 20, 14, kHeaderText);
    // As wide as one column of the pages with two lists side by side.
    DocumentNode& narrow = Clip(library, 5, u"NarrowRow");
    Box(narrow, u"face", 0, 2, 216, 36, kRow);
    Label(narrow, u"title", u"", 10, 8, 200, 24, 15);
    DocumentNode& iconRow = Clip(library, 6, u"IconRow");
    Box(iconRow, u"face", 0, 2, 216, 36, kRow);
    // Stands 2 inside the face at top and bottom and ends at x = 40, leaving 8 before the title.
    Box(iconRow, u"icon", 8, 4, 32, 32, {255, 255, 255});
    Label(iconRow, u"title", u"", 48, 8, 164, 24, 15);
    return builder.WriteXml(PackagePath(content.page, u".odv"));
}

// The face is 48 x 48, the size of the launcher's preview boxes.
void Icon(DocumentNode& library, int id, const char16_t* name, Rgb colour, const char16_t* letter) {
    DocumentNode& icon = Clip(library, id, name);
    Box(icon, u"face", 0, 0, 48, 48, colour);
    Label(icon, u"letter", letter, 14, 8, 32, 32, 24);
}

// One small icon a page, the first demo's pages too: a square of the page's colour with its letter.
bool WriteIcons() {
    testkit::DocumentBuilder builder;
    DocumentNode& library = MovieNode(builder).Child(u"LibraryManager").Child(u"Library");
    Icon(library, 1, u"HomeIcon", {236, 124, 40}, u"H");
    Icon(library, 2, u"ListsIcon", {40, 150, 160}, u"L");
    Icon(library, 3, u"DialogsIcon", {132, 84, 180}, u"D");
    // Continues after the three fixed icons, so the table's pages get 4 to 11. Another fixed icon
    // above must raise this start, or two clips would share an id.
    int id = 4;
    for (const PageContent& content : Contents()) {
        Icon(library, id++, content.page.icon, content.page.colour, content.page.initial);
    }
    // Both folders are made before either file is written, and the chain stops at the first
    // failure. The two files come from the same builder and so hold the same icons.
    return MakeDeviceFolders(u"\\Movies\\Icons") && MakeDeviceFolders(u"\\Windows\\Movies\\Icons") &&
           builder.WriteXml(u"\\Movies\\Icons\\icons.odv") && builder.WriteXml(u"\\Windows\\Movies\\Icons\\icons.odv");
}

}  // namespace

// Copies the descriptions out of the table once, on the first call. The copies hold pointers to
// string literals, so they stay valid as long as the program runs.
const std::vector<ServicePage>& ServicePages() {
    static const std::vector<ServicePage> pages = [] {
        std::vector<ServicePage> list;
        for (const PageContent& content : Contents()) list.push_back(content.page);
        return list;
    }();
    return pages;
}

// Stops at the first page that fails, leaving earlier pages in place; the icon movie is written
// only after every page has succeeded.
bool WriteServicePages() {
    for (const PageContent& content : Contents()) {
        if (!WritePage(content)) return false;
    }
    return WriteIcons();
}

}  // namespace demo
