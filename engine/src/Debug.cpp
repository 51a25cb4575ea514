#include "ondrel/Debug.h"

#include <mutex>
#include <string>
#include <vector>

namespace ondrel {

Debug::TraceEvent Debug::OnTrace;

namespace {

// The largest line delivered, in 16-bit units for a 16-bit format and in bytes for a narrow one (the
// formatting buffers hold 4096 with the terminator).
constexpr std::size_t kLineLimit = 4095;

// Firing an event is not thread-safe, and a handler may itself trace (an over-long line reports an
// assertion while it is being delivered), so deliveries take a recursive lock.
std::recursive_mutex& DeliveryLock() {
    static std::recursive_mutex lock;
    return lock;
}

void Deliver(const char16_t* text) {
    const std::lock_guard<std::recursive_mutex> guard(DeliveryLock());
    Debug::OnTrace.Invoke(text);
}

}  // namespace

void Debug::TraceV(const char16_t* format, const platform::FormatArg* args, std::size_t count) {
    if (OnTrace.IsEmpty()) {
        return;
    }
    std::u16string line = platform::FormatV(format, args, count);
    if (line.size() > kLineLimit) {
        ONDREL_ASSERT(false, u"Debug", 19);
        line.resize(kLineLimit);
    }
    Deliver(line.c_str());
}

void Debug::TraceNarrowV(const char* format, const platform::FormatArg* args, std::size_t count) {
    if (OnTrace.IsEmpty()) {
        return;
    }
    // The 16-bit formatter does the work: narrow text arguments are decoded from UTF-8 first, so that %s
    // reads them as it would in an 8-bit format.
    std::vector<std::u16string> decoded(count);
    std::vector<platform::FormatArg> wide(args, args + count);
    for (std::size_t i = 0; i < count; ++i) {
        if (wide[i].kind() == platform::FormatArg::Kind::Text8 && wide[i].asText8() != nullptr) {
            decoded[i] = platform::Utf8ToUtf16(wide[i].asText8());
            wide[i] = platform::FormatArg(decoded[i]);
        }
    }
    const std::u16string wideFormat = format != nullptr ? platform::Utf8ToUtf16(format) : std::u16string();
    std::string line = platform::Utf16ToUtf8(
        platform::FormatV(format != nullptr ? wideFormat.c_str() : nullptr, wide.data(), wide.size()));
    if (line.size() > kLineLimit) {
        ONDREL_ASSERT(false, u"Debug", 39);
        line.resize(kLineLimit);
    }
    Deliver(platform::Utf8ToUtf16(line).c_str());
}

void Debug::RawTrace(const char16_t* text) {
    if (OnTrace.IsEmpty()) {
        return;
    }
    Deliver(text);
}

void Debug::AssertFailure(const char16_t* condition, const char16_t* source, int line) {
    Trace(u"ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - %ls in %ls at line %i", condition, source, line);
}

}  // namespace ondrel
