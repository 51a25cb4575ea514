#pragma once
// The engine's diagnostics: formatted trace lines and assertion reports, all delivered as single 16-bit
// strings to the handlers of Debug::OnTrace (the host connects its log there). Nothing is formatted while
// nobody listens. Assertions report and continue; they never stop the program.
//
// Any thread may trace; deliveries are serialised, and the handlers run on the tracing thread.

#include "ondrel/Export.h"
#include "platform/Text.h"
#include "tarnwell/ScriptArgument.h"
#include "tarnwell/event.h"

#include <cstddef>

namespace tarnwell {

// A trace line reaches script listeners as a string (null text as the empty string).
template <>
struct ScriptArgument<const char16_t*> {
    static void Push(LuaStateContext& context, const char16_t* text) {
        lua::PushText(context.GetState(), text != nullptr ? text : u"");
    }
};

}  // namespace tarnwell

namespace ondrel {

class ONDREL_API Debug {
public:
    using TraceEvent = tarnwell::event<const char16_t*>;

    // Every trace line and assertion report, in connection order.
    static TraceEvent OnTrace;

    // Formats with the system's 16-bit formatter (%s and %ls are 16-bit text) and delivers the line. A line
    // longer than 4095 units is reported as an assertion and then delivered cut to 4095 units.
    template <class... Args>
    static void Trace(const char16_t* format, const Args&... args) {
        if (OnTrace.IsEmpty()) {
            return;
        }
        const platform::FormatArg list[sizeof...(Args) + 1] = {platform::FormatArg(args)...,
                                                               platform::FormatArg(nullptr)};
        TraceV(format, list, sizeof...(Args));
    }

    // Narrow form: the format and any narrow text arguments are UTF-8 (%s takes UTF-8 text, %ls 16-bit
    // text). A line longer than 4095 bytes of UTF-8 is reported and delivered cut to 4095 bytes.
    template <class... Args>
    static void Trace(const char* format, const Args&... args) {
        if (OnTrace.IsEmpty()) {
            return;
        }
        const platform::FormatArg list[sizeof...(Args) + 1] = {platform::FormatArg(args)...,
                                                               platform::FormatArg(nullptr)};
        TraceNarrowV(format, list, sizeof...(Args));
    }

    // Delivers the text unchanged (nothing when nobody listens).
    static void RawTrace(const char16_t* text);

    // Delivers "ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - <condition> in <source> at line <line>".
    static void AssertFailure(const char16_t* condition, const char16_t* source, int line);

    static void TraceV(const char16_t* format, const platform::FormatArg* args, std::size_t count);
    static void TraceNarrowV(const char* format, const platform::FormatArg* args, std::size_t count);
};

}  // namespace ondrel

// Checks an engine invariant: when `condition` is false, reports its text with the source name and line
// (the line identifies the check in reports) and goes on. Evaluates to the condition's truth.
#define ONDREL_ASSERT(condition, source, line)                                                          \
    (static_cast<bool>(condition) || (::ondrel::Debug::AssertFailure(u"" #condition, (source), (line)), false))
