#pragma once
// The module's class records (each defined beside its wrappers) and kClasses in the order of the type table.

#include "tarnwell/swig/Runtime.h"

namespace Parvel::Services::Melvane {
// The helpers' class: scripts see only its functions, so it has no members and no definition.
class MusicHelper;
}  // namespace Parvel::Services::Melvane

namespace Parvel::Services::Melvane::script {

// ConfigClasses.cpp
extern swig_lua_class MusicConfig_class;
extern swig_lua_class MusicHelper_class;
// BrowseStackClasses.cpp
extern swig_lua_class MusicBrowseStack_class;
extern swig_lua_class MusicBrowseStackData_class;
extern swig_lua_class MusicPropertyInfo_class;
// PlayerClass.cpp
extern swig_lua_class MusicPlayer_class;
// DatabaseClasses.cpp
extern swig_lua_class MusicDatabase_class;
extern swig_lua_class MusicWhereConditions_class;
// RecordClasses.cpp
extern swig_lua_class MusicInfo_class;
extern swig_lua_class MusicTreeInfo_class;
extern swig_lua_class PlaylistInfo_class;
// ListClasses.cpp
extern swig_lua_class ICollectionMusicInfo_class;
extern swig_lua_class IQueryResultMusicInfo_class;
extern swig_lua_class ItemGeneratorBaseMusicInfo_class;
extern swig_lua_class LibraryGeneratorMusicInfo_class;
extern swig_lua_class ICollectionMusicTreeInfo_class;
extern swig_lua_class IQueryResultMusicTreeInfo_class;
extern swig_lua_class ItemGeneratorBaseMusicTreeInfo_class;
extern swig_lua_class LibraryGeneratorMusicTreeInfo_class;
extern swig_lua_class ICollectionPlaylistInfo_class;
extern swig_lua_class IQueryResultPlaylistInfo_class;
extern swig_lua_class ItemGeneratorBasePlaylistInfo_class;
extern swig_lua_class LibraryGeneratorPlaylistInfo_class;

extern swig_lua_class* const kClasses[];

}  // namespace Parvel::Services::Melvane::script
