#pragma once
// The audio program's registry mailbox: the information key, the command ids, and the senders every client
// of the program uses. One process-wide 16-bit sequence counter numbers the commands of every sender, so two
// senders never write the same command word twice in a row and every command is a change the program sees.

#include <cstdint>
#include <string_view>

namespace Parvel::Services::Media {

// Under HKEY_LOCAL_MACHINE; the audio program owns it.
inline constexpr const char16_t* kInformationKey = u"\\Software\\Orvo\\Melvane_Eng\\information";

enum MelcCommand : std::uint16_t {
    kCommandPlay = 1,
    kCommandStartFromReady = 2,
    kCommandPause = 3,
    kCommandStop = 4,
    kCommandNext = 5,
    kCommandPrevious = 7,
    kCommandSettingFlag = 9,
    kCommandShuffle = 10,
    kCommandRepeat = 11,
    kCommandVolume = 13,
    kCommandSeek = 17,
    kCommandSelectTrack = 18,
    kCommandReloadList = 19,
    kCommandEditPlaylist = 20,
    kCommandAddPlaylist = 21,
    kCommandRenamePlaylist = 22,
    kCommandDeletePlaylist = 23,
    kCommandAddToPlaylist = 24,
    kCommandCopyToPlaylist = 25,
    kCommandActivated = 27,
    kCommandReloadListPlay = 28,
};

// The counter's value before this command; the counter then moves on by one (wrapping at 65536). Thread-safe.
std::uint16_t NextCommandSequence();

// The "command" word: the id in the low 16 bits, the sequence number in the high 16.
constexpr std::uint32_t CommandWord(std::uint16_t id, std::uint16_t sequence) {
    return static_cast<std::uint32_t>(id) | (static_cast<std::uint32_t>(sequence) << 16);
}

// Each writes the argument ("command_value" or "command_value_string", terminator included) before the
// command word, so a program woken by "command" always reads this command's argument. When the information
// key cannot be opened nothing is written, yet the sequence still advances. Always true.
bool SendCommand(std::uint16_t id);
bool SendCommandValue(std::uint16_t id, std::uint32_t value);
bool SendCommandString(std::uint16_t id, std::u16string_view text);

}  // namespace Parvel::Services::Media
