#pragma once
// The registry: two hives (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE) of keys and typed values, kept in memory and
// persisted as one UTF-8 text file per hive. Change notifications are in RegistryNotify.h.
//
// Names: key and value names are compared without case and keep the case they were created with. A sub-key
// path is a list of key names joined by '\'; one leading '\' is accepted; a null or empty path means the key
// itself. A null or empty value name means the key's default value. Names may not hold a line break (the hive
// file is line-based); a key name may hold at most 255 units, a value name 16383, a value 1 MiB.
// Enumeration order: sub-keys and values are enumerated sorted by their lower-cased names (UTF-16 unit
// order), which is also the order of the hive file.
// Handles: every call checks its handle; a closed or unknown handle gives ERROR_INVALID_HANDLE, a handle of a
// key deleted since (or dropped by a reload of the hives) ERROR_KEY_DELETED. The platform's reserved, class,
// security and access-mask arguments are left out: this store has neither classes nor security, and the
// device ignored access masks as well.
// All functions are thread-safe.

#include "platform/Errors.h"
#include "platform/Types.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using BYTE = std::uint8_t;

extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

// Value types; any other type number is kept as raw bytes as well.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// Dispositions of RegCreateKeyEx.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// ---- Keys ---------------------------------------------------------------------------------------------------
// Opens an existing key below key; ERROR_FILE_NOT_FOUND when a key of the path is missing,
// ERROR_BADKEY when the path has an empty component.
LONG RegOpenKeyEx(HKEY key, const char16_t* subKey, HKEY* result);
// Opens the key, creating it and every missing key on the way; disposition (optional) tells which happened.
LONG RegCreateKeyEx(HKEY key, const char16_t* subKey, HKEY* result, DWORD* disposition);
// Closes a handle; closing a predefined root does nothing.
LONG RegCloseKey(HKEY key);
// Deletes the key named by a non-empty sub-key path together with everything below it.
LONG RegDeleteKey(HKEY key, const char16_t* subKey);
// Writes the hive that holds key to its file (see SetRegistryFolder).
LONG RegFlushKey(HKEY key);

// ---- Values -------------------------------------------------------------------------------------------------
// Reads a value. type, data and size are each optional, but data needs size. size holds the buffer's
// capacity in bytes and receives the value's size; a short buffer gives ERROR_MORE_DATA, the needed size
// in *size, and leaves the buffer alone.
LONG RegQueryValueEx(HKEY key, const char16_t* valueName, DWORD* type, BYTE* data, DWORD* size);
// Creates or replaces a value with size bytes of data (stored as given, whatever the type).
LONG RegSetValueEx(HKEY key, const char16_t* valueName, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValue(HKEY key, const char16_t* valueName);

// ---- Enumeration --------------------------------------------------------------------------------------------
// Name of the sub-key at index. *nameLength holds the capacity in units (terminator included) and receives
// the name's length (terminator excluded); a short buffer gives ERROR_MORE_DATA and changes nothing; an index
// past the end gives ERROR_NO_MORE_ITEMS.
LONG RegEnumKeyEx(HKEY key, DWORD index, char16_t* name, DWORD* nameLength);
// Name (as RegEnumKeyEx) and type and data (as RegQueryValueEx, each optional) of the value at index.
LONG RegEnumValue(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD* type, BYTE* data,
                  DWORD* size);
// Counts and the longest sub-key name, value name (units) and value (bytes); every output is optional.
LONG RegQueryInfoKey(HKEY key, DWORD* subKeys, DWORD* maxSubKeyLength, DWORD* values, DWORD* maxValueNameLength,
                     DWORD* maxValueSize);

// ---- Hive files ---------------------------------------------------------------------------------------------
// The files hold the usual registry-export text, as registry editors write it: either header or none, UTF-8
// (with or without a byte-order mark) or UTF-16LE with its mark, comments, continued hex lists, and deleting
// lines ("[-KEY]", "name"=-), which take effect while the file loads.
//
// Makes folder the home of the hive files "HKEY_CURRENT_USER.reg" and "HKEY_LOCAL_MACHINE.reg" and loads both,
// replacing everything the hives held (open handles then answer ERROR_KEY_DELETED); watchers are notified of
// every value that the reload changes. A missing file gives an empty hive. A line that cannot be read is
// skipped with a debug line naming the file, the line and why, and before the first rewrite of that hive its
// file is kept as "<file>.orig" (never replaced once there). A file that is no text at all (or larger than
// 64 MiB) is refused: a debug line says why, the hive stays empty, and that file is never written over until
// the next successful load. An empty folder keeps the hives in memory only. Returns false when a file was
// refused. While its folder is set, the process holds both hives (advisory locks in "<file>.lock"), so that other
// programs can tell that it may save them (RegistryHeldElsewhere).
bool SetRegistryFolder(const std::filesystem::path& folder);
// Whether another process holds a hive of the current folder (a running shell, or another tool).
bool RegistryHeldElsewhere();
// The folder given last; empty when the hives live in memory only.
std::filesystem::path GetRegistryFolder();
// The file of a predefined root in the current folder; empty without a folder.
std::filesystem::path GetRegistryHiveFile(HKEY root);
// Writes both hives to their files, each atomically (written to a temporary file of its own beside it, synced,
// then renamed over it) under the hive's save lock, so that saves of several processes follow one another.
// A save never writes over what another process saved: when the file is no longer what this process read or
// wrote last, the hive is not written (ERROR_FILE_INVALID, with a debug line) until the folder is set again.
// ERROR_SUCCESS without a folder; ERROR_SHARING_VIOLATION when another process's save holds the lock past 5 s;
// ERROR_ACCESS_DENIED when a file was refused at load or cannot be written. RegFlushKey saves the same way.
LONG SaveRegistry();
// Lets the hive files go, as a process that is done with them does before another may take them: each hive that
// differs from what its file held when read or written last is saved as SaveRegistry saves it, then the holds
// are released and the folder forgotten. The hives stay in memory as they are, and later changes are kept there
// only. The first save's error, or ERROR_SUCCESS (also without a folder).
LONG ReleaseRegistryFolder();

// ---- Simulation and tests -----------------------------------------------------------------------------------
// Changes made "as another program would": the key is created when missing and watchers are notified
// exactly as for the calls above, since these go through the same path.
LONG SimulateRegistryWrite(HKEY root, std::u16string_view subKey, std::u16string_view valueName, DWORD type,
                           const std::vector<BYTE>& data);
LONG SimulateRegistryWrite(HKEY root, std::u16string_view subKey, std::u16string_view valueName, DWORD value);
// Writes a REG_SZ value with its terminating zero.
LONG SimulateRegistryWrite(HKEY root, std::u16string_view subKey, std::u16string_view valueName,
                           std::u16string_view text);
LONG SimulateRegistryDeleteValue(HKEY root, std::u16string_view subKey, std::u16string_view valueName);
LONG SimulateRegistryDeleteKey(HKEY root, std::u16string_view subKey);

// Applies an export text of either root "as another program would": sections create keys, "[-KEY]" deletes
// one, values are written and deleted, and watchers are notified. A line that cannot be applied is skipped and
// described as "line N: why" in skipped (optional). False when the bytes are no text: nothing is applied.
bool ImportRegistryText(std::string_view bytes, std::vector<std::string>* skipped);
// The export text (as the hive files hold it) of root\subKey and everything below it; root must be
// HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE. ERROR_FILE_NOT_FOUND when the key is missing.
LONG ExportRegistryKey(HKEY root, std::u16string_view subKey, std::string& text);

// Closes every change notification (waiting for a callback in flight), empties both hives and forgets the
// folder (nothing is written). For tests.
void ResetRegistry();

}  // namespace platform
