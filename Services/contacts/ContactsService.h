#pragma once
// The contacts database's place in the application's life: started with the favourites selected once at the
// end of the launch, deleted at the application's end.

namespace Parvel::services::contacts {

// A store that cannot start is logged at level 3 on "Contacts"; the application goes on without contacts
// (a later Instance call tries again).
void WarmUpContacts();
void ReleaseContacts();

}  // namespace Parvel::services::contacts
