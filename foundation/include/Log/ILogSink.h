#pragma once
// A destination of log messages. The log manager calls Write for one message at a time (under its lock), so a
// sink needs no lock of its own.

#include "Bstrlib/BString.h"

#include <boost/date_time/posix_time/ptime.hpp>

#include <cstdint>

namespace Log {

// Larger is more important; the system logs at levels 0 to 3.
using Level = std::int32_t;

class ILogSink {
public:
    virtual ~ILogSink() = default;
    // One finished message: the UTC time it was dispatched (microsecond resolution), its level, its channel
    // and its text. Never reports failure.
    virtual void Write(boost::posix_time::ptime time, Level level, Bstrlib::BString channel,
                       Bstrlib::BString text) = 0;
};

}  // namespace Log
