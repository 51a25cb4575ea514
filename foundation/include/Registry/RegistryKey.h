#pragma once
// One registry key (a root and a sub-key path), opened for reading on first use and shared by every value
// that lives under it, with typed reads and writes of its values. Every failure is a false result; nothing
// throws. A key object takes no lock: one object is used by one thread at a time.

#include "Bstrlib/BString.h"
#include "Registry/BinaryRegistryData.h"
#include "platform/Registry.h"

#include <vector>

class RegistryKey {
public:
    // Longest string value that GetStringValue reads, in 16-bit units (a buffer of 4096 with its terminator).
    static constexpr platform::UINT kStringCapacity = 4096;

    // Opens nothing yet.
    RegistryKey(platform::HKEY root, Bstrlib::BString path);
    // Closes the handle when one is held.
    virtual ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Whether the key handle is usable: an open handle stays open; after a failed attempt it answers false at
    // once unless `force` asks for a new attempt.
    bool Open(bool force);

    platform::HKEY GetRoot() const { return root_; }
    const Bstrlib::BString& GetPath() const { return path_; }

    // Reads; each answers whether the value was read and leaves the output alone otherwise. A key that could
    // not be opened is not looked for again by reads: they keep failing until a forced Open (the watched
    // values' change handling) or a write opens it, so a missing key costs one lookup, not one per read.
    // A string value of up to kStringCapacity - 1 units; longer ones fail.
    bool GetStringValue(const Bstrlib::BString& name, Bstrlib::BString& text);
    bool GetDWORDValue(const Bstrlib::BString& name, platform::DWORD& value);
    // Only a REG_BINARY value of at least one byte is read.
    bool GetBinaryValue(const Bstrlib::BString& name, BinaryRegistryData& data);
    bool HasValue(const Bstrlib::BString& name);
    // The names of the key's sub-keys in the registry's order (nothing when the key cannot be opened).
    std::vector<Bstrlib::BString> GetSubKeyNames();

    // Writes create the key when it cannot be opened, then flush it; true when the write and the flush
    // succeeded. A string is written up to its first zero unit.
    bool SetStringValue(const Bstrlib::BString& name, const Bstrlib::BString& text);
    bool SetDWORDValue(const Bstrlib::BString& name, platform::DWORD value);
    // Only replaces an existing REG_BINARY value of at least one byte; never creates a binary value.
    bool SetBinaryValue(const Bstrlib::BString& name, const BinaryRegistryData& data);

private:
    // Open for a read: a failed key stays failed.
    bool OpenForRead() { return Open(false); }
    // Open, or create the key when it cannot be opened.
    bool OpenOrCreate();
    // Whether the value exists as REG_BINARY with at least one byte; its size goes to `size`.
    bool QueryNonEmptyBinary(const Bstrlib::BString& name, platform::DWORD& size) const;

    bool openedOnce_ = false;
    const platform::HKEY root_;
    platform::HKEY handle_ = nullptr;
    const Bstrlib::BString path_;
};
