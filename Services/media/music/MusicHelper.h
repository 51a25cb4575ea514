#pragma once
// The music pages' small helpers: random numbers, time texts, file tests, integer arithmetic, trace output and
// text measuring. Scripts call them as the module functions MusicHelper_*. UI thread only.

#include "Bstrlib/BString.h"

#include <cstdint>

namespace ondrel {
class GLESText;
}

namespace Parvel::Services::Melvane {

using Bstrlib::BString;

// 0 to n - 1 from the music service's random source, which is seeded once per process from the tick count
// (on the first call); 0 for n below 1.
std::int32_t MusicHelper_Random(std::int32_t n);
// "%d:%02d" of the minutes and the remaining seconds (both truncated toward zero).
BString MusicHelper_FormatTime(std::int32_t seconds);
// Whether a file or folder is at the device path.
bool MusicHelper_FileExists(const BString& path);
// a / b truncated toward zero; 0 for b = 0 (and the one quotient that does not fit, INT32_MIN / -1, saturates).
std::int32_t MusicHelper_IntDevide(std::int32_t a, std::int32_t b);
std::int32_t MusicHelper_LogicAnd(std::int32_t a, std::int32_t b);
// Writes "[MG] <text>" and CR LF to the debug output, cut to 255 characters with the CR LF.
void MusicHelper_RetailMsg(const BString& text);
// Deletes the file at the device path; failures are ignored.
void MusicHelper_DeleteFile(const BString& path);
// The width in pixels of the widest line of text in the node's font, as the node draws it: a font that does
// not load measures with the default font. 0 for a null node.
std::int32_t MusicHelper_GetStringWidth(ondrel::GLESText* node, const BString& text);

}  // namespace Parvel::Services::Melvane
