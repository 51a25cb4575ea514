#pragma once
// The entries of movie documents, per object type: the names that loaders look up and fixture builders
// write, and the kind of value each one holds. Loaders and builders take names from here, so a name or a
// kind is written down once.
//
// How each kind is stored (both forms read it through the IDeserializerNode getter named):
//   Int, Fixed (the raw 16.16 word), Enumeration and options: GetInt; enumerations are written as integers
//   Bool: GetBool          String, Path: GetString (a Path is resolved against the document's folder)
//   Text: GetText          Color, Vector2, Size, Vector3, RectF, Rect: the getter of that name
//   Script: binary documents hold the chunk as bytes (GetBytes; plain source is UTF-16LE, without a
//           terminator), XML documents hold the source as text (GetString)
// An entry of the form Property is not a value of the node itself but a "Property" child whose text "Name"
// is the entry's name and whose "Value" (or "Animated" with "Keyframes") holds the value; characters keep
// "LibraryID" and "Name" that way too.

#include "ondrel/NameHash.h"

#include <cstdint>

namespace ondrel::schema {

enum class ValueKind : std::uint8_t {
    Int, Fixed, Enumeration, Bool, String, Path, Text, Color, Vector2, Size, Vector3, RectF, Rect, Bytes, Script,
};

enum class EntryForm : std::uint8_t {
    Value,     // a value of the node itself
    Property,  // a "Property" child named after the entry
};

struct Entry {
    const char16_t* name;
    ValueKind kind;
    EntryForm form;
    std::uint32_t hash;
};

struct NodeName {
    const char16_t* name;
    std::uint32_t hash;
};

constexpr Entry MakeValue(const char16_t* name, ValueKind kind) { return {name, kind, EntryForm::Value, NameHash(name)}; }
constexpr Entry MakeProperty(const char16_t* name, ValueKind kind) {
    return {name, kind, EntryForm::Property, NameHash(name)};
}
constexpr NodeName MakeNode(const char16_t* name) { return {name, NameHash(name)}; }

// A property, and the keyframes of an animated one.
namespace property {
inline constexpr NodeName kNode = MakeNode(u"Property");
inline constexpr Entry kName = MakeValue(u"Name", ValueKind::Text);
inline constexpr Entry kAnimated = MakeValue(u"Animated", ValueKind::Bool);
// "Value" holds the kind of the property it belongs to.
inline constexpr NodeName kValue = MakeNode(u"Value");
inline constexpr NodeName kKeyframes = MakeNode(u"Keyframes");
inline constexpr NodeName kKeyframe = MakeNode(u"Keyframe");
inline constexpr Entry kFrame = MakeValue(u"Frame", ValueKind::Int);
}  // namespace property

// Every object of a movie.
namespace asset {
inline constexpr NodeName kChildren = MakeNode(u"Children");
inline constexpr NodeName kObject = MakeNode(u"Object");
inline constexpr Entry kType = MakeValue(u"Type", ValueKind::Text);
inline constexpr Entry kInstanceName = MakeProperty(u"Instance Name", ValueKind::String);
inline constexpr Entry kScript = MakeProperty(u"Script", ValueKind::Script);
inline constexpr Entry kVisible = MakeProperty(u"Visible", ValueKind::Bool);
inline constexpr Entry kInFrame = MakeProperty(u"In Frame", ValueKind::Int);
inline constexpr Entry kDuration = MakeProperty(u"Duration", ValueKind::Int);
}  // namespace asset

namespace behavior {
inline constexpr Entry kScriptFile = MakeProperty(u"Script File", ValueKind::Path);
}

namespace node {
inline constexpr Entry kPosition = MakeProperty(u"Position", ValueKind::Vector3);
inline constexpr Entry kRotation = MakeProperty(u"Rotation", ValueKind::Vector3);
inline constexpr Entry kScale = MakeProperty(u"Scale", ValueKind::Vector3);
inline constexpr Entry kCenter = MakeProperty(u"Center", ValueKind::Vector3);
inline constexpr Entry kOpacity = MakeProperty(u"Opacity", ValueKind::Fixed);
inline constexpr Entry kPositionCentering = MakeProperty(u"Position Centering", ValueKind::Bool);
inline constexpr Entry kFocusable = MakeProperty(u"Focusable", ValueKind::Bool);
inline constexpr Entry kUpFocusName = MakeProperty(u"Up Focus Name", ValueKind::String);
inline constexpr Entry kDownFocusName = MakeProperty(u"Down Focus Name", ValueKind::String);
inline constexpr Entry kLeftFocusName = MakeProperty(u"Left Focus Name", ValueKind::String);
inline constexpr Entry kRightFocusName = MakeProperty(u"Right Focus Name", ValueKind::String);
}  // namespace node

namespace sound {
inline constexpr Entry kSoundFile = MakeProperty(u"Sound File", ValueKind::Path);
inline constexpr Entry kVolume = MakeProperty(u"Volume", ValueKind::Fixed);
inline constexpr Entry kBalance = MakeProperty(u"Balance", ValueKind::Fixed);
}  // namespace sound

namespace component {
inline constexpr NodeName kCharacterReference = MakeNode(u"CharacterReference");
inline constexpr Entry kLibraryName = MakeValue(u"LibraryName", ValueKind::Text);
inline constexpr Entry kCharacterId = MakeValue(u"Value", ValueKind::Int);
inline constexpr Entry kSmartComponent = MakeProperty(u"Smart Component", ValueKind::Bool);
inline constexpr Entry kIndependentNamespace = MakeProperty(u"Independent Namespace", ValueKind::Bool);
}  // namespace component

// A movie's libraries and their characters.
namespace library {
inline constexpr NodeName kLibraryManager = MakeNode(u"LibraryManager");
inline constexpr NodeName kLibrary = MakeNode(u"Library");
inline constexpr NodeName kCharacter = MakeNode(u"Character");
inline constexpr Entry kType = MakeValue(u"Type", ValueKind::Text);
inline constexpr Entry kLibraryId = MakeProperty(u"LibraryID", ValueKind::Int);
inline constexpr Entry kName = MakeProperty(u"Name", ValueKind::String);
// The clip that a component clip character keeps for later instantiation.
inline constexpr NodeName kObject = MakeNode(u"Object");
inline constexpr NodeName kLibraryReference = MakeNode(u"LibraryReference");
inline constexpr Entry kPath = MakeValue(u"Path", ValueKind::Text);
}  // namespace library

namespace movie {
inline constexpr NodeName kNode = MakeNode(u"Movie");
inline constexpr NodeName kScene = MakeNode(u"Scene");
inline constexpr Entry kPlatform = MakeProperty(u"Platform", ValueKind::String);
inline constexpr Entry kDimensions = MakeProperty(u"Dimensions", ValueKind::Size);
inline constexpr NodeName kLocale = MakeNode(u"Locale");
inline constexpr NodeName kDirectory = MakeNode(u"Directory");
inline constexpr Entry kDirectoryValue = MakeValue(u"Value", ValueKind::String);
}  // namespace movie

}  // namespace ondrel::schema
