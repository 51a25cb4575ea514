#pragma once
// The hive file: a hive as UTF-8 text in the registry-export layout.
//
//   ; comment
//   [HKEY_CURRENT_USER\Software\Orvo]
//   "name"="text"          REG_SZ (escapes \\ and \")
//   @="text"               the key's default value
//   "count"=dword:0000002a REG_DWORD
//   "blob"=hex:01,02       REG_BINARY; a line ending in '\' continues on the next line
//   "list"=hex(7):61,00,00,00,00,00   any other type, by its number in hex, as raw bytes
//
// Every key has a section, so empty keys survive; a REG_SZ or REG_DWORD whose bytes do not have the plain
// form (no terminator, a line break, a size other than 4) is written as hex(1) or hex(4), so every value
// reads back byte for byte.

#include "HiveTree.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform::registry {

std::string WriteHiveText(const Key& root);

struct HiveParseResult {
    std::shared_ptr<Key> root;  // null when the text was refused
    std::size_t errorLine = 0;  // 1-based line of the fault
    std::string error;          // what is wrong there
};

// Parses the text of hive's file; every section must belong to that hive.
HiveParseResult ParseHiveText(Hive hive, std::string_view utf8);

}  // namespace platform::registry
