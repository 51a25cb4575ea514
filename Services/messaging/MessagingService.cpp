#include "MessagingService.h"

#include "Parvel/Application.h"
#include "platform/DevicePath.h"
#include "platform/MessageStore.h"

#include <filesystem>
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
    std::error_code ignored;
    std::filesystem::create_directories(path->parent_path(), ignored);
    if (!platform::message_store_simulation::UseStoreFile(*path, kNewDeviceSeed)) {
        LogFailure(u"The messaging store's file could not be opened; messages stay in memory.");
    }
}

}  // namespace Parvel::database
