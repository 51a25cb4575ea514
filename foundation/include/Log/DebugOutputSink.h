#pragma once
// The sink that writes each message to the platform's debug output as "<channel> - <text>" and a line feed
// (none added when the text already ends in one). Time and level are not written.

#include "Log/ILogSink.h"

namespace Log {

class DebugOutputSink final : public ILogSink {
public:
    void Write(boost::posix_time::ptime time, Level level, Bstrlib::BString channel,
               Bstrlib::BString text) override;
};

}  // namespace Log
