#pragma once
// The music pages' persistent settings: eighteen texts kept under HKEY_LOCAL_MACHINE "Software\Orvo\Parvel\Music",
// each a REG_SZ value, read from the registry once and written through on every change. UI thread only.

#include "Bstrlib/BString.h"

#include <array>
#include <cstdint>

namespace Parvel::Services::Melvane {

using Bstrlib::BString;

enum MusicSetting : std::int32_t {
    CONFIG_GROUP = 0,
    CONFIG_NOWPLAYING_ORDER,
    CONFIG_NOWPLAYING_GROUP,
    CONFIG_NOWPLAYING_ARTIST,
    CONFIG_NOWPLAYING_ALBUM,
    CONFIG_NOWPLAYING_GENRE,
    CONFIG_NOWPLAYING_COMPOSER,
    CONFIG_NOWPLAYING_PLAYLIST,
    CONFIG_CURRENT_ARTIST,
    CONFIG_CURRENT_ALBUM,
    CONFIG_CURRENT_GENRE,
    CONFIG_CURRENT_COMPOSER,
    CONFIG_CURRENT_PLAYLIST,
    CONFIG_CURRENT_PLAYLIST_NAME,
    CONFIG_WHEEL_SKIP_VALUE,
    CONFIG_CURRENT_PLAYINDEX,
    CONFIG_CURRENT_SCROLLVALUE,
    CONFIG_ASSIGN_PLAYMEDIA_PATH,
    CONFIG_STRING_SETTINGS_MAX,
};

// Under HKEY_LOCAL_MACHINE.
inline constexpr const char16_t* kMusicSettingsKey = u"Software\\Orvo\\Parvel\\Music";

class MusicConfig {
public:
    // Characters a setting's buffer holds, its terminator included: a text must be shorter.
    static constexpr std::size_t kCapacity = 260;

    // The process's settings; scripts receive it without owning it.
    static MusicConfig& Instance();

    // A table of its own that loads on first use (the process keeps one, Instance; tests make fresh ones).
    MusicConfig() = default;
    MusicConfig(const MusicConfig&) = delete;
    MusicConfig& operator=(const MusicConfig&) = delete;

    // The setting's text; "assign_playmedia_path" is read afresh from the registry every time. An index outside
    // 0-17 reads "".
    BString GetSetting(std::int32_t index);
    // Stores the text and writes it to the registry; a text of kCapacity characters or more, or an index
    // outside 0-17, changes nothing. A failed write keeps the text for this process only.
    void SetSetting(std::int32_t index, const BString& text);

private:
    void LoadOnce();

    bool loaded_ = false;
    std::array<BString, CONFIG_STRING_SETTINGS_MAX> texts_;
};

}  // namespace Parvel::Services::Melvane
