/*
 * Puts the contacts store and the call log on files, both through one helper: the device path
 * becomes a host path, the store is told to use it together with its seed, and the returned status
 * decides what is logged. None of the reported states ends the run, so the call log is still tried
 * when the contacts file could not be opened.
 */
#include "StoreFiles.h"

#include "ApplicationAccess.h"
#include "platform/ContactStore.h"
#include "platform/DevicePath.h"
#include "platform/PhoneCallLog.h"
#include "platform/Text.h"

#include <functional>
#include <string>

namespace Parvel::services::contacts {

namespace {

Bstrlib::BString Text(const std::string& utf8) { return Bstrlib::BString(platform::Utf8ToUtf16(utf8).c_str()); }

// Says at the error level what became of a store file that could not be used as it was.
void Keep(std::u16string_view devicePath,
          const std::function<platform::StoreFileStatus(const std::filesystem::path&)>& use) {
    // The path is copied into a string first because a string view need not end in a null, which
    // c_str() guarantees.
    const Bstrlib::BString name =
        Bstrlib::BString(u"The store file ") + Bstrlib::BString(std::u16string(devicePath).c_str());
    const auto hostPath = platform::HostPath(devicePath);
    if (!hostPath) {
        LogContacts(3, name + u" has no place on this device; the store refuses every change\n");
        return;
    }
    const platform::StoreFileStatus status = use(*hostPath);
    // Reported whatever the state, so a file that opened normally can still log lost rows.
    for (const platform::UnreadableRow& row : status.unreadableRows) {
        LogContacts(3, name + u": row " + Text(std::to_string(row.row)) + u" of " + Text(row.table) +
                           u" could not be read; it is left out and kept in the file as it is\n");
    }
    switch (status.state) {
        case platform::StoreFileState::Opened:
        case platform::StoreFileState::Created: return;
        case platform::StoreFileState::KeptAside:
            LogContacts(3, name + u" could not be read; it is kept as " + Text(status.keptAs.filename().string()) +
                               u" and a new, empty store file is used\n");
            return;
        case platform::StoreFileState::InUse:
            LogContacts(3, name + u" is in use by another process; the store refuses every change\n");
            return;
        case platform::StoreFileState::Failed:
            LogContacts(3, name + u" could not be opened; the store refuses every change\n");
            return;
    }
}

}  // namespace

void KeepStoresInFiles() {
    // The seed is fetched inside the callback, so only once a host path has been found.
    Keep(kContactsFile, [](const std::filesystem::path& file) {
        return platform::contact_store_simulation::UseStoreFile(file, ContactsSeed());
    });
    Keep(kCallLogFile, [](const std::filesystem::path& file) {
        return platform::call_log_simulation::UseLogFile(file, CallLogSeed());
    });
}

}  // namespace Parvel::services::contacts
