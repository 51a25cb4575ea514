/*
 * Builds font files for tests by copying the tables of a base font and replacing its naming table.
 * ReadFont splits the base into tables, NamingTable and Directory produce the new parts, and
 * WriteCollection computes every offset before it joins them. Fonts in a collection share one copy
 * of the base tables and differ only in their naming table.
 */
#include "kit/FontFileBuilder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testkit {

namespace {

struct Table {
    std::string tag;
    std::string data;
};

struct Font {
    std::uint32_t version;
    std::vector<Table> tables;  // without the naming table
};

// Reads a big-endian word. The casts through unsigned char keep bytes from 0x80 up from being
// sign-extended into the higher bits.
std::uint32_t Read32(const std::string& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) throw std::runtime_error("font file cut short");
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

std::uint16_t Read16(const std::string& bytes, std::size_t at) {
    if (at + 2 > bytes.size()) throw std::runtime_error("font file cut short");
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 1]));
}

void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

// Fills with zeros up to a multiple of four, so 5 bytes become 8 and 8 stay 8.
void Pad(std::string& out) {
    while (out.size() % 4 != 0) out.push_back('\0');
}

// A file that cannot be opened reads as empty, so the first Read32 throws.
Font ReadFont(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Font font{Read32(bytes, 0), {}};
    const std::uint16_t count = Read16(bytes, 4);
    for (std::uint16_t i = 0; i < count; ++i) {
        // Records of 16 bytes follow the 12-byte header, so record 2 starts at 44. The checksum at
        // record + 4 is skipped.
        const std::size_t record = 12 + 16u * i;
        std::string tag = bytes.substr(record, 4);
        const std::uint32_t offset = Read32(bytes, record + 8);
        const std::uint32_t length = Read32(bytes, record + 12);
        // The length is widened before the addition, so with a 64-bit size_t a large offset plus
        // length cannot wrap round and pass the check.
        if (offset + static_cast<std::size_t>(length) > bytes.size()) throw std::runtime_error("table outside file");
        if (tag != "name") font.tables.push_back({std::move(tag), bytes.substr(offset, length)});
    }
    return font;
}

std::string NamingTable(const std::vector<NameRecord>& names) {
    std::string table;
    Put16(table, 0);
    Put16(table, static_cast<std::uint32_t>(names.size()));
    // Where the strings begin: after 6 header bytes and 12 per record, so 30 for two names.
    Put16(table, static_cast<std::uint32_t>(6 + 12 * names.size()));
    std::string strings;
    for (const NameRecord& name : names) {
        Put16(table, name.platform);
        Put16(table, name.encoding);
        Put16(table, name.language);
        Put16(table, name.nameId);
        Put16(table, static_cast<std::uint32_t>(name.bytes.size()));
        // The offset counts from the start of the strings, and so is taken before this name is
        // appended.
        Put16(table, static_cast<std::uint32_t>(strings.size()));
        strings += name.bytes;
    }
    return table + strings;
}

// An offset table and its records for tables placed at the given offsets, sorted by tag as fonts keep them.
std::string Directory(std::uint32_t version, std::vector<std::pair<const Table*, std::uint32_t>> placed) {
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first->tag < b.first->tag; });
    const auto count = static_cast<std::uint32_t>(placed.size());
    // Finds the largest power of two not above count, for the header's binary search fields. Ten
    // tables give power 8 and selector 3, hence 128, 3 and 160 - 128 = 32.
    std::uint32_t power = 1;
    std::uint32_t selector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    std::string out;
    Put32(out, version);
    Put16(out, count);
    Put16(out, power * 16);
    Put16(out, selector);
    Put16(out, count * 16 - power * 16);
    for (const auto& [table, offset] : placed) {
        out += table->tag;
        Put32(out, 0);  // checksums are not checked by readers
        Put32(out, offset);
        Put32(out, static_cast<std::uint32_t>(table->data.size()));
    }
    return out;
}

// Must match the length Directory writes, because table offsets are computed from it before any
// directory exists.
std::size_t DirectorySize(std::size_t tables) { return 12 + 16 * tables; }

void WriteFile(const std::filesystem::path& target, const std::string& bytes) {
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << bytes;
}

}  // namespace

// Stores the name as big-endian UTF-16, so "A" becomes 00 41. The final 1 is the name id for the
// font family.
NameRecord MicrosoftFamily(const std::u16string& name, std::uint16_t language) {
    std::string bytes;
    for (const char16_t unit : name) Put16(bytes, unit);
    return {3, 1, language, 1, bytes};
}

NameRecord MacFamily(const std::string& name) { return {1, 0, 0, 1, name}; }

void WriteFontWithNames(const std::filesystem::path& base, const std::filesystem::path& target,
                        const std::vector<NameRecord>& names) {
    // A list of one font makes WriteCollection leave out the collection header.
    WriteCollection(base, target, {names});
}

void WriteCollection(const std::filesystem::path& base, const std::filesystem::path& target,
                     const std::vector<std::vector<NameRecord>>& fonts) {
    const Font font = ReadFont(base);
    const bool collection = fonts.size() > 1;
    const std::size_t header = collection ? 12 + 4 * fonts.size() : 0;
    const std::size_t tablesPerFont = font.tables.size() + 1;

    // Shared tables first, then each font's naming table, all after the headers and directories.
    std::string data;
    // Offsets count from the start of the file, in a collection too. Two fonts of ten tables give
    // 20 + 2 * 172 = 364. Headers and directories are multiples of four long, so padding data
    // alone keeps each table aligned in the file.
    std::size_t dataStart = header + fonts.size() * DirectorySize(tablesPerFont);
    std::vector<std::uint32_t> sharedOffsets;
    for (const Table& table : font.tables) {
        sharedOffsets.push_back(static_cast<std::uint32_t>(dataStart + data.size()));
        data += table.data;
        Pad(data);
    }
    std::vector<Table> namingTables;
    std::vector<std::uint32_t> namingOffsets;
    // Filled completely before the loop below takes pointers to its elements, since growth could
    // move them.
    for (const std::vector<NameRecord>& names : fonts) namingTables.push_back({"name", NamingTable(names)});
    for (const Table& naming : namingTables) {
        namingOffsets.push_back(static_cast<std::uint32_t>(dataStart + data.size()));
        data += naming.data;
        Pad(data);
    }

    std::string out;
    if (collection) {
        out += "ttcf";
        Put32(out, 0x00010000);
        Put32(out, static_cast<std::uint32_t>(fonts.size()));
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            // Each entry points to one font's directory; these stand back to back after the
            // header.
            Put32(out, static_cast<std::uint32_t>(header + i * DirectorySize(tablesPerFont)));
        }
    }
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        std::vector<std::pair<const Table*, std::uint32_t>> placed;
        // Each font's directory lists the same shared offsets, so the base tables are stored once.
        for (std::size_t t = 0; t < font.tables.size(); ++t) placed.emplace_back(&font.tables[t], sharedOffsets[t]);
        placed.emplace_back(&namingTables[i], namingOffsets[i]);
        out += Directory(font.version, placed);
    }
    WriteFile(target, out + data);
}

}  // namespace testkit
