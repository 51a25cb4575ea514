// The song database (a created one is the script's own instance; the player's is dependent on the player's
// handle) and its query conditions. A wrong number of conditions ends the call with the script error
// "parameter error.".

#include "Classes.h"
#include "Conventions.h"

#include "library/MusicDatabase.h"
#include "library/MusicWhereConditions.h"

namespace Parvel::Services::Melvane::script {
namespace {

using database::MusicDatabase;
using database::MusicWhereConditions;
using Parvel::script::Constructor;
using Parvel::script::Destructor;
using Parvel::script::Method;
using Parvel::script::TypeSlot;

const swig_lua_method MusicDatabase_methods[] = {
    {"Select", Method<&MusicDatabase::Select>},
    {"SelectGroup", Method<&MusicDatabase::SelectGroup>},
    {"SelectPlayingList", Method<&MusicDatabase::SelectPlayingList>},
    {"SetPlayingList", Method<&MusicDatabase::SetPlayingList>},
    {"ShuffleNowPlayingList", Method<&MusicDatabase::ShuffleNowPlayingList>},
    {"GetIndexForShuffle", Method<&MusicDatabase::GetIndexForShuffle>},
    {"GetAlbumArtIndex", Method<&MusicDatabase::GetAlbumArtIndex>},
    {"CheckGroupMusics", Method<&MusicDatabase::CheckGroupMusics>},
    {"GetListCount", Method<&MusicDatabase::GetListCount>},
    {"GetNowPlayingCount", Method<&MusicDatabase::GetNowPlayingCount>},
    {nullptr, nullptr}};
const swig_lua_attribute MusicDatabase_attributes[] = {
    {"Count", Method<&MusicDatabase::GetListCount>, nullptr},
    {"NowPlayingCount", Method<&MusicDatabase::GetNowPlayingCount>, nullptr},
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
