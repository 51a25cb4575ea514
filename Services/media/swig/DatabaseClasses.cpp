// The song database (a created one is the script's own instance; the player's is dependent on the player's
// handle) and its query conditions. A wrong number of conditions ends the call with the script error
// "parameter error.". Every list it hands out is a new snapshot result whose handle holds one reference.

#include "Classes.h"

#include "Parvel/script/Conventions.h"
#include "library/MusicDatabase.h"
#include "library/MusicWhereConditions.h"

#include <cstdint>
#include <memory>

namespace Parvel::Services::Melvane::script {
namespace {

using database::MusicDatabase;
using database::MusicTreeInfo;
using database::MusicWhereConditions;
using Parvel::script::Constructor;
using Parvel::script::Destructor;
using Parvel::script::Function;
using Parvel::script::Method;
using Parvel::script::TypeSlot;

// A node that a tree or a result shares is expanded in place, so the tree and every result sharing it see the
// change. A node the script made itself has no such owners: it is expanded as it is, and its children, which
// only it holds, have no parent.
bool SelectTreeGroup(MusicDatabase& database, std::int32_t view, std::uint32_t mask,
                     const MusicWhereConditions* conditions, MusicTreeInfo* node) {
    std::shared_ptr<MusicTreeInfo> shared;
    if (node != nullptr) {
        shared = node->weak_from_this().lock();
        if (shared == nullptr) shared = std::shared_ptr<MusicTreeInfo>(std::shared_ptr<void>(), node);
    }
    return database.SelectTreeGroup(view, mask, conditions, shared);
}

const swig_lua_method MusicDatabase_methods[] = {
    {"Select", Method<&MusicDatabase::Select>},
    {"SelectGroup", Method<&MusicDatabase::SelectGroup>},
    {"SelectTreeGroup", Function<&SelectTreeGroup>},
    {"GetList", Method<&MusicDatabase::GetList>},
    {"SelectPlayingList", Method<&MusicDatabase::SelectPlayingList>},
    {"SetPlayingList", Method<&MusicDatabase::SetPlayingList>},
    {"ShuffleNowPlayingList", Method<&MusicDatabase::ShuffleNowPlayingList>},
    {"GetIndexForShuffle", Method<&MusicDatabase::GetIndexForShuffle>},
    {"GetAlbumArtIndex", Method<&MusicDatabase::GetAlbumArtIndex>},
    {"CheckGroupMusics", Method<&MusicDatabase::CheckGroupMusics>},
    {"GetPlaylistInfo", Method<&MusicDatabase::GetPlaylistInfo>},
    {"GetListCount", Method<&MusicDatabase::GetListCount>},
    {"GetNowPlayingCount", Method<&MusicDatabase::GetNowPlayingCount>},
    {"GetCurMusicList", Method<&MusicDatabase::GetCurMusicList>},
    {"GetCurGroupList", Method<&MusicDatabase::GetCurGroupList>},
    {"GetCurTreeGroupList", Method<&MusicDatabase::GetCurTreeGroupList>},
    {"GetCurAlbumArtList", Method<&MusicDatabase::GetCurAlbumArtList>},
    {"GetAllPlaylists", Method<&MusicDatabase::GetAllPlaylists>},
    {nullptr, nullptr}};
const swig_lua_attribute MusicDatabase_attributes[] = {
    {"Count", Method<&MusicDatabase::GetListCount>, nullptr},
    {"NowPlayingCount", Method<&MusicDatabase::GetNowPlayingCount>, nullptr},
    {"CurMusicList", Method<&MusicDatabase::GetCurMusicList>, nullptr},
    {"CurGroupList", Method<&MusicDatabase::GetCurGroupList>, nullptr},
    {"CurTreeGroupList", Method<&MusicDatabase::GetCurTreeGroupList>, nullptr},
    {"CurAlbumArtList", Method<&MusicDatabase::GetCurAlbumArtList>, nullptr},
    {"AllPlaylists", Method<&MusicDatabase::GetAllPlaylists>, nullptr},
    {nullptr, nullptr, nullptr}};

const swig_lua_method MusicWhereConditions_methods[] = {
    {"AddCondition", Method<&MusicWhereConditions::AddCondition>},
    {"AddIntCondition", Method<&MusicWhereConditions::AddIntCondition>},
    {nullptr, nullptr}};

}  // namespace

swig_lua_class MusicDatabase_class = {"MusicDatabase",
                                      &TypeSlot<MusicDatabase>,
                                      Constructor<MusicDatabase>,
                                      Destructor<MusicDatabase>,
                                      MusicDatabase_methods,
                                      MusicDatabase_attributes,
                                      Parvel::script::kNoBases,
                                      Parvel::script::kNoBaseNames,
                                      nullptr};
swig_lua_class MusicWhereConditions_class = {"MusicWhereConditions",
                                             &TypeSlot<MusicWhereConditions>,
                                             Constructor<MusicWhereConditions>,
                                             Destructor<MusicWhereConditions>,
                                             MusicWhereConditions_methods,
                                             Parvel::script::kNoAttributes,
                                             Parvel::script::kNoBases,
                                             Parvel::script::kNoBaseNames,
                                             nullptr};

}  // namespace Parvel::Services::Melvane::script
