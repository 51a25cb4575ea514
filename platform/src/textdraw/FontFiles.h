#pragma once
// Font files loaded with FreeType, the files added with AddFontResource, and the lock that guards them.
// Every FreeType object (library, faces, sizes, glyph slots) is used only while FontLock() is held, and the
// last reference to a FontFile (or to one of its faces, which keeps the file) is dropped only under it.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::textdraw {

std::mutex& FontLock();

// One face of a loaded font file.
struct Face {
    Face(FT_Face face, std::vector<std::u16string> familyNames, int weight, bool italic)
        : face(face), familyNames(std::move(familyNames)), weight(weight), italic(italic) {}
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    FT_Face face;
    std::vector<std::u16string> familyNames;  // the first is the face name; none for a face without names
    int weight;
    bool italic;

    bool HasName(std::u16string_view name) const;
    const std::u16string& Name() const;  // the face name, or empty text
};

struct FontFile {
    std::string hostPath;
    std::vector<std::unique_ptr<Face>> faces;  // the scalable faces of the file, at least one
};

// ---- Everything below expects FontLock() held ------------------------------------------------------------------

// The file at a device path, loaded once while anyone holds it; null when it is missing or holds no font.
std::shared_ptr<FontFile> LoadFontFile(std::u16string_view devicePath);

// The face of the file named name that is closest to weight and italic; the first face when none has the name.
std::shared_ptr<Face> BestFaceInFile(const std::shared_ptr<FontFile>& file, std::u16string_view name, int weight,
                                     bool italic);

// The added face named name that is closest to weight and italic (the earliest added of equals); null when
// no added face has the name.
std::shared_ptr<Face> FindAddedFace(std::u16string_view name, int weight, bool italic);

// Changes with every change of the added files.
std::uint64_t AddedFontsGeneration();

}  // namespace platform::textdraw
