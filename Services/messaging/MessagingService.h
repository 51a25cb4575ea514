#pragma once
// The messaging store of a running shell: kept in one file at the device root, so messages survive restarts.

namespace Parvel::database {

// The device path of the messaging store's file.
inline constexpr const char16_t* kMailStoreFile = u"\\Application Data\\Parvel\\messages.db";

// Opens the store file (a new file starts with the text-message store "SMS"); a file that cannot be opened is
// logged at level 3 on "Messaging" and the store stays empty in memory.
void OpenMailStoreFile();

}  // namespace Parvel::database
