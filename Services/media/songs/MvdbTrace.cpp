/*
 * Formats one trace message and writes it to the debugger output, ending each line separately.
 */
#include "songs/MvdbTrace.h"

#include "platform/DebugOutput.h"

namespace Parvel::Services::Media {
namespace {
constexpr std::size_t kMaxMessageUnits = 249;  // with the prefix, a line holds at most 255 units
}

void MvdbTraceV(const char16_t* format, const platform::FormatArg* args, std::size_t count) {
    const std::u16string message = platform::FormatV(format, args, count);
    // With the six-unit prefix, 249 units make 255; from 250 on, only the format is written.
    if (message.size() > kMaxMessageUnits) {
        platform::OutputDebugString(format);
    } else {
        platform::OutputDebugString(u"MVDB: " + message);
    }
    platform::OutputDebugString(u"\n");
}

}  // namespace Parvel::Services::Media
