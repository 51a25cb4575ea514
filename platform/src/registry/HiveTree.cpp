/*
 * Builds and retires the nodes of a hive's key tree, where each key is filed under its folded name
 * and keeps the case it was created with.
 */
#include "HiveTree.h"

#include "KeyNames.h"

namespace platform::registry {

std::u16string_view HiveName(Hive hive) {
    return hive == Hive::CurrentUser ? u"HKEY_CURRENT_USER" : u"HKEY_LOCAL_MACHINE";
}

const std::shared_ptr<Key>& FindOrAddSubKey(Key& parent, std::u16string_view name, bool* created) {
    std::u16string folded = FoldCase(name);
    // Hive files list keys in order, so a new key mostly goes last: that needs no search.
    const bool last = parent.subKeys.empty() || parent.subKeys.rbegin()->first < folded;
    auto found = last ? parent.subKeys.end() : parent.subKeys.lower_bound(folded);
    *created = found == parent.subKeys.end() || found->first != folded;
    if (*created) {
        // A key directly below the root gets no leading separator: Software becomes software, and
        // Foo below it software\foo. This must come before folded is moved into the map.
        std::u16string path = parent.path.empty() ? folded : parent.path + u'\\' + folded;
        auto key = std::make_shared<Key>(parent.hive, parent.depth + 1, std::u16string(name), std::move(path));
        found = parent.subKeys.emplace_hint(found, std::move(folded), std::move(key));
    }
    return found->second;
}

void MarkDeleted(Key& key) {
    // Open handles share ownership of keys, so a key below can outlive its removal and needs the
    // mark itself.
    key.deleted = true;
    for (auto& entry : key.subKeys) MarkDeleted(*entry.second);
}

}  // namespace platform::registry
