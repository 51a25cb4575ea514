#include "Log/FileLogSink.h"

#include "Utf16LittleEndian.h"

#include "platform/DevicePath.h"
#include "platform/PersonalFiles.h"

namespace Log {

FileLogSink::FileLogSink(const Bstrlib::BString& devicePath) {
    // A trace holds what the user did and saw: readable by its owner only, like the stores it describes.
    const auto host = platform::HostPath(Bstrlib::View(devicePath));
    if (!host || !platform::MakePersonalFile(*host)) return;
    auto opened = platform::File::Open(Bstrlib::View(devicePath), platform::FileAccess::ReadWrite,
                                       platform::FileDisposition::CreateAlways);
    if (opened) file_.emplace(std::move(*opened));
}

void FileLogSink::Write(boost::posix_time::ptime, Level, Bstrlib::BString channel, Bstrlib::BString text) {
    if (!file_) return;
    Bstrlib::BString line;
    line.format(u"%s - %s\r\n", channel, text);
    std::vector<std::uint8_t> bytes;
    AppendUtf16LittleEndian(bytes, line);
    // A failed write is not reported: logging never fails its caller.
    static_cast<void>(file_->Write(bytes.data(), bytes.size()));
}

}  // namespace Log
