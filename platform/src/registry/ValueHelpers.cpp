// The broker's one-call reads and writes of DWORD and text values.

#include "ValueBytes.h"

#include "platform/RegistryNotify.h"

#include <vector>

namespace platform {
namespace {

// Runs action on key\subKey, opened (or created) for the call only.
template <class Action>
HRESULT WithKey(HKEY key, const char16_t* subKey, bool create, Action action) {
    HKEY opened = nullptr;
    const LONG error = create ? RegCreateKeyEx(key, subKey, &opened, nullptr) : RegOpenKeyEx(key, subKey, &opened);
    if (error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(error);
    // The action runs only with an open key, and the key is closed whatever the action returns, so
    // actions may return early.
    const HRESULT result = action(opened);
    RegCloseKey(opened);
    return result;
}

// The value's type and bytes.
HRESULT ReadValue(HKEY key, const char16_t* valueName, DWORD& type, std::vector<BYTE>& data) {
    // Most small values fit the first try. For a value of 100 bytes the first query reports
    // ERROR_MORE_DATA with size 100, and the second reads it into a buffer of that size.
    data.resize(64);
    // A loop rather than one retry, because the value may grow between two queries.
    for (;;) {
        DWORD size = static_cast<DWORD>(data.size());
        const LONG error = RegQueryValueEx(key, valueName, &type, data.data(), &size);
        if (error != ERROR_SUCCESS && error != ERROR_MORE_DATA) return HRESULT_FROM_WIN32(error);
        // Grows the buffer after ERROR_MORE_DATA, and cuts it to the bytes actually read after
        // success.
        data.resize(size);
        if (error == ERROR_SUCCESS) return S_OK;
    }
}

}  // namespace

HRESULT RegistryGetDWORD(HKEY key, const char16_t* subKey, const char16_t* valueName, DWORD* value) {
    if (!value) return E_INVALIDARG;
    return WithKey(key, subKey, false, [&](HKEY opened) {
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
        const HRESULT result = ReadValue(opened, valueName, type, data);
        if (result != S_OK) return result;
        // DwordFromBytes reads four bytes unchecked, so the size is tested along with the type.
        if (type != REG_DWORD || data.size() != 4) return E_INVALIDARG;
        *value = registry::DwordFromBytes(data.data());
        return S_OK;
    });
}

HRESULT RegistryGetString(HKEY key, const char16_t* subKey, const char16_t* valueName, char16_t* buffer,
                          UINT capacity) {
    if (!buffer) return E_INVALIDARG;
    return WithKey(key, subKey, false, [&](HKEY opened) {
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
        const HRESULT result = ReadValue(opened, valueName, type, data);
        if (result != S_OK) return result;
        if (type != REG_SZ) return E_INVALIDARG;
        // The stored text need not end in a zero: counting stops at the first zero unit or at the
        // end of the data, and an odd last byte is ignored.
        std::size_t length = 0;
        while (length < data.size() / 2 && registry::UnitAt(data.data(), length) != 0) ++length;
        // One unit is kept for the terminating zero: a capacity of 3 takes "ab" but not "abc", and
        // a capacity of 0 takes nothing. The buffer is untouched on failure.
        if (length >= capacity) return HRESULT_FROM_WIN32(ERROR_MORE_DATA);
        for (std::size_t i = 0; i < length; ++i) buffer[i] = registry::UnitAt(data.data(), i);
        buffer[length] = 0;
        return S_OK;
    });
}

HRESULT RegistrySetDWORD(HKEY key, const char16_t* subKey, const char16_t* valueName, DWORD value) {
    return WithKey(key, subKey, true, [&](HKEY opened) {
        const std::vector<BYTE> data = registry::DwordBytes(value);
        // HRESULT_FROM_WIN32 turns ERROR_SUCCESS into S_OK, so success and failure share this
        // line.
        return HRESULT_FROM_WIN32(RegSetValueEx(opened, valueName, REG_DWORD, data.data(), 4));
    });
}

HRESULT RegistrySetString(HKEY key, const char16_t* subKey, const char16_t* valueName, const char16_t* text) {
    if (!text) return E_INVALIDARG;
    return WithKey(key, subKey, true, [&](HKEY opened) {
        // Empty text still stores two bytes, its terminating zero.
        const std::vector<BYTE> data = registry::TextBytes(text);
        return HRESULT_FROM_WIN32(RegSetValueEx(opened, valueName, REG_SZ, data.data(), static_cast<DWORD>(data.size())));
    });
}

}  // namespace platform
