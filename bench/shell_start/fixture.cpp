// Writes the device root the shell start-up benchmark runs the shell on: "parvel.xml" with one home page, a
// root movie whose sprite moves over its first ten frames, and the home page's package.
// Usage: shell_start_fixture <device root folder>

#include "kit/DocumentBuilder.h"

#include "platform/DevicePath.h"
#include "platform/Text.h"

#include <cstdio>
#include <filesystem>

namespace {

using tarnwell::fixed;

constexpr const char* kConfiguration =
    "<Application OndrelPath=\"Movies\\root.odv\"><Navigation><PageGroup>"
    "<Page Name=\"Home.page\" Order=\"1\" Default=\"true\" PackageName=\"home\">"
    "<ComponentReference Name=\"page\" OndrelPath=\"Movies\\home.odv\" Component=\"PageClip\"/></Page>"
    "</PageGroup></Navigation></Application>";

bool WriteConfiguration() {
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    const std::vector<std::uint8_t> text = testkit::Utf16Bytes(platform::Utf8ToUtf16(kConfiguration), false);
    bytes.insert(bytes.end(), text.begin(), text.end());
    return testkit::WriteDeviceFile(u"\\parvel.xml", bytes);
}

bool WriteRootMovie() {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movie.Child(u"LibraryManager").Child(u"Library");
    testkit::DocumentNode& scene = movie.Child(u"Scene");
    scene.Property(u"Instance Name").String(u"Value", u"root");
    // A playing clip loops and asks for frames for ever: the home screen at rest stands still.
    scene.Property(u"Initial Play State").Int(u"Value", 0);
    testkit::DocumentNode& children = scene.Child(u"Children");
    for (const char16_t* dock : {u"GizmoDock", u"ModalDock"}) {
        children.Child(u"Object").String(u"Type", u"Group").Property(u"Instance Name").String(u"Value", dock);
    }
    testkit::DocumentNode& sprite = children.Child(u"Object").String(u"Type", u"GLESSprite2D");
    sprite.Property(u"Instance Name").String(u"Value", u"mover");
    sprite.Property(u"Size").Size(u"Value", fixed::FromInt(64), fixed::FromInt(64));
    return builder.WriteXml(u"\\Movies\\root.odv");
}

bool WritePagePackage() {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    testkit::DocumentNode& character =
        movie.Child(u"LibraryManager").Child(u"Library").Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    character.Property(u"LibraryID").Int(u"Value", 1);
    character.Property(u"Name").String(u"Value", u"PageClip");
    // A page that stands still: once shown, nothing moves and the shell goes idle.
    character.Child(u"Object").String(u"Type", u"ComponentClip").Property(u"Initial Play State").Int(u"Value", 0);
    return builder.WriteXml(u"\\Movies\\home.odv");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shell_start_fixture <device root folder>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    std::filesystem::create_directories(root / "Movies");
    platform::SetDeviceRoot(root);
    if (!WriteConfiguration() || !WriteRootMovie() || !WritePagePackage()) {
        std::fprintf(stderr, "the device root could not be written\n");
        return 1;
    }
    return 0;
}
