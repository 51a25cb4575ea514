/*
 * Turns short calls into the nested nodes and properties of a movie document. Object makes a named
 * node of a given type, At places it, and Box, Label and ListOf build on both. MovieNode starts a
 * document and Clip adds a reusable component to its library. The functions mostly return a
 * reference to a node inside the document, so callers can add properties or children to it.
 */
#include "MovieParts.h"

namespace demo {

using tarnwell::fixed;
using testkit::DocumentNode;

namespace {

// Coordinates and sizes are given as whole pixels, but the document stores fixed-point numbers.
fixed Px(int value) { return fixed::FromInt(value); }

}  // namespace

// The type sits on the node itself, while the instance name is a property with a value of its own.
DocumentNode& Object(DocumentNode& children, const char16_t* type, const char16_t* name) {
    DocumentNode& object = children.Child(u"Object").String(u"Type", type);
    object.Property(u"Instance Name").String(u"Value", name);
    return object;
}

// Callers measure y downwards and the document measures it upwards, so y is negated: At(object, 0,
// 48) stores (0, -48, 0).
DocumentNode& At(DocumentNode& object, int x, int y) {
    object.Property(u"Position").Vector3(u"Value", Px(x), Px(-y), fixed());
    return object;
}

DocumentNode& Box(DocumentNode& children, const char16_t* name, int x, int y, int width, int height, Rgb colour) {
    DocumentNode& sprite = At(Object(children, u"GLESSprite2D", name), x, y);
    // Width and height stay positive; the downward direction is dealt with in the position alone.
    sprite.Property(u"Size").Size(u"Value", Px(width), Px(height));
    sprite.Property(u"Color").Color(u"Value", colour.r, colour.g, colour.b, 255);
    return sprite;
}

DocumentNode& Label(DocumentNode& children, const char16_t* name, std::u16string_view text, int x, int y, int width,
                    int height, int fontSize, Rgb colour) {
    DocumentNode& label = At(Object(children, u"GLESText", name), x, y);
    // The text goes in unchanged, be it empty or a "[[home_heading]]" style key.
    label.Property(u"String").String(u"Value", text);
    label.Property(u"Font Path").String(u"Value", kFont);
    label.Property(u"Font Size").Fixed(u"Value", Px(fontSize));
    label.Property(u"Size").Size(u"Value", Px(width), Px(height));
    label.Property(u"Color").Color(u"Value", colour.r, colour.g, colour.b, 255);
    return label;
}

// The script is a child object like the others, so it belongs to the clip whose children are
// passed in.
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

// Returns the clip's children rather than the clip, so the result can go straight to Box, Label or
// Script. The id is what ListOf refers to through `itemId`, so it should differ from the others in
// the library.
DocumentNode& Clip(DocumentNode& library, int id, const char16_t* name) {
    DocumentNode& character = library.Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    character.Property(u"LibraryID").Int(u"Value", id);
    character.Property(u"Name").String(u"Value", name);
    DocumentNode& clip = character.Child(u"Object").String(u"Type", u"ComponentClip");
    clip.Property(u"Initial Play State").Int(u"Value", 0);
    return clip.Child(u"Children");
}

DocumentNode& ListOf(DocumentNode& children, const char16_t* type, const char16_t* name, int x, int y, int width,
                     int height, const char16_t* libraryName, int itemId) {
    DocumentNode& view = At(Object(children, type, name), x, y);
    // A list's extent is a three-part viewport with no depth, unlike the Size property of boxes
    // and labels.
    view.Property(u"Viewport").Vector3(u"Value", Px(width), Px(height), fixed());
    view.Child(u"CharacterReference").String(u"LibraryName", libraryName).Int(u"Value", itemId);
    return view;
}

}  // namespace demo
