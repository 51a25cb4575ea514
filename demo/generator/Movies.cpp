#include "Movies.h"

#include "PackageFiles.h"

#include "kit/DocumentBuilder.h"

#include <cmath>
#include <string>

namespace demo {

namespace {

using tarnwell::fixed;
using testkit::DocumentNode;

constexpr int kWidth = 480;
constexpr int kHeight = 536;
constexpr int kTitleBarHeight = 48;
constexpr const char16_t* kFont = u"\\Fonts\\DejaVuSans.ttf";

struct Rgb {
    std::uint8_t r, g, b;
};

fixed Px(int value) { return fixed::FromInt(value); }

DocumentNode& Object(DocumentNode& children, const char16_t* type, const char16_t* name) {
    DocumentNode& object = children.Child(u"Object").String(u"Type", type);
    object.Property(u"Instance Name").String(u"Value", name);
    return object;
}

// Places an object `x` pixels right of and `y` pixels below its parent's corner.
DocumentNode& At(DocumentNode& object, int x, int y) {
    object.Property(u"Position").Vector3(u"Value", Px(x), Px(-y), fixed());
    return object;
}

DocumentNode& Box(DocumentNode& children, const char16_t* name, int x, int y, int width, int height, Rgb colour) {
    DocumentNode& sprite = At(Object(children, u"GLESSprite2D", name), x, y);
    sprite.Property(u"Size").Size(u"Value", Px(width), Px(height));
    sprite.Property(u"Color").Color(u"Value", colour.r, colour.g, colour.b, 255);
    return sprite;
}

DocumentNode& Label(DocumentNode& children, const char16_t* name, std::u16string_view text, int x, int y, int width,
                    int height, int fontSize) {
    DocumentNode& label = At(Object(children, u"GLESText", name), x, y);
    label.Property(u"String").String(u"Value", text);
    label.Property(u"Font Path").String(u"Value", kFont);
    label.Property(u"Font Size").Fixed(u"Value", Px(fontSize));
    label.Property(u"Size").Size(u"Value", Px(width), Px(height));
    label.Property(u"Color").Color(u"Value", 255, 255, 255, 255);
    return label;
}

// A script file of the package, run in its clip's state once the clip has loaded.
void Script(DocumentNode& children, const char16_t* devicePath) {
    Object(children, u"Behavior", u"script").Property(u"Script File").String(u"Value", devicePath);
}

DocumentNode& MovieNode(testkit::DocumentBuilder& builder) {
    DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movie.Property(u"Dimensions").Size(u"Value", Px(kWidth), Px(kHeight));
    movie.Child(u"Locale").Child(u"Directory").String(u"Value", u"locales\\");
    return movie;
}

// A library character: a stopped component clip; its children are returned.
DocumentNode& Clip(DocumentNode& library, int id, const char16_t* name) {
    DocumentNode& character = library.Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    character.Property(u"LibraryID").Int(u"Value", id);
    character.Property(u"Name").String(u"Value", name);
    DocumentNode& clip = character.Child(u"Object").String(u"Type", u"ComponentClip");
    clip.Property(u"Initial Play State").Int(u"Value", 0);
    return clip.Child(u"Children");
}

DocumentNode& ListOf(DocumentNode& children, const char16_t* type, const char16_t* name, int x, int y, int width,
                     int height, int itemId) {
    DocumentNode& view = At(Object(children, type, name), x, y);
    view.Property(u"Viewport").Vector3(u"Value", Px(width), Px(height), fixed());
    view.Child(u"CharacterReference").String(u"LibraryName", u"lists").Int(u"Value", itemId);
    return view;
}

}  // namespace

std::vector<std::uint8_t> RootMovie() {
    testkit::DocumentBuilder builder;
    DocumentNode& movie = MovieNode(builder);
    movie.Child(u"LibraryManager").Child(u"Library");
    DocumentNode& scene = movie.Child(u"Scene");
    scene.Property(u"Instance Name").String(u"Value", u"root");
    scene.Property(u"Initial Play State").Int(u"Value", 0);
    DocumentNode& camera = Object(scene.Child(u"Children"), u"2D Camera", u"camera");
    DocumentNode& children = camera.Child(u"Children");
    Box(children, u"backdrop", 0, 0, kWidth, kHeight, {18, 30, 54});
    Box(children, u"titleBar", 0, 0, kWidth, kTitleBarHeight, {44, 62, 96});
    Label(children, u"title", u"", 16, 8, kWidth - 32, 32, 22);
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
    DocumentNode& sun = At(Object(page, u"GLESSprite2D", u"sun"), 392, 36);
    sun.Property(u"Size").Size(u"Value", Px(64), Px(64));
    sun.Property(u"Texture Path").String(u"Value", u"sun.bmp");
    Box(page, u"toLists", 24, 200, 208, 112, {52, 168, 96});
    Label(page, u"toListsLabel", u"[[home_to_lists]]", 40, 236, 176, 40, 22);
    Box(page, u"toDialogs", 248, 200, 208, 112, {132, 84, 180});
    Label(page, u"toDialogsLabel", u"[[home_to_dialogs]]", 264, 236, 176, 40, 22);
    Label(page, u"hint", u"[[home_hint]]", 24, 344, 432, 64, 18).Property(u"Multiline").Bool(u"Value", true);
    Script(page, u"\\Movies\\Home\\home.lua");
    return builder.WriteXml(u"\\Movies\\Home\\home.odv");
}

bool WriteListsPackage() {
    testkit::DocumentBuilder builder;
    DocumentNode& library = MovieNode(builder).Child(u"LibraryManager").Child(u"Library");
    DocumentNode& page = Clip(library, 1, u"ListsPage");
    Box(page, u"banner", 0, 0, kWidth, 56, {40, 150, 160});
    Label(page, u"heading", u"[[lists_heading]]", 20, 10, 440, 36, 24);
    ListOf(page, u"ListView", u"tiles", 16, 72, 448, 200, 2);
    ListOf(page, u"SequentialListView", u"rows", 16, 288, 448, 192, 3);
    Script(page, u"\\Movies\\Lists\\lists.lua");
    Box(Clip(library, 2, u"Tile"), u"face", 4, 4, 96, 88, {250, 200, 80});
    Box(Clip(library, 3, u"Row"), u"face", 0, 2, 448, 36, {70, 90, 130});
    Box(Clip(library, 4, u"Header"), u"face", 0, 0, 448, 20, {200, 210, 230});
    return builder.WriteXml(u"\\Movies\\Lists\\lists.odv");
}

bool WritePictures() {
    // A sun: a yellow disc with a soft orange rim on the banner's colour.
    const auto sun = [](int x, int y) -> std::uint32_t {
        const double distance = std::hypot(x - 31.5, y - 31.5);
        if (distance < 22) return 0xFFE040;
        if (distance < 28) return 0xFFA030;
        return 0xEC7C28;
    };
    return testkit::WriteDeviceFile(u"\\Movies\\Home\\sun.bmp", Bitmap(64, 64, sun));
}

}  // namespace demo
