#pragma once
// The sink that writes each message as "<channel> - <text>" CR LF in UTF-16 (little-endian, no byte-order
// mark) to a file, created anew (an existing file is emptied) with its owner's access only, and kept open for the
// sink's life. Time and level are not written. When the file cannot be created the sink writes nothing.

#include "Log/ILogSink.h"
#include "platform/Files.h"

#include <optional>

namespace Log {

class FileLogSink final : public ILogSink {
public:
    // devicePath is a path of the file layer.
    explicit FileLogSink(const Bstrlib::BString& devicePath);

    void Write(boost::posix_time::ptime time, Level level, Bstrlib::BString channel,
               Bstrlib::BString text) override;

private:
    std::optional<platform::File> file_;
};

}  // namespace Log
