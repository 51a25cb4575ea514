#include "Log/LogMessage.h"

#include "Log/LogManager.h"

#include <utility>

namespace Log {

LogMessage::LogMessage(LogManager& manager, Level level, Bstrlib::BString channel)
    : stream_(buffer_), manager_(manager), level_(level), channel_(std::move(channel)) {}

LogMessage::~LogMessage() {
    try {
        manager_.Dispatch(buffer_.Text(), level_, channel_);
    } catch (...) {
        // Logging never fails its caller; a message that cannot be delivered is lost.
    }
}

}  // namespace Log
