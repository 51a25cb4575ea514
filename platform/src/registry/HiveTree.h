#pragma once
// The in-memory form of a hive: a tree of keys, each with its values, ordered by folded name.

#include "platform/Registry.h"

// With everything inlined, GCC takes the in-place copy of a moved small vector for a read past its buffer
// (the size is only known to be bounded, not to fit); the copy happens only when it fits.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
#include <boost/container/small_vector.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

enum class Hive { CurrentUser, LocalMachine };
constexpr std::size_t kHiveCount = 2;
// Keys nest at most this deep below a root (keeps every walk of the tree shallow).
constexpr std::size_t kMaxKeyDepth = 512;

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE": the root's name in hive files.
std::u16string_view HiveName(Hive hive);

// The bytes of a value. Most values (numbers, short texts and blobs) fit in place, which spares a hive of
// thousands of values as many allocations when it loads.
using ValueData = boost::container::small_vector<BYTE, 16>;

struct Value {
    std::u16string name;  // as first written
    DWORD type = REG_NONE;
    ValueData data;
};

struct Key {
    Key(Hive owner, std::size_t level, std::u16string keyName, std::u16string foldedPath)
        : hive(owner), depth(level), name(std::move(keyName)), path(std::move(foldedPath)) {}

    const Hive hive;
    const std::size_t depth;    // 0 for the hive's root
    const std::u16string name;  // as created; empty for the hive's root
    const std::u16string path;  // folded names from the hive's root joined by '\'; empty for the root
    bool deleted = false;       // set when the key left its hive; handles to it then fail
    std::map<std::u16string, std::shared_ptr<Key>> subKeys;  // by folded name
    std::map<std::u16string, Value> values;                   // by folded name
};

// The sub-key of parent with that name, added (empty, with the name's case) when missing; *created tells which.
const std::shared_ptr<Key>& FindOrAddSubKey(Key& parent, std::u16string_view name, bool* created);

// Marks key and everything below it deleted.
void MarkDeleted(Key& key);

}  // namespace platform::registry
