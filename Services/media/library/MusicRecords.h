#pragma once
// The music database's records: a song, a node of the grouped browse tree, a user playlist.

#include "Bstrlib/BString.h"

#include <cstdint>
#include <list>
#include <memory>

namespace Parvel::database {

using Bstrlib::BString;

struct MusicInfo {
    BString ArtPath, Artist, Title, Album, Genre, Composer, FilePath;
    std::int32_t State = 0;
    bool IsRealized = false;  // for the list generators
};

// Nodes live in shared pointers (the tree, its query results, script handles); a node reached through a plain
// pointer finds its owners again through shared_from_this().
struct MusicTreeInfo : std::enable_shared_from_this<MusicTreeInfo> {
    enum FoldState : std::int32_t { kLeaf = 0, kCollapsed = 1, kExpanded = 2 };
    enum NodeType : std::int32_t { kTopLevel = 0, kUnderTopLevel = 1, kUnderAlbums = 2 };

    // Provided, so that `MusicTreeInfo{}` (how list generators make their copies) value-initialises the node
    // instead of aggregate-initialising its base.
    MusicTreeInfo() {}

    std::int32_t Fold = kLeaf;
    std::int32_t Type = kTopLevel;
    std::int32_t Level = 0;  // indentation, 0 to 3
    BString Title;
    std::weak_ptr<MusicTreeInfo> Parent;  // none for top-level nodes
    std::list<std::shared_ptr<MusicTreeInfo>> m_Children;
};

struct PlaylistInfo {
    BString Name;
    BString PLPath;  // the playlist file
    bool IsWmp = false;  // kind 1
    BString UID;     // "ID<id>"
};

}  // namespace Parvel::database
