/*
 * Serves the settings from an in-memory table that is filled on the first valid get or set, each
 * text starting as its default and then replaced by a usable registry value. Changes go to the
 * table first and then to the registry, so a registry that cannot be opened still leaves working
 * settings. The registry key is opened and closed around each access.
 */
#include "music/MusicConfig.h"

#include "platform/Registry.h"

namespace Parvel::Services::Melvane {
namespace {

struct SettingEntry {
    const char16_t* valueName;
    const char16_t* defaultText;
};

// Indexed by MusicSetting, so the rows must stay in the enum's order: row 14 is
// CONFIG_WHEEL_SKIP_VALUE, which starts as "10".
constexpr SettingEntry kSettings[CONFIG_STRING_SETTINGS_MAX] = {
    {u"group", u""},
    {u"nowplaying_order", u""},
    {u"nowplaying_group", u""},
    {u"nowplaying_artist", u""},
    {u"nowplaying_album", u""},
    {u"nowplaying_genre", u""},
    {u"nowplaying_composer", u""},
    {u"nowplaying_playlist", u""},
    {u"current_artist", u""},
    {u"current_album", u""},
    {u"current_genre", u""},
    {u"current_composer", u""},
    {u"current_playlist", u""},
    {u"current_playlist_name", u""},
    {u"wheel_skip_value", u"10"},
    {u"current_playindex", u""},
    {u"current_scrollvalue", u""},
    {u"assign_playmedia_path", u""},
};

bool Valid(std::int32_t index) { return index >= 0 && index < CONFIG_STRING_SETTINGS_MAX; }

// The settings key, created when missing; null when it cannot be opened.
platform::HKEY OpenSettingsKey() {
    platform::HKEY key = nullptr;
    return platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, kMusicSettingsKey, &key, nullptr) == 0 ? key
                                                                                                           : nullptr;
}

// Replaces text with the value when it is a text that fits the setting's buffer; leaves it otherwise.
void QueryInto(platform::HKEY key, std::int32_t index, BString& text) {
    char16_t buffer[MusicConfig::kCapacity] = {};
    platform::DWORD type = 0;
    platform::DWORD size = sizeof buffer;
    // size goes in as the buffer's 520 bytes and comes back as the bytes of the value; a longer
    // value fails the query and leaves text alone.
    if (platform::RegQueryValueEx(key, kSettings[index].valueName, &type, reinterpret_cast<platform::BYTE*>(buffer),
                                  &size) != 0 ||
        type != platform::REG_SZ) {
        return;
    }
    std::size_t length = size / sizeof(char16_t);
    // A full buffer without a terminator holds 260 characters, one more than SetSetting accepts,
    // so it is refused as well.
    if (length == MusicConfig::kCapacity && buffer[length - 1] != u'\0') return;
    while (length > 0 && buffer[length - 1] == u'\0') --length;
    // The text ends at the first null even when more follows.
    std::size_t end = 0;
    while (end < length && buffer[end] != u'\0') ++end;
    text = BString(buffer, static_cast<std::int32_t>(end));
}

}  // namespace

MusicConfig& MusicConfig::Instance() {
    static MusicConfig config;
    return config;
}

void MusicConfig::LoadOnce() {
    if (loaded_) return;
    // Set before reading, so a registry that fails is not tried again by later loads and the
    // defaults stand.
    loaded_ = true;
    for (std::int32_t index = 0; index < CONFIG_STRING_SETTINGS_MAX; ++index) {
        texts_[index] = BString(kSettings[index].defaultText);
        if (platform::HKEY key = OpenSettingsKey()) {
            QueryInto(key, index, texts_[index]);
            platform::RegCloseKey(key);
        }
    }
}

BString MusicConfig::GetSetting(std::int32_t index) {
    if (!Valid(index)) return {};
    LoadOnce();
    if (index == CONFIG_ASSIGN_PLAYMEDIA_PATH) {
        if (platform::HKEY key = OpenSettingsKey()) {
            // When the value is missing or unusable, the text held from before is returned.
            QueryInto(key, index, texts_[index]);
            platform::RegCloseKey(key);
        }
    }
    return texts_[index];
}

void MusicConfig::SetSetting(std::int32_t index, const BString& text) {
    if (!Valid(index)) return;
    // Loading must come first: a load after the store would overwrite the new text with the
    // default or the registry's value.
    LoadOnce();
    if (static_cast<std::size_t>(text.length()) >= kCapacity) return;
    texts_[index] = text;
    platform::HKEY key = OpenSettingsKey();
    if (key == nullptr) return;
    // A REG_SZ size counts bytes with the terminator: "10" is written as 3 units, 6 bytes.
    const std::u16string terminated = std::u16string(View(text)) + u'\0';
    platform::RegSetValueEx(key, kSettings[index].valueName, platform::REG_SZ,
                            reinterpret_cast<const platform::BYTE*>(terminated.data()),
                            static_cast<platform::DWORD>(terminated.size() * sizeof(char16_t)));
    // The settings outlive the process: the hive is written at once, as the device keeps its registry.
    platform::RegFlushKey(key);
    platform::RegCloseKey(key);
}

}  // namespace Parvel::Services::Melvane
