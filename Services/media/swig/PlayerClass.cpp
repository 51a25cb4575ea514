// The music player, a singleton that scripts do not own, and its database. The player's events are read-only
// attributes whose handles depend on the player's handle; so does the database's handle, which keeps the
// player's handle alive while a script holds it.

#include "Classes.h"
#include "Functions.h"

#include "Parvel/Application.h"
#include "Parvel/script/Conventions.h"
#include "music/MusicPlayer.h"

namespace Parvel::Services::Melvane::script {
namespace {

using Parvel::script::Dependent;
using Parvel::script::EventAttribute;
using Parvel::script::Function;
using Parvel::script::Method;
using Parvel::script::TypeSlot;

// The programs the player starts are owned by the shell's main window.
MusicPlayer* ThePlayer() {
    // Find can return null, and the player then gets a null window handle instead of this code
    // dereferencing a null pointer. The lookup runs on each call, so the window passed is the one
    // that exists at that moment. Instance returns a reference, so the script binding is handed a
    // real object and has no null case to handle.
    const Application* application = Application::Find();
    return &MusicPlayer::Instance(application != nullptr ? application->GetHWND() : nullptr);
}

// Each wrapper is generated from a member pointer, so a changed signature in MusicPlayer changes
// the script call with no edit here, while an overload of a listed name makes its entry ambiguous
// and stops the build. Database is the one entry with the Dependent policy, because its result is
// part of the player; a new method that returns another part needs the same policy. The null row
// ends the table and must stay last.
const swig_lua_method MusicPlayer_methods[] = {
    {"Launch", Method<&MusicPlayer::Launch>},
    {"Hook", Method<&MusicPlayer::Hook>},
    {"IsHooked", Method<&MusicPlayer::IsHooked>},
    {"ReloadList", Method<&MusicPlayer::ReloadList>},
    {"ReloadListPlay", Method<&MusicPlayer::ReloadListPlay>},
    {"Database", Method<&MusicPlayer::Database, Dependent>},
    {"GetSongTitle", Method<&MusicPlayer::GetSongTitle>},
    {"GetSongArtist", Method<&MusicPlayer::GetSongArtist>},
    {"GetSongAlbum", Method<&MusicPlayer::GetSongAlbum>},
    {"GetSongAlbumArt", Method<&MusicPlayer::GetSongAlbumArt>},
    {"GetSongFilePath", Method<&MusicPlayer::GetSongFilePath>},
    {"GetCurInfo", Method<&MusicPlayer::GetCurInfo>},
    {"Activated", Method<&MusicPlayer::Activated>},
    {"AddPlaylist", Method<&MusicPlayer::AddPlaylist>},
    {"OpenSonviaMusic", Method<&MusicPlayer::OpenSonviaMusic>},
    {"EditPlaylist", Method<&MusicPlayer::EditPlaylist>},
    {"DeletePlaylist", Method<&MusicPlayer::DeletePlaylist>},
    {"RenamePlaylist", Method<&MusicPlayer::RenamePlaylist>},
    {"CopytoPlaylist", Method<&MusicPlayer::CopytoPlaylist>},
    {"AddtoPlaylist", Method<&MusicPlayer::AddtoPlaylist>},
    {"OpenSonviaMusic_by_Artist", Method<&MusicPlayer::OpenSonviaMusic_by_Artist>},
    {"StartPlay", Method<&MusicPlayer::StartPlay>},
    {"PlayPause", Method<&MusicPlayer::PlayPause>},
    {"Stop", Method<&MusicPlayer::Stop>},
    {"Forward", Method<&MusicPlayer::Forward>},
    {"Rewind", Method<&MusicPlayer::Rewind>},
    {"SetTimePos", Method<&MusicPlayer::SetTimePos>},
    {"GetStatus", Method<&MusicPlayer::GetStatus>},
    {"GetShuffle", Method<&MusicPlayer::GetShuffle>},
    {"SetShuffle", Method<&MusicPlayer::SetShuffle>},
    {"GetRepeat", Method<&MusicPlayer::GetRepeat>},
    {"SetRepeat", Method<&MusicPlayer::SetRepeat>},
    {"GetCurTrackIndex", Method<&MusicPlayer::GetCurTrackIndex>},
    {"SetCurTrackIndex", Method<&MusicPlayer::SetCurTrackIndex>},
    {"GetCurTrackDuration", Method<&MusicPlayer::GetCurTrackDuration>},
    {"GetCurTrackPosition", Method<&MusicPlayer::GetCurTrackPosition>},
    {nullptr, nullptr}};

// The text passed to EventAttribute is the name scripts use, and nothing ties it to the member
// beside it, so rename both together. The other rows reuse the wrappers from the method table:
// assigning to Shuffle runs the same code as calling SetShuffle. A null third field makes an
// attribute read-only, as for Status, CurTrackDuration and CurTrackPosition; SetTimePos remains a
// method and is not wired to the position attribute.
const swig_lua_attribute MusicPlayer_attributes[] = {
    EventAttribute<&MusicPlayer::onPositionChange>("onPositionChange"),
    EventAttribute<&MusicPlayer::onDurationChange>("onDurationChange"),
    EventAttribute<&MusicPlayer::onPlayStatusChange>("onPlayStatusChange"),
    EventAttribute<&MusicPlayer::onPlayingIndexChange>("onPlayingIndexChange"),
    EventAttribute<&MusicPlayer::onSettingChange>("onSettingChange"),
    EventAttribute<&MusicPlayer::onListChange>("onListChange"),
    EventAttribute<&MusicPlayer::onMediaSearching>("onMediaSearching"),
    EventAttribute<&MusicPlayer::onMessageStr>("onMessageStr"),
    EventAttribute<&MusicPlayer::onPlaySpecificMediaPath>("onPlaySpecificMediaPath"),
    {"Status", Method<&MusicPlayer::GetStatus>, nullptr},
    {"Shuffle", Method<&MusicPlayer::GetShuffle>, Method<&MusicPlayer::SetShuffle>},
    {"Repeat", Method<&MusicPlayer::GetRepeat>, Method<&MusicPlayer::SetRepeat>},
    {"CurTrackIndex", Method<&MusicPlayer::GetCurTrackIndex>, Method<&MusicPlayer::SetCurTrackIndex>},
    {"CurTrackDuration", Method<&MusicPlayer::GetCurTrackDuration>, nullptr},
    {"CurTrackPosition", Method<&MusicPlayer::GetCurTrackPosition>, nullptr},
    {nullptr, nullptr, nullptr}};

}  // namespace

// Wraps ThePlayer, so a script call looks up the main window and then the singleton. It sits
// outside the unnamed namespace so that code elsewhere can take its address.
int MusicPlayer_Instance(lua_State* L) { return Function<&ThePlayer>(L); }

// The two nulls are the constructor and destructor fields: scripts can neither make a second
// player through the class nor delete the singleton through a handle. The type is given as the
// address of its slot, so the record is read when it is needed and not when this structure is
// initialized.
swig_lua_class MusicPlayer_class = {"MusicPlayer",
                                    &TypeSlot<MusicPlayer>,
                                    nullptr,
                                    nullptr,
                                    MusicPlayer_methods,
                                    MusicPlayer_attributes,
                                    Parvel::script::kNoBases,
                                    Parvel::script::kNoBaseNames,
                                    &MusicPlayer::s_pvSwigType};

}  // namespace Parvel::Services::Melvane::script
