#include "music/MusicHelper.h"

#include "library/MusicRandom.h"
#include "ondrel/FontResource.h"
#include "ondrel/GLESText.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/DevicePath.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/TextDraw.h"

#include <limits>
#include <mutex>

namespace Parvel::Services::Melvane {
namespace {

// The longest trace line of RetailMsg, CR LF included.
constexpr std::size_t kRetailLineLength = 255;

BString ToBString(const std::u16string& text) {
    return BString(text.data(), static_cast<std::int32_t>(text.size()));
}

}  // namespace

std::int32_t MusicHelper_Random(std::int32_t n) {
    // Seeding at every call made two calls within one tick agree; the source is seeded once instead.
    static std::once_flag seeded;
    std::call_once(seeded, [] { database::SeedMusicRandom(platform::GetTickCount()); });
    if (n < 1) return 0;
    return static_cast<std::int32_t>(database::MusicRandom() % static_cast<std::uint32_t>(n));
}

BString MusicHelper_FormatTime(std::int32_t seconds) {
    return ToBString(platform::Format(u"%d:%02d", seconds / 60, seconds % 60));
}

bool MusicHelper_FileExists(const BString& path) { return platform::GetFileAttributes(View(path)).ok(); }

std::int32_t MusicHelper_IntDevide(std::int32_t a, std::int32_t b) {
    if (b == 0) return 0;
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1) return std::numeric_limits<std::int32_t>::max();
    return a / b;
}

std::int32_t MusicHelper_LogicAnd(std::int32_t a, std::int32_t b) { return a & b; }

void MusicHelper_RetailMsg(const BString& text) {
    std::u16string line = u"[MG] " + std::u16string(View(text));
    if (line.size() > kRetailLineLength - 2) line.resize(kRetailLineLength - 2);
    platform::OutputDebugString(line + u"\r\n");
}

void MusicHelper_DeleteFile(const BString& path) { static_cast<void>(platform::DeleteFile(View(path))); }

std::int32_t MusicHelper_GetStringWidth(ondrel::GLESText* node, const BString& text) {
    if (node == nullptr) return 0;
    ondrel::FontResource font;
    font.Load(node->GetFontPath(), node->GetFontName(), node->GetFontSize(), node->GetBold(), node->GetItalic(),
              node->GetUnderline(), node->GetStrikeout());
    // A font that did not load is null here, which measures with the default font, as the node draws.
    const platform::Rect measured = platform::MeasureText(font, View(text), platform::Rect{0, 0, 0, 0},
                                                          platform::DT_CALCRECT);
    return measured.right;
}

}  // namespace Parvel::Services::Melvane
