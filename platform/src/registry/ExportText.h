#pragma once
// Reading the registry-export text as people and registry editors write it.
//
//   Windows Registry Editor Version 5.00      or REGEDIT4, or no header at all
//   ; a comment line (also '#')
//   [HKEY_CURRENT_USER\Software\Orvo]         a section: later values belong to this key
//   [-HKEY_CURRENT_USER\Software\Old]         deletes the key and everything below it
//   "name" = "text"   ; a comment             REG_SZ (escapes \\ and \")
//   @="text"                                  the default value (so is "")
//   "count"=dword: 0000002a                   REG_DWORD
//   "blob"=hex:01,02,\                        REG_BINARY; a trailing '\' continues the list on the next
//       03,04                                 line that is not blank or a comment
//   "list"=hex(7):61,00,00,00,00,00           any other type, by its number in hex, as raw bytes
//   "gone"=-                                  deletes the value
//
// The text is UTF-8 (with or without a byte-order mark) or UTF-16LE with its byte-order mark, with CR LF, LF
// or CR line ends. In a REGEDIT4 file the bytes of hex(2) and hex(7) are narrow text, widened to UTF-16.
// A line that is still wrong is skipped on its own (with every line of its value); only bytes that are no
// text stop the reading.

#include "HiveTree.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

// The biggest file read as export text.
constexpr std::size_t kMaxExportTextSize = 64 * 1024 * 1024;

// Receives what the text says, in its order. Each call answers an empty text when it took the line, or why
// it could not (the line is then skipped).
class ExportTextHandler {
public:
    virtual ~ExportTextHandler() = default;
    // A section: the values that follow belong to hive\names (names empty for the hive's root).
    virtual std::string OpenKey(Hive hive, const std::vector<std::u16string_view>& names) = 0;
    // A deleting section; the values that follow belong to no key.
    virtual std::string DeleteKey(Hive hive, const std::vector<std::u16string_view>& names) = 0;
    // A value of the key opened last (empty name: its default value).
    virtual std::string SetValue(Value value) = 0;
    virtual std::string DeleteValue(std::u16string_view name) = 0;
};

struct SkippedLine {
    std::size_t line;  // 1-based; the first line of a value that spans several
    std::string why;
};

struct ExportTextResult {
    bool isText = true;         // false: the bytes are no text, and nothing reached the handler
    std::size_t errorLine = 0;  // where the bytes stop being text
    std::vector<SkippedLine> skipped;
};

ExportTextResult ReadExportText(std::string_view bytes, ExportTextHandler& handler);

}  // namespace platform::registry
