#pragma once
// Read-only as the host's permission bits: a name without any write bit is read-only.

#include <sys/stat.h>

namespace platform::readonly {

inline bool IsReadOnly(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// The permissions with every write bit cleared, or with a write bit wherever there is a read bit.
inline mode_t WithReadOnly(mode_t mode, bool readOnly) {
    const mode_t permissions = mode & 07777;
    if (readOnly) return permissions & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    return permissions | ((permissions & (S_IRUSR | S_IRGRP | S_IROTH)) >> 1);
}

}  // namespace platform::readonly
