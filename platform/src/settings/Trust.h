#pragma once
// Who besides this user can change a step on the runtime folder's way: the owners and groups that are as good as
// this user's own (platform/src/settings/Way.h judges each step with these).

#include <sys/types.h>

namespace platform::settings {

// Whether the owner of a folder or link can be trusted with it: this user, root, or, in a user namespace that maps
// no user to it, the overflow id (the kernel shows every owner this namespace does not map as that id, and no
// process inside the namespace can act as it).
bool TrustedOwner(uid_t owner);

// Whether the group holds no user but this one (and root): it has an entry in the group database whose member
// list names no one else, and no other user has it as primary group. A group this namespace does not map, or one
// the database does not know, may hold anyone, so it does not count as private.
bool GroupHoldsOnlyThisUser(gid_t group);

}  // namespace platform::settings
