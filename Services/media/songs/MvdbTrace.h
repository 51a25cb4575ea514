#pragma once
// The song tables' trace: "MVDB: " and the formatted message (at most 249 units of it) to the debugger output,
// then a line feed as a write of its own. A message that cannot be formatted whole is written as its bare
// format string, without the prefix.

#include "platform/Text.h"

namespace Parvel::Services::Media {

void MvdbTraceV(const char16_t* format, const platform::FormatArg* args, std::size_t count);

template <class... Args>
void MvdbTrace(const char16_t* format, const Args&... args) {
    const platform::FormatArg list[sizeof...(Args) + 1] = {platform::FormatArg(args)..., platform::FormatArg(nullptr)};
    MvdbTraceV(format, list, sizeof...(Args));
}

}  // namespace Parvel::Services::Media
