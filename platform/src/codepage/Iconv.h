#pragma once
// A glibc iconv conversion descriptor that converts whole texts, replacing what it cannot convert.

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::codepage {

// The 16-bit form iconv reads and writes for char16_t text on this host.
constexpr const char* kHostUtf16 = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UTF-16LE" : "UTF-16BE";

class Iconv {
public:
    // No value when iconv does not know one of the encodings or the pair; throws std::bad_alloc when the host
    // has no memory to open the descriptor, std::system_error on any other failure.
    static std::optional<Iconv> Open(const char* to, const char* from);
    // The converter of encodings the host always converts (those of the code-page table): one that does not open is
    // a failure of this call, never an answer about the encodings, so it throws std::bad_alloc for lack of memory
    // and std::system_error otherwise, EINVAL included (glibc reports a module it could not load, for lack of
    // memory say, as an unknown encoding).
    static Iconv OpenKnown(const char* to, const char* from);
    Iconv(Iconv&& other) noexcept;
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    Iconv& operator=(Iconv&&) = delete;
    ~Iconv();

    // What to put in place of input that cannot be converted, and how many input bytes it stands for.
    struct Replacement {
        std::string_view output;  // in the target encoding
        std::size_t (*inputLength)(std::string_view rest);  // at least 1; called with the offending input
        // Whether the output returns to its initial shift state before the replacement (encoding into a stateful
        // code page); a decoder keeps its state, so that the text after a bad byte still reads in its shift.
        bool resetShiftState;
    };
    // Converts all of input; an unconvertible or incomplete sequence becomes the replacement.
    std::string Convert(std::string_view input, const Replacement& replacement);

    enum class Outcome { Converted, Invalid, Incomplete };
    // Converts a short input on its own, from the initial state and flushed after (a decoder that holds a
    // character back to combine it gives it out), appending the output to `out`; how the input read.
    Outcome ConvertAlone(std::string_view input, std::string& out);

private:
    explicit Iconv(iconv_t descriptor) : descriptor_(descriptor) {}
    iconv_t descriptor_;
};

}  // namespace platform::codepage
