#pragma once
// The music database's records as list records: an ItemCreated handler receives its own copy of the song, tree
// node or playlist, since the generator's copy lives only while the event fires. Include it wherever generators
// of these records are made.

#include "Parvel/script/RecordListClasses.h"
#include "library/MusicRecords.h"

namespace tarnwell {

template <>
struct ScriptArgument<Parvel::database::MusicInfo> : Parvel::script::RecordArgument<Parvel::database::MusicInfo> {};
template <>
struct ScriptArgument<Parvel::database::MusicTreeInfo>
    : Parvel::script::RecordArgument<Parvel::database::MusicTreeInfo> {};
template <>
struct ScriptArgument<Parvel::database::PlaylistInfo>
    : Parvel::script::RecordArgument<Parvel::database::PlaylistInfo> {};

}  // namespace tarnwell
