#pragma once
// The hive file: a hive in the registry-export text (ExportText.h). Our writer's form:
//
//   Windows Registry Editor Version 5.00
//   ; Parvel registry hive
//
//   [HKEY_CURRENT_USER\Software\Orvo]
//   "name"="text"
//   "count"=dword:0000002a
//   "blob"=hex:01,02
//
// UTF-8 without a byte-order mark, LF line ends, every key with a section (so empty keys survive), each value
// on one line. A REG_SZ or REG_DWORD whose bytes do not have the plain form (no terminator, a line break, a
// size other than 4) is written as hex(1) or hex(4), so every value reads back byte for byte.

#include "ExportText.h"
#include "HiveTree.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

// The whole hive of root, with the header.
std::string WriteHiveText(const Key& root);
// key and everything below it, with the header; section is the key's full name ("HKEY_CURRENT_USER\A\B").
std::string WriteKeyText(const Key& key, std::u16string_view section);

struct HiveLoadResult {
    std::shared_ptr<Key> root;  // null when the bytes are no text
    std::size_t errorLine = 0;  // where they stop being text
    std::vector<SkippedLine> skipped;
};

// Builds hive from the bytes of its file; sections of the other hive are skipped.
HiveLoadResult LoadHiveText(Hive hive, std::string_view bytes);

}  // namespace platform::registry
