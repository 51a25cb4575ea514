#include "kit/IconvReference.h"

#include <iconv.h>

namespace testkit {

std::optional<std::string> IconvConvert(const std::string& to, const std::string& from, std::string_view input) {
    const iconv_t converter = iconv_open(to.c_str(), from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Room for the widest case: a byte that becomes a four-byte unit, and a closing shift sequence.
    std::string out(input.size() * 8 + 64, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* target = out.data();
    std::size_t targetLeft = out.size();
    const bool whole = iconv(converter, &in, &inLeft, &target, &targetLeft) != static_cast<std::size_t>(-1) &&
                       iconv(converter, nullptr, nullptr, &target, &targetLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!whole) return std::nullopt;
    out.resize(out.size() - targetLeft);
    return out;
}

}  // namespace testkit
