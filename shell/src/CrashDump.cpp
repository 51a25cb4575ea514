// The crash dump: one text file of this process's failure, program, modules, call stack and memory.
// It is written from a failing process, so it formats into stack buffers and writes each line at once: what was
// written before a second failure stays in the file.

#include "Parvel/CrashDump.h"

#include "ImageDebugInfo.h"

#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/WallClock.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace Parvel {

namespace {

constexpr const char16_t* kDumpFolder = u"\\OrvoLog";
constexpr int kMaxFrames = 32;
// At most this many frames of the failure handling itself (the handler, the filter, this function and a
// sanitizer's wrapper of backtrace) lie above the failure.
constexpr int kOwnFrames = 6;
// Without a limit of its own the process may map up to the user half of a 48-bit address space.
constexpr std::uint64_t kUserAddressSpace = std::uint64_t{1} << 47;
constexpr std::uint64_t kKilobyte = 1024;

class DumpFile {
public:
    explicit DumpFile(platform::File file) : file_(std::move(file)) {}

    // Formats one line as printf does and writes it; answers the text written.
    __attribute__((format(printf, 2, 3))) std::string_view Line(const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        const int length = std::vsnprintf(buffer_, sizeof buffer_, format, arguments);
        va_end(arguments);
        const std::size_t size = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), sizeof buffer_ - 1);
        static_cast<void>(file_.Write(buffer_, size));
        return std::string_view(buffer_, size);
    }

    void Close() { static_cast<void>(file_.Flush()); }

private:
    platform::File file_;
    char buffer_[1024];
};

void WriteImageLine(DumpFile& dump, const char* kind, const ImageDebugInfo& image) {
    dump.Line("%s,%s,0x%016" PRIXPTR ",%zu,0x%08X,%u,%s,%s\n", kind, image.name.c_str(), image.loadAddress,
              image.size, image.signature, image.age, FormatGuid(image.guid).c_str(), image.path.c_str());
}

// The thread that failed: its id (the process's own for the main thread) and its name.
void WriteThreadLine(DumpFile& dump) {
    char name[16] = "";
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) name[0] = '\0';
    dump.Line("Thread,%d,%s\n", static_cast<int>(::gettid()), name);
}

void WriteCallStack(DumpFile& dump, void* const* frames, int count) {
    dump.Line("CallStack,Begin,%d\n", count);
    for (int frame = 0; frame < count; ++frame) {
        dump.Line("CallStack,0x%016" PRIXPTR "\n", reinterpret_cast<std::uintptr_t>(frames[frame]));
    }
    dump.Line("CallStack,End\n");
}

// The call stack starts where the failure happened: at the frame of the exception's address (the faulting
// instruction, or the caller of the terminate handler), skipping the failure handling's own frames.
int FailureFrame(void* const* frames, int walked, std::uintptr_t address) {
    for (int frame = 0; frame < walked && frame <= kOwnFrames; ++frame) {
        if (reinterpret_cast<std::uintptr_t>(frames[frame]) == address) return frame;
    }
    return std::min(walked, kOwnFrames);
}

// The value of a "Name:   1234 kB" line of a /proc file, in bytes; 0 when absent.
std::uint64_t KernelFigure(const char* file, const char* name) {
    char text[8192];
    const int descriptor = ::open(file, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return 0;
    const ssize_t size = ::read(descriptor, text, sizeof text - 1);
    ::close(descriptor);
    if (size <= 0) return 0;
    text[size] = '\0';
    const std::size_t nameLength = std::strlen(name);
    for (const char* line = text; line != nullptr && *line != '\0';) {
        if (std::strncmp(line, name, nameLength) == 0 && line[nameLength] == ':') {
            return std::strtoull(line + nameLength + 1, nullptr, 10) * kKilobyte;
        }
        line = std::strchr(line, '\n');
        if (line != nullptr) ++line;
    }
    return 0;
}

std::uint64_t AddressSpaceLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
    return kUserAddressSpace;
}

// Committed is what the process holds in memory or swap; reserved the rest of what it has mapped.
void WriteMemoryLine(DumpFile& dump, const std::string& name) {
    const std::uint64_t mapped = KernelFigure("/proc/self/status", "VmSize");
    const std::uint64_t committed =
        KernelFigure("/proc/self/status", "VmRSS") + KernelFigure("/proc/self/status", "VmSwap");
    const std::uint64_t reserved = mapped > committed ? mapped - committed : 0;
    const std::uint64_t freePhysical = KernelFigure("/proc/meminfo", "MemAvailable");
    const std::uint64_t limit = AddressSpaceLimit();
    const std::uint64_t freeVirtual = limit > mapped ? limit - mapped : 0;
    const std::string_view line = dump.Line("Memory,%s,%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%" PRIu64 "\n",
                                            name.c_str(), reserved, committed, freePhysical, freeVirtual);
    platform::OutputDebugString(platform::Utf8ToUtf16(line));
}

}  // namespace

Bstrlib::BString CrashDumpFileName(int year, int month, int day, int hour, int minute, int second) {
    char name[64];
    std::snprintf(name, sizeof name, "\\OrvoLog\\Parvel_%d%02d%02d_%02d%02d%02d.dmp", year, month, day, hour,
                  minute, second);
    const std::u16string units = platform::Utf8ToUtf16(name);
    return Bstrlib::BString(units.data(), static_cast<std::int32_t>(units.size()));
}

std::string FormatGuid(const unsigned char (&bytes)[16]) {
    const auto little = [&bytes](int at, int count) {
        std::uint32_t value = 0;
        for (int index = count - 1; index >= 0; --index) value = (value << 8) | bytes[at + index];
        return value;
    };
    char text[40];
    std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", little(0, 4),
                  little(4, 2), little(6, 2), bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13],
                  bytes[14], bytes[15]);
    return text;
}

__attribute__((noinline)) bool WriteCrashDump(std::uint32_t code, const ExceptionPointers* pointers) {
    void* frames[kOwnFrames + kMaxFrames];
    const int walked = backtrace(frames, kOwnFrames + kMaxFrames);
    const int skipped = FailureFrame(frames, walked, pointers != nullptr ? pointers->address : 0);

    const platform::FileError folder = platform::CreateDirectory(kDumpFolder);
    if (folder != platform::FileError::None && folder != platform::FileError::AlreadyExists) return false;
    platform::SYSTEMTIME now{};
    platform::GetLocalTime(&now);
    const Bstrlib::BString name =
        CrashDumpFileName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    auto opened = platform::File::Open(Bstrlib::View(name), platform::FileAccess::Write,
                                       platform::FileDisposition::CreateAlways);
    if (!opened) return false;
    DumpFile dump(std::move(*opened));

    dump.Line("ExceptionInfo,0x%08X,0x%016" PRIXPTR "\n", code, pointers != nullptr ? pointers->address : 0);
    WriteThreadLine(dump);
    const std::vector<ImageDebugInfo> images = LoadedImages();
    for (std::size_t index = 0; index < images.size(); ++index) {
        WriteImageLine(dump, index == 0 ? "Process" : "Module", images[index]);
    }
    WriteCallStack(dump, frames + skipped, std::min(walked - skipped, kMaxFrames));
    WriteMemoryLine(dump, images.empty() ? std::string() : images.front().name);
    dump.Close();
    return true;
}

}  // namespace Parvel
