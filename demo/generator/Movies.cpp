/*
 * Builds the root movie, the home and lists pages and the sun picture. Each movie gets its own
 * document builder, is laid out with the helpers of MovieParts and is turned into its final form
 * at the end. The root movie comes back as bytes, because the caller appends an integrity trailer
 * before writing it. The pages are written as XML below "\Movies", so the device root must be set
 * by then. Page texts are mostly keys in double brackets or empty.
 */
#include "Movies.h"

#include "MovieParts.h"
#include "PackageFiles.h"
#include "ServicePages.h"

#include <cmath>
#include <string>

namespace demo {

using testkit::DocumentNode;

std::vector<std::uint8_t> RootMovie() {
    testkit::DocumentBuilder builder;
    DocumentNode& movie = MovieNode(builder);
    // The root movie draws nothing from a library of its own, so this one is left empty.
    movie.Child(u"LibraryManager").Child(u"Library");
    DocumentNode& scene = movie.Child(u"Scene");
    scene.Property(u"Instance Name").String(u"Value", u"root");
    scene.Property(u"Initial Play State").Int(u"Value", 0);
    DocumentNode& camera = Object(scene.Child(u"Children"), u"2D Camera", u"camera");
    DocumentNode& children = camera.Child(u"Children");
    Box(children, u"backdrop", 0, 0, kWidth, kHeight, {18, 30, 54});
    Box(children, u"titleBar", 0, 0, kWidth, kTitleBarHeight, {44, 62, 96});
    // Starts empty; the width leaves a margin of 16 on both sides, 448 of 480 pixels.
    Label(children, u"title", u"", 16, 8, kWidth - 32, 32, 22);
    // Shifted down by the height of the title bar, so that (0, 0) inside the dock is the corner
    // just below it. ModalDock gets no such shift.
    At(Object(children, u"Group", u"GizmoDock"), 0, kTitleBarHeight);
    Object(children, u"Group", u"ModalDock");
    Script(children, u"\\Movies\\root.lua");
    return builder.Binary();
}

bool WriteHomePackage() {
    testkit::DocumentBuilder builder;
    DocumentNode& library = MovieNode(builder).Child(u"LibraryManager").Child(u"Library");
    DocumentNode& page = Clip(library, 1, u"HomePage");
    Box(page, u"banner", 0, 0, kWidth, 136, {236, 124, 40});
    Label(page, u"heading", u"[[home_heading]]", 20, 12, 352, 40, 26);
    Label(page, u"clock", u"", 20, 60, 352, 60, 44);
    // The 64-pixel picture covers 392 to 456 across and 36 to 100 down, inside the banner's height
    // of 136.
    DocumentNode& sun = At(Object(page, u"GLESSprite2D", u"sun"), 392, 36);
    sun.Property(u"Size").Size(u"Value", tarnwell::fixed::FromInt(64), tarnwell::fixed::FromInt(64));
    // The bare file name matches the picture that WritePictures puts in the same folder as
    // home.odv; rename both together.
    sun.Property(u"Texture Path").String(u"Value", u"sun.bmp");
    Box(page, u"toLists", 24, 200, 208, 112, {52, 168, 96});
    Label(page, u"toListsLabel", u"[[home_to_lists]]", 40, 236, 176, 40, 22);
    Box(page, u"toDialogs", 248, 200, 208, 112, {132, 84, 180});
    Label(page, u"toDialogsLabel", u"[[home_to_dialogs]]", 264, 236, 176, 40, 22);
    Label(page, u"hint", u"[[home_hint]]", 24, 328, 432, 64, 18).Property(u"Multiline").Bool(u"Value", true);
    // One tile a service page, in its banner's colour, along the bottom.
    int x = 4;
    // Tiles are 56 wide at a step of 60, which leaves gaps of 4. Eight fill the window, the last
    // from 424 to 480; a ninth would start at 484, outside it.
    for (const ServicePage& service : ServicePages()) {
        Box(page, service.tile, x, 412, 56, 56, service.colour);
        Label(page, service.tileLabel, service.initial, x + 14, 424, 40, 32, 24);
        x += 60;
    }
    Script(page, u"\\Movies\\Home\\home.lua");
    return builder.WriteXml(u"\\Movies\\Home\\home.odv");
}

bool WriteListsPackage() {
    testkit::DocumentBuilder builder;
    DocumentNode& library = MovieNode(builder).Child(u"LibraryManager").Child(u"Library");
    DocumentNode& page = Clip(library, 1, u"ListsPage");
    Box(page, u"banner", 0, 0, kWidth, 56, {40, 150, 160});
    Label(page, u"heading", u"[[lists_heading]]", 20, 10, 440, 36, 24);
    // The last argument is the id of the clip used for the items: 2 is Tile and 3 is Row, both
    // added further down. Renumbering a clip means changing it here as well.
    ListOf(page, u"ListView", u"tiles", 16, 72, 448, 200, u"lists", 2);
    ListOf(page, u"SequentialListView", u"rows", 16, 288, 448, 192, u"lists", 3);
    Script(page, u"\\Movies\\Lists\\lists.lua");
    // Each tile, row and header has a text "title" that the page's script fills with its item's number and group.
    DocumentNode& tile = Clip(library, 2, u"Tile");
    Box(tile, u"face", 4, 4, 96, 88, {250, 200, 80});
    Label(tile, u"title", u"", 12, 8, 84, 24, 16, {70, 50, 10});
    DocumentNode& row = Clip(library, 3, u"Row");
    Box(row, u"face", 0, 2, 448, 36, {70, 90, 130});
    Label(row, u"title", u"", 12, 8, 424, 24, 16);
    // Full width like the rows but only 20 high, with a smaller font of 13 to fit.
    DocumentNode& header = Clip(library, 4, u"Header");
    Box(header, u"face", 0, 0, 448, 20, {200, 210, 230});
    Label(header, u"title", u"", 12, 1, 424, 18, 13, {30, 40, 70});
    return builder.WriteXml(u"\\Movies\\Lists\\lists.odv");
}

bool WritePictures() {
    // A sun: a yellow disc with a soft orange rim on the banner's colour.
    const auto sun = [](int x, int y) -> std::uint32_t {
        // The middle of 64 pixels numbered from 0 lies at 31.5. The pixel (31, 31) is 0.7 away and
        // yellow, (31, 5) is 26.5 away and orange, and the corner (0, 0) is 44.5 away and takes
        // the background.
        const double distance = std::hypot(x - 31.5, y - 31.5);
        if (distance < 22) return 0xFFE040;
        if (distance < 28) return 0xFFA030;
        // The same colour as the home banner's {236, 124, 40}, so the picture's square edge does
        // not show; the two must change together.
        return 0xEC7C28;
    };
    return testkit::WriteDeviceFile(u"\\Movies\\Home\\sun.bmp", Bitmap(64, 64, sun));
}

}  // namespace demo
