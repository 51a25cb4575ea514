#include "StoreFiles.h"

#include "ApplicationAccess.h"
#include "platform/ContactStore.h"
#include "platform/DevicePath.h"
#include "platform/PhoneCallLog.h"

#include <functional>

namespace Parvel::services::contacts {

namespace {

void Keep(std::u16string_view devicePath, const std::function<bool(const std::filesystem::path&)>& use) {
    const auto hostPath = platform::HostPath(devicePath);
    if (hostPath && use(*hostPath)) return;
    LogContacts(3, Bstrlib::BString(u"The store file ") + Bstrlib::BString(std::u16string(devicePath).c_str()) +
                       u" could not be opened; the store stays in memory\n");
}

}  // namespace

void KeepStoresInFiles() {
    Keep(kContactsFile, [](const std::filesystem::path& file) {
        return platform::contact_store_simulation::UseStoreFile(file, ContactsSeed());
    });
    Keep(kCallLogFile, [](const std::filesystem::path& file) {
        return platform::call_log_simulation::UseLogFile(file, CallLogSeed());
    });
}

}  // namespace Parvel::services::contacts
