/*
 * Cuts a trace message to 254 units before adding CR LF, so even an overlong one ends its line.
 */
#include "DebugPrintf.h"

#include "platform/DebugOutput.h"

namespace Parvel::Services {

void WriteDebugLine(std::u16string message) {
    constexpr std::size_t kLineEnd = 2;
    if (message.size() > kDebugLineLength - kLineEnd) message.resize(kDebugLineLength - kLineEnd);
    message += u"\r\n";
    platform::OutputDebugString(message);
}

}  // namespace Parvel::Services
