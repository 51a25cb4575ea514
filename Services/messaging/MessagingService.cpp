/*
 * Connects the message store to its file on the device and turns every outcome other than a plain
 * opening into log lines. The device path is mapped to a host path, the folder is created, and the
 * store is asked to use the file with a seed for a new device. Rows that could not be read are
 * reported first, then the overall result. The function returns no status, so failures show in the
 * log.
 */
#include "MessagingService.h"

#include "Parvel/Application.h"
#include "platform/DevicePath.h"
#include "platform/MessageStore.h"
#include "platform/Text.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace Parvel::database {

namespace {

// What a new device holds: the text-message store, without messages.
constexpr const char* kNewDeviceSeed = "store\tSMS\tSMS\n";

void LogFailure(const char16_t* text) {
    Application::Instance().GetLog(u"Messaging")->Stream(3)->GetStream() << text;
}

}  // namespace

void OpenMailStoreFile() {
    const auto path = platform::HostPath(kMailStoreFile);
    if (!path) {
        LogFailure(u"The messaging store's file has no host path.");
        return;
    }
    // The error code keeps create_directories from throwing; a folder that cannot be made is not
    // logged here, and the file's own result below still is.
    std::error_code ignored;
    std::filesystem::create_directories(path->parent_path(), ignored);
    using platform::message_store_simulation::StoreFileUse;
    const StoreFileUse use = platform::message_store_simulation::UseStoreFile(*path, kNewDeviceSeed);
    // Unreadable rows are logged whatever the result is.
    for (const platform::UnreadableRow& row : use.unreadableRows) {
        LogFailure((u"Row " + platform::Utf8ToUtf16(std::to_string(row.row)) + u" of " +
                    platform::Utf8ToUtf16(row.table) +
                    u" in the messaging store's file could not be read; it is left out and kept in the file as it is.")
                       .c_str());
    }
    switch (use.result) {
        case StoreFileUse::Opened: break;
        case StoreFileUse::KeptAside:
            LogFailure((u"The messaging store's file could not be read; it is kept as " +
                        platform::Utf8ToUtf16(use.keptAs.filename().string()) + u" and a new store was begun.")
                           .c_str());
            break;
        case StoreFileUse::InUse:
            LogFailure(u"The messaging store's file is in use by another process; messages stay in memory and are "
                       u"not saved.");
            break;
        case StoreFileUse::CannotOpen:
            LogFailure(u"The messaging store's file could not be opened; messages stay in memory and are not saved.");
            break;
    }
}

}  // namespace Parvel::database
