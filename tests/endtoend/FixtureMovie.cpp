/*
 * Builds the movie files that the end-to-end tests load, on the device root of the running test.
 * WriteFixture is the entry: it makes the folders, copies the test data, writes the shared
 * package, and for the built sources writes a home movie too, then hands back the device path to
 * load. The package and the home movie are assembled as document trees through the same helpers
 * and saved as binary or XML, so the tests can expect the same result from every source. A failed
 * write throws instead of leaving a partial fixture to be loaded.
 */
#include "FixtureMovie.h"

#include "kit/DocumentBuilder.h"
#include "platform/DevicePath.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace endtoend {

namespace {

using tarnwell::fixed;

fixed Int(int value) { return fixed::FromInt(value); }

// Turns a writer's false result into an exception, so a test stops at the file that failed and not
// at a later, less clear load error.
void Require(bool written, const char* what) {
    if (!written) {
        throw std::runtime_error(std::string("cannot write ") + what);
    }
}

// A one-language string table as the localisation tools store it: FF FE, then UTF-16LE XLIFF.
void WriteStrings(std::u16string_view devicePath, std::u16string_view units) {
    // The units go in as raw markup without escaping, so callers must pass well-formed trans-unit
    // elements.
    const std::u16string text = u"<?xml version=\"1.0\" encoding=\"utf-16\"?><xliff version=\"1.2\"><file><body>" +
                                std::u16string(units) + u"</body></file></xliff>";
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    const std::vector<std::uint8_t> encoded = testkit::Utf16Bytes(text, false);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    Require(testkit::WriteDeviceFile(devicePath, bytes), "a string table");
}

// Adds a square to the given Children node and returns it so that the caller can add more, as
// WriteHome does with the position. The tests tell the squares apart by colour alone: 255, 0 is
// the tile and 0, 255 the hand.
testkit::DocumentNode& Sprite(testkit::DocumentNode& children, std::u16string_view name, std::uint8_t red,
                              std::uint8_t green) {
    testkit::DocumentNode& sprite = children.Child(u"Object").String(u"Type", u"GLESSprite2D");
    sprite.Property(u"Instance Name").String(u"Value", name);
    sprite.Property(u"Size").Size(u"Value", Int(kTileSize), Int(kTileSize));
    sprite.Property(u"Color").Color(u"Value", red, green, 0, 255);
    return sprite;
}

testkit::DocumentNode& MovieNode(testkit::DocumentBuilder& builder) {
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    // Same size as the stage the tests draw on, so a window point and a movie point line up one to
    // one.
    movie.Property(u"Dimensions").Size(u"Value", Int(kSize), Int(kSize));
    movie.Child(u"Locale").Child(u"Directory").String(u"Value", u"locales\\");
    return movie;
}

// The shared package: the "Clock" clip character and its strings.
void WriteWidgets(const std::u16string& path, bool binary) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& character = MovieNode(builder)
                                           .Child(u"LibraryManager")
                                           .Child(u"Library")
                                           .Child(u"Character")
                                           .String(u"Type", u"ComponentClipCharacter");
    // The clock in WriteHome refers to this character by library name "widgets" and this number,
    // so the two must change together.
    character.Property(u"LibraryID").Int(u"Value", 1);
    character.Property(u"Name").String(u"Value", u"Clock");
    testkit::DocumentNode& clip = character.Child(u"Object").String(u"Type", u"ComponentClip");
    clip.Property(u"Initial Play State").Int(u"Value", 0);
    Sprite(clip.Child(u"Children"), u"hand", 0, 255);
    Require(binary ? builder.WriteBinary(path) : builder.WriteXml(path), "the package");
    WriteStrings(u"\\Movies\\Shared\\locales\\en-us\\widgets.en-us.xml",
                 u"<trans-unit id=\"tock\"><source>tock</source></trans-unit>");
    WriteStrings(u"\\Movies\\Shared\\locales\\ru-ru\\widgets.ru-ru.xml",
                 u"<trans-unit id=\"tock\"><source>\u0442\u0430\u043A</source></trans-unit>");
}

// The home movie as the hand-written copy in data/ describes it.
void WriteHome(const std::u16string& path, const std::u16string& packagePath, bool binary) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = MovieNode(builder);
    testkit::DocumentNode& manager = movie.Child(u"LibraryManager");
    manager.Child(u"Library");
    // Relative to the home movie's folder: from \Movies\Home, ..\Shared\widgets.odv leads to
    // \Movies\Shared\widgets.odv.
    manager.Child(u"LibraryReference").String(u"Path", packagePath);

    testkit::DocumentNode& home = movie.Child(u"Scene");
    home.Property(u"Instance Name").String(u"Value", u"home");
    // A first run finds loads nil and sets it to 1; a second would make it 2, which is how the
    // tests notice a repeated run. The greeting is looked up once and stays in the old language
    // after a switch.
    home.Property(u"Script").Script(u"Value", u"loads = (loads or 0) + 1; greeting = localized('greeting')");
    testkit::DocumentNode& camera = home.Child(u"Children").Child(u"Object").String(u"Type", u"2D Camera");
    camera.Property(u"Instance Name").String(u"Value", u"camera");
    testkit::DocumentNode& children = camera.Child(u"Children");
    testkit::DocumentNode& keyframes =
        Sprite(children, u"tile", 255, 0).Property(u"Position").Bool(u"Animated", true).Child(u"Keyframes");
    keyframes.Child(u"Keyframe").Int(u"Frame", 1).Vector3(u"Value", fixed(), fixed(), fixed());
    // With the keyframe at frame 1, this moves the tile from x 0 to kTileEndX while y stays 0.
    keyframes.Child(u"Keyframe").Int(u"Frame", kTileEndFrame).Vector3(u"Value", Int(kTileEndX), fixed(), fixed());
    testkit::DocumentNode& clock = children.Child(u"Object").String(u"Type", u"Component");
    clock.Property(u"Instance Name").String(u"Value", u"clock");
    // The negative y puts the clock below the tile's path. The tests count 2 * kTileSize *
    // kTileSize coloured pixels, which needs both squares wholly visible and apart.
    clock.Property(u"Position").Vector3(u"Value", fixed(), Int(-kClockY), fixed());
    clock.Child(u"CharacterReference").String(u"LibraryName", u"widgets").Int(u"Value", 1);

    testkit::DocumentNode& second = movie.Child(u"Scene");
    second.Property(u"Instance Name").String(u"Value", u"second");
    second.Property(u"Script").Script(u"Value", u"second = true");
    Require(binary ? builder.WriteBinary(path) : builder.WriteXml(path), "the home movie");
}

}  // namespace

std::u16string WriteFixture(FixtureSource source) {
    const std::filesystem::path root = platform::GetDeviceRoot();
    std::filesystem::create_directories(root / "Movies" / "Shared" / "locales" / "en-us");
    std::filesystem::create_directories(root / "Movies" / "Shared" / "locales" / "ru-ru");
    // Existing files are kept, and the folders made above are merged with the copied ones.
    std::filesystem::copy(std::filesystem::path(PARVEL_TEST_DATA) / "Movies", root / "Movies",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    const bool binary = source == FixtureSource::BuiltBinary;
    const std::u16string extension = binary ? u".ondrel" : u".odv";
    // Written for the hand-written source as well, where binary is false and the package is
    // therefore XML.
    WriteWidgets(u"\\Movies\\Shared\\widgets" + extension, binary);
    if (source == FixtureSource::HandWrittenXml) {
        return u"\\Movies\\Home\\home.odv";
    }
    // The built movie takes the hand-written one's place and so its string tables.
    const std::u16string path = u"\\Movies\\Home\\home" + extension;
    WriteHome(path, u"..\\Shared\\widgets" + extension, binary);
    return path;
}

// Gives the suffix of each parameterised test's name, so the names must be unique and hold only
// letters, digits and underscores.
const char* SourceName(FixtureSource source) {
    switch (source) {
        case FixtureSource::BuiltBinary:
            return "BuiltBinary";
        case FixtureSource::BuiltXml:
            return "BuiltXml";
        case FixtureSource::HandWrittenXml:
            return "HandWrittenXml";
    }
    return "Unknown";
}

}  // namespace endtoend
