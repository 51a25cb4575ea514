/*
 * Connects image code to the movie's thread check, the platform's debug output and its whole-file
 * reads; a failed read comes back as an empty optional.
 */
#include "image/ImageEnvironment.h"

#include "ondrel/Movie.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"

namespace ondrel::image {

bool OnUiThread() { return Movie::IsUIThread() != 0; }

void Diagnose(std::u16string_view text) { platform::OutputDebugString(text); }

std::optional<std::vector<std::uint8_t>> ReadFile(const Bstrlib::BString& path) {
    auto content = platform::ReadWholeFile(Bstrlib::View(path));
    if (!content) {
        return std::nullopt;
    }
    return std::move(*content);
}

}  // namespace ondrel::image
