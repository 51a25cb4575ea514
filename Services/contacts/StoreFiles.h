#pragma once
// Where a running shell keeps the device's contacts and call log: SQLite files at the device root, filled from
// our fixture seeds when they are new. Tests keep both stores in memory and never call this.

#include <string_view>

namespace Parvel::services::contacts {

// The device paths of the two files.
constexpr std::u16string_view kContactsFile = u"\\contacts.db";
constexpr std::u16string_view kCallLogFile = u"\\calllog.db";

// Opens both files, each locked for this process and readable by the user only. A file that cannot be read is
// kept aside and a new one used; one that cannot be had (another process holds it) leaves its store empty and
// refusing every change. Either is logged at level 3 on "Contacts", and the shell goes on.
void KeepStoresInFiles();

// The fixture seeds (platform/ContactStore.h and platform/PhoneCallLog.h give the format).
std::string_view ContactsSeed();
std::string_view CallLogSeed();

}  // namespace Parvel::services::contacts
