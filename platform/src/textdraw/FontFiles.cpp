/*
 * Loads font files through FreeType and finds faces in them by family name, weight and slant.
 * Loaded files are cached by host path through weak pointers, so a file stays in memory as long as
 * the added list or a held face refers to it. Adding and removing fonts edits that list and its
 * counts, which the search for an added face then walks. The functions outside textdraw take
 * FontLock() themselves while the helpers expect it held; the mutex is not recursive, so calling
 * the former under the lock would deadlock.
 */
#include "FontFiles.h"

#include "FaceNames.h"

#include "platform/DevicePath.h"
#include "platform/Font.h"
#include "platform/Text.h"

#include <ft2build.h>
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>

namespace platform {
namespace textdraw {

namespace {

// count is the number of adds not yet matched by a removal; the entry leaves the list when it
// reaches zero.
struct AddedFile {
    std::shared_ptr<FontFile> file;
    int count = 0;
};

// Lives as long as the process: fonts may be released by exit-time destructors of other modules.
struct FontState {
    std::mutex lock;
    FT_Library library = nullptr;
    bool libraryTried = false;
    // An entry may be expired: the next load of that path then finds no file and opens it again.
    std::map<std::string, std::weak_ptr<FontFile>> loaded;
    std::vector<AddedFile> added;  // in the order they were added
    // Moves when a file enters or leaves the list, not when just its count changes.
    std::uint64_t generation = 0;
};

FontState& State() {
    static FontState* state = new FontState;
    return *state;
}

FT_Library Library() {
    FontState& state = State();
    if (!state.libraryTried) {
        // Set before the attempt, so a failed start of FreeType is not repeated and later calls
        // get null.
        state.libraryTried = true;
        if (FT_Init_FreeType(&state.library) != 0) state.library = nullptr;
    }
    return state.library;
}

int FaceWeight(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // A weight class of zero counts as missing; the bold flag then decides between the two
    // standard weights.
    if (os2 != nullptr && os2->usWeightClass != 0) return os2->usWeightClass;
    return (face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? FW_BOLD : FW_NORMAL;
}

std::unique_ptr<Face> OpenFace(FT_Library library, const std::string& hostPath, FT_Long index, FT_Long* faceCount) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, hostPath.c_str(), index, &face) != 0) return nullptr;
    // Written before the scalable check, so the caller learns the count even when this face is
    // rejected.
    if (faceCount != nullptr) *faceCount = face->num_faces;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    // From here the Face owns the FreeType face and releases it in its destructor.
    return std::make_unique<Face>(face, FamilyNames(face), FaceWeight(face),
                                  (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0);
}

std::optional<std::string> HostPathOf(std::u16string_view devicePath) {
    FileResult<std::filesystem::path> host = HostPath(devicePath);
    if (!host) return std::nullopt;
    return host->string();
}

// A face that keeps its whole file loaded while it is held.
std::shared_ptr<Face> ShareFace(const std::shared_ptr<FontFile>& file, Face& face) {
    // The aliasing constructor points at the face but shares the file's reference count.
    return std::shared_ptr<Face>(file, &face);
}

int StyleDistance(const Face& face, int weight, bool italic) {
    // Slant outweighs the usual weights: for an upright 400, an upright 900 scores 500 and an
    // italic 400 scores 10000, so the upright face wins.
    return (face.italic != italic ? 10000 : 0) + std::abs(face.weight - weight);
}

}  // namespace

std::mutex& FontLock() { return State().lock; }

Face::~Face() { FT_Done_Face(face); }

bool Face::HasName(std::u16string_view name) const {
    return std::any_of(familyNames.begin(), familyNames.end(), [name](const std::u16string& own) {
        // The sizes are compared first because std::equal reads as many units from name as own
        // has.
        return own.size() == name.size() && std::equal(own.begin(), own.end(), name.begin(),
                                                       [](char16_t a, char16_t b) { return ToLower(a) == ToLower(b); });
    });
}

const std::u16string& Face::Name() const {
    static const std::u16string none;
    return familyNames.empty() ? none : familyNames.front();
}

std::shared_ptr<FontFile> LoadFontFile(std::u16string_view devicePath) {
    const std::optional<std::string> hostPath = HostPathOf(devicePath);
    FT_Library library = Library();
    if (!hostPath || library == nullptr) return nullptr;
    FontState& state = State();
    // Indexing inserts an empty entry for an unknown path, which is why both failure exits below
    // erase it.
    if (std::shared_ptr<FontFile> file = state.loaded[*hostPath].lock()) return file;

    auto file = std::make_shared<FontFile>();
    file->hostPath = *hostPath;
    FT_Long faceCount = 0;
    if (std::unique_ptr<Face> first = OpenFace(library, *hostPath, 0, &faceCount)) {
        file->faces.push_back(std::move(first));
    } else if (faceCount == 0) {
        state.loaded.erase(*hostPath);
        return nullptr;
    }
    for (FT_Long index = 1; index < faceCount; ++index) {
        if (std::unique_ptr<Face> face = OpenFace(library, *hostPath, index, nullptr)) {
            file->faces.push_back(std::move(face));
        }
    }
    // Callers take faces.front() unchecked, so a file without scalable faces must not get out.
    if (file->faces.empty()) {
        state.loaded.erase(*hostPath);
        return nullptr;
    }
    state.loaded[*hostPath] = file;
    return file;
}

std::shared_ptr<Face> BestFaceInFile(const std::shared_ptr<FontFile>& file, std::u16string_view name, int weight,
                                     bool italic) {
    Face* best = file->faces.front().get();
    int bestDistance = std::numeric_limits<int>::max();
    for (const std::unique_ptr<Face>& face : file->faces) {
        if (!face->HasName(name)) continue;
        const int distance = StyleDistance(*face, weight, italic);
        // The strict comparison keeps the earlier of two equally close faces.
        if (distance < bestDistance) {
            best = face.get();
            bestDistance = distance;
        }
    }
    return ShareFace(file, *best);
}

std::shared_ptr<Face> FindAddedFace(std::u16string_view name, int weight, bool italic) {
    std::shared_ptr<Face> best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const AddedFile& added : State().added) {
        for (const std::unique_ptr<Face>& face : added.file->faces) {
            if (!face->HasName(name)) continue;
            const int distance = StyleDistance(*face, weight, italic);
            if (distance < bestDistance) {
                best = ShareFace(added.file, *face);
                bestDistance = distance;
            }
        }
    }
    return best;
}

std::uint64_t AddedFontsGeneration() { return State().generation; }

}  // namespace textdraw

int AddFontResource(std::u16string_view devicePath) {
    // Taken before file is declared, so file is destroyed first and a last reference is dropped
    // while the lock is still held.
    std::lock_guard<std::mutex> lock(textdraw::FontLock());
    std::shared_ptr<textdraw::FontFile> file = textdraw::LoadFontFile(devicePath);
    if (!file) return 0;
    textdraw::FontState& state = textdraw::State();
    // The list keeps the file alive, so loading it again returns the same object and comparing
    // pointers finds it. Adding a file twice gives count 2 but one step of the generation.
    auto added = std::find_if(state.added.begin(), state.added.end(),
                              [&](const textdraw::AddedFile& entry) { return entry.file == file; });
    if (added == state.added.end()) {
        state.added.push_back({file, 1});
        ++state.generation;
    } else {
        ++added->count;
    }
    return static_cast<int>(file->faces.size());
}

bool RemoveFontResource(std::u16string_view devicePath) {
    std::lock_guard<std::mutex> lock(textdraw::FontLock());
    const std::optional<std::string> hostPath = textdraw::HostPathOf(devicePath);
    if (!hostPath) return false;
    textdraw::FontState& state = textdraw::State();
    // Matches by path, so removal does not need to open the font file.
    auto added = std::find_if(state.added.begin(), state.added.end(),
                              [&](const textdraw::AddedFile& entry) { return entry.file->hostPath == *hostPath; });
    if (added == state.added.end()) return false;
    if (--added->count == 0) {
        // This drops the list's reference; a face still held elsewhere keeps the file loaded.
        state.added.erase(added);
        ++state.generation;
    }
    return true;
}

std::optional<std::u16string> GetFontFileFaceName(std::u16string_view devicePath) {
    std::lock_guard<std::mutex> lock(textdraw::FontLock());
    std::shared_ptr<textdraw::FontFile> file = textdraw::LoadFontFile(devicePath);
    if (!file || file->faces.front()->familyNames.empty()) return std::nullopt;
    return file->faces.front()->Name();
}

}  // namespace platform
