#pragma once
// Font files for tests, made from an installed TrueType font: its tables with a naming table of our own,
// alone or as a collection of several fonts.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testkit {

struct NameRecord {
    std::uint16_t platform;
    std::uint16_t encoding;
    std::uint16_t language;
    std::uint16_t nameId;
    std::string bytes;  // as stored in the file
};

// A Microsoft-platform family name (UTF-16BE) in a language.
NameRecord MicrosoftFamily(const std::u16string& name, std::uint16_t language = 0x409);
// A Macintosh-platform (Roman) family name.
NameRecord MacFamily(const std::string& name);

// Writes the tables of base, its naming table replaced by one holding names, to target.
void WriteFontWithNames(const std::filesystem::path& base, const std::filesystem::path& target,
                        const std::vector<NameRecord>& names);

// Writes a collection ("ttcf") of fonts that share base's tables, each with its own naming table.
void WriteCollection(const std::filesystem::path& base, const std::filesystem::path& target,
                     const std::vector<std::vector<NameRecord>>& fonts);

}  // namespace testkit
