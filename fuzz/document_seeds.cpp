// Writes the fuzzers' seed corpus: a few documents made by the builder, each in binary form into the first
// folder and in XML form into the second.
// Usage: document_seeds <binary folder> <xml folder>

#include "kit/DocumentBuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using tarnwell::fixed;

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// on return. An existing file is replaced, but a missing folder is not created.
void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A seed's position here becomes its file number, so new seeds belong at the end: inserting one
// earlier renames those after it.
const std::vector<std::function<void(testkit::DocumentBuilder&)>> kSeeds = {
    [](testkit::DocumentBuilder& b) { b.Node(u"Movie"); },
    [](testkit::DocumentBuilder& b) {
        // These property names are also hashed by FuzzDevice::SeedNameHashes; a name added only
        // here would not be asked for by that list. The text mixes a non-ASCII letter with
        // characters that XML must escape.
        b.Node(u"Movie")
            .Int(u"Int", -7)
            .Bool(u"Flag", true)
            .String(u"Text", u"t\u00E9xt & <more>")
            .Color(u"Tint", 1, 2, 3, 255)
            .Vector2(u"Pair", fixed::FromInt(1), fixed::FromRaw(-1))
            .Vector3(u"Point", fixed::FromInt(1), fixed::FromInt(2), fixed::FromInt(3))
            .Rect(u"Box", fixed(), fixed(), fixed::FromInt(480), fixed::FromInt(640));
    },
    [](testkit::DocumentBuilder& b) {
        auto& movie = b.Node(u"Movie");
        movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
        movie.Child(u"Chunk").Bytes(u"Value", {0, 1, 2, 3, 4});
        auto& object = movie.Child(u"Scene").Child(u"Children").Child(u"Object").String(u"Type", u"Group");
        object.Property(u"Script").Script(u"Value", u"trace(\"x\")");
        auto& keyframes = object.Property(u"Position").Bool(u"Animated", true).Child(u"Keyframes");
        // Two siblings share one name and differ in frame, 1 and 9, giving the walk a repeated
        // child.
        keyframes.Child(u"Keyframe").Int(u"Frame", 1).Vector3(u"Value", fixed(), fixed(), fixed());
        keyframes.Child(u"Keyframe").Int(u"Frame", 9).Vector3(u"Value", fixed::FromInt(9), fixed(), fixed());
        auto& manager = movie.Child(u"LibraryManager");
        manager.Child(u"Library").Child(u"Character").String(u"Type", u"ComponentClipCharacter")
            .Property(u"LibraryID").Int(u"Value", 3);
        manager.Child(u"LibraryReference").String(u"Path", u"shared.odv");
        // A second top-level node repeats the name of the first.
        b.Node(u"Movie").Int(u"Int", 2);
    },
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <binary folder> <xml folder>\n", argv[0]);
        return 2;
    }
    for (std::size_t i = 0; i < kSeeds.size(); ++i) {
        // A new builder for each seed keeps nodes of one document out of the next; both forms come
        // from it, so seed0.ondrel and seed0.odv describe the same document.
        testkit::DocumentBuilder builder;
        kSeeds[i](builder);
        const std::string name = "seed" + std::to_string(i);
        Write(std::filesystem::path(argv[1]) / (name + ".ondrel"), builder.Binary());
        Write(std::filesystem::path(argv[2]) / (name + ".odv"), builder.Xml());
    }
    return 0;
}
