/*
 * Owns one iconv descriptor from opening to closing and runs byte strings through it. Convert
 * takes a whole text, growing its output and writing a replacement wherever iconv stops on bad
 * input, while ConvertAlone probes a short input and reports how it read. Both end by resetting
 * the descriptor, so no shift state carries over into the next call.
 */
#include "Iconv.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <system_error>
#include <utility>

namespace platform::codepage {

std::optional<Iconv> Iconv::Open(const char* to, const char* from) {
    const iconv_t descriptor = iconv_open(to, from);
    if (descriptor != reinterpret_cast<iconv_t>(-1)) return Iconv(descriptor);
    // Only EINVAL says the pair is unknown; anything else is a failure of this call, never an answer about the
    // encodings.
    const int error = errno;
    if (error == EINVAL) return std::nullopt;
    if (error == ENOMEM) throw std::bad_alloc();
    throw std::system_error(error, std::generic_category(), "iconv_open");
}

Iconv Iconv::OpenKnown(const char* to, const char* from) {
    auto converter = Open(to, from);
    if (!converter) {
        throw std::system_error(EINVAL, std::generic_category(),
                                std::string("iconv_open cannot convert from ") + from + " to " + to);
    }
    return std::move(*converter);
}

// The source is left holding the failed-open value, which the destructor skips, so the descriptor
// is closed once.
Iconv::Iconv(Iconv&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, reinterpret_cast<iconv_t>(-1))) {}

Iconv::~Iconv() {
    if (descriptor_ != reinterpret_cast<iconv_t>(-1)) iconv_close(descriptor_);
}

std::string Iconv::Convert(std::string_view input, const Replacement& replacement) {
    // A first guess, not a limit: 5 input bytes start with 26 output bytes, and step doubles that
    // when iconv reports E2BIG.
    std::string out(input.size() * 2 + 16, '\0');
    std::size_t used = 0;
    char* in = const_cast<char*>(input.data());  // iconv's interface is not const-correct; it only reads
    std::size_t inLeft = input.size();

    // Runs one iconv step (null input: the final reset) growing the output while it is too small.
    auto step = [&](char** source, std::size_t* sourceLeft) {
        for (;;) {
            char* target = out.data() + used;
            std::size_t targetLeft = out.size() - used;
            const std::size_t result = iconv(descriptor_, source, sourceLeft, &target, &targetLeft);
            used = out.size() - targetLeft;
            // iconv has already moved the source past what it converted, so the retry after
            // growing resumes there and repeats no output.
            if (result != static_cast<std::size_t>(-1) || errno != E2BIG) return result;
            out.resize(out.size() * 2);
        }
    };

    while (inLeft > 0) {
        if (step(&in, &inLeft) != static_cast<std::size_t>(-1)) break;
        // EILSEQ or EINVAL: put the replacement and go on after the bad input.
        if (replacement.resetShiftState) step(nullptr, nullptr);
        if (out.size() - used < replacement.output.size()) out.resize(out.size() * 2 + replacement.output.size());
        out.replace(used, replacement.output.size(), replacement.output);
        used += replacement.output.size();
        // The input pointer already stands at the offending bytes; the clamp keeps a 2-byte skip
        // from passing a lone trailing byte.
        const std::size_t skip = std::min(replacement.inputLength({in, inLeft}), inLeft);
        in += skip;
        inLeft -= skip;
    }
    // Flushes a character the decoder still holds or the bytes that end a shifted sequence, which
    // must be counted before the trim.
    step(nullptr, nullptr);
    out.resize(used);
    return out;
}

Iconv::Outcome Iconv::ConvertAlone(std::string_view input, std::string& out) {
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    char buffer[64];
    char* in = const_cast<char*>(input.data());  // iconv only reads it
    std::size_t inLeft = input.size();
    char* target = buffer;
    std::size_t targetLeft = sizeof buffer;
    Outcome outcome = Outcome::Converted;
    if (iconv(descriptor_, &in, &inLeft, &target, &targetLeft) == static_cast<std::size_t>(-1)) {
        // EINVAL means the input ended inside a sequence; any other error, a full buffer included,
        // counts as Invalid.
        outcome = errno == EINVAL ? Outcome::Incomplete : Outcome::Invalid;
    } else if (iconv(descriptor_, nullptr, nullptr, &target, &targetLeft) == static_cast<std::size_t>(-1)) {
        outcome = Outcome::Invalid;
    }
    out.append(buffer, static_cast<std::size_t>(target - buffer));
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    return outcome;
}

}  // namespace platform::codepage
