// The classes through which songs, browse-tree nodes and playlists reach list views: for each record type its
// collection interface, the database's query result, the generator base and the library generator, made from
// the record-list template.

#include "Classes.h"
#include "MusicListRecords.h"

namespace Parvel::Services::Melvane::script {
namespace {

using database::MusicInfo;
using database::MusicTreeInfo;
using database::PlaylistInfo;
using Parvel::script::CollectionClass;
using Parvel::script::ItemGeneratorClass;
using Parvel::script::LibraryGeneratorClass;
using Parvel::script::QueryResultClass;

// Bases are named by text that the SWIG runtime matches against registered type names. The
// compiler does not check it, so a changed space or namespace still builds but the base is not
// found, and its methods are missing in scripts. A null ends each list.
const char* kMusicInfoResultBases[] = {"ICollection< Parvel::database::MusicInfo > *", nullptr};
// A library generator has two bases: the generator base for its own record type and the
// ILibraryGenerator shared by all record types.
const char* kMusicInfoLibraryBases[] = {"ondrel::ItemGeneratorBase< Parvel::database::MusicInfo > *",
                                        "ondrel::ILibraryGenerator *", nullptr};
// The record type in these strings must be the one given to the templates below, or a tree result
// would inherit from the wrong collection.
const char* kMusicTreeInfoResultBases[] = {"ICollection< Parvel::database::MusicTreeInfo > *", nullptr};
const char* kMusicTreeInfoLibraryBases[] = {"ondrel::ItemGeneratorBase< Parvel::database::MusicTreeInfo > *",
                                            "ondrel::ILibraryGenerator *", nullptr};
const char* kPlaylistInfoResultBases[] = {"ICollection< Parvel::database::PlaylistInfo > *", nullptr};
const char* kPlaylistInfoLibraryBases[] = {"ondrel::ItemGeneratorBase< Parvel::database::PlaylistInfo > *",
                                           "ondrel::ILibraryGenerator *", nullptr};

}  // namespace

// Collection and generator base classes take no base list; they are the bases that the result and
// library classes name.
swig_lua_class ICollectionMusicInfo_class = CollectionClass<MusicInfo>("ICollectionMusicInfo");
swig_lua_class IQueryResultMusicInfo_class = QueryResultClass<MusicInfo>("IQueryResultMusicInfo", kMusicInfoResultBases);
swig_lua_class ItemGeneratorBaseMusicInfo_class = ItemGeneratorClass<MusicInfo>("ItemGeneratorBaseMusicInfo");
swig_lua_class LibraryGeneratorMusicInfo_class =
    LibraryGeneratorClass<MusicInfo>("LibraryGeneratorMusicInfo", kMusicInfoLibraryBases);

// The same four classes for tree nodes, with the tree's own base lists.
swig_lua_class ICollectionMusicTreeInfo_class = CollectionClass<MusicTreeInfo>("ICollectionMusicTreeInfo");
swig_lua_class IQueryResultMusicTreeInfo_class =
    QueryResultClass<MusicTreeInfo>("IQueryResultMusicTreeInfo", kMusicTreeInfoResultBases);
swig_lua_class ItemGeneratorBaseMusicTreeInfo_class =
    ItemGeneratorClass<MusicTreeInfo>("ItemGeneratorBaseMusicTreeInfo");
swig_lua_class LibraryGeneratorMusicTreeInfo_class =
    LibraryGeneratorClass<MusicTreeInfo>("LibraryGeneratorMusicTreeInfo", kMusicTreeInfoLibraryBases);

// The same four for playlists. A further record type needs two base lists, four records like these
// and their declarations in Classes.h.
swig_lua_class ICollectionPlaylistInfo_class = CollectionClass<PlaylistInfo>("ICollectionPlaylistInfo");
swig_lua_class IQueryResultPlaylistInfo_class =
    QueryResultClass<PlaylistInfo>("IQueryResultPlaylistInfo", kPlaylistInfoResultBases);
swig_lua_class ItemGeneratorBasePlaylistInfo_class = ItemGeneratorClass<PlaylistInfo>("ItemGeneratorBasePlaylistInfo");
swig_lua_class LibraryGeneratorPlaylistInfo_class =
    LibraryGeneratorClass<PlaylistInfo>("LibraryGeneratorPlaylistInfo", kPlaylistInfoLibraryBases);

}  // namespace Parvel::Services::Melvane::script
