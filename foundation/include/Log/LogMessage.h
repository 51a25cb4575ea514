#pragma once
// One log message being composed. The caller writes into its stream; when the last reference goes, the text
// is dispatched once to the manager's sinks with the message's level and channel. Composing takes no lock,
// so a thread that composes slowly never holds up other threads that log.

#include "Bstrlib/BString.h"
#include "Log/ILogSink.h"
#include "Log/MessageBuffer.h"
#include "Log/MessageStream.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>

namespace Log {

class LogManager;

class LogMessage final : public boost::intrusive_ref_counter<LogMessage, boost::thread_safe_counter> {
public:
    // A message of that manager; the manager must outlive it.
    LogMessage(LogManager& manager, Level level, Bstrlib::BString channel);
    // Dispatches the text written so far (failures are not reported).
    ~LogMessage();
    LogMessage(const LogMessage&) = delete;
    LogMessage& operator=(const LogMessage&) = delete;

    MessageStream& GetStream() { return stream_; }

private:
    MessageBuffer buffer_;
    MessageStream stream_;
    LogManager& manager_;
    Level level_;
    Bstrlib::BString channel_;
};

using MessagePtr = boost::intrusive_ptr<LogMessage>;

}  // namespace Log
