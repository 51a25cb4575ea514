#pragma once
// The guard in front of FreeImage. FreeImage's own readers of BMP, ICO and GIF trust their headers, and its
// JPEG reader parses metadata it never needed, so no byte reaches FreeImage before our bounded readers
// (Headers.h) have read the file and the guard has admitted it: a supported layout, every part inside the
// file, no side of 0, at most the pixel budget. What FreeImage then reads is either the caller's bytes or a
// clean copy that holds only what the picture needs (a JPEG without its metadata, a GIF of its first frame,
// an ICO of the chosen icon). The admission also says which flags give the right picture and what is left
// to finish once FreeImage has decoded it (Finishing.h).

#include "image/guard/Headers.h"

#include <FreeImage.h>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace ondrel::image {

// The most pixels one decoded picture (and a GIF's logical screen) may have. Process-wide, any thread.
inline constexpr std::uint64_t kDefaultPixelBudget = 16u * 1024u * 1024u;
std::uint64_t PixelBudget();
void SetPixelBudget(std::uint64_t pixels);

// A picture decoded for a thumbnail may declare this many times the pixel budget (a 50-megapixel photograph
// fits the default), since its decoded form lives only until the thumbnail is made: a JPEG is decoded reduced
// into the budget; another format whole, within kReducedByteFactor bytes a budget pixel.
inline constexpr std::uint64_t kReducedPixelFactor = 4;
inline constexpr std::uint64_t kReducedByteFactor = 16;

// ---- what is left once FreeImage decoded an admitted picture ------------------------------------------------
struct NothingLeft {};
// A grey PNG of under 16 bits with a transparent grey level: that level (as 8 bits) becomes transparent.
struct GreyKeyLeft {
    std::uint8_t level = 0;
};
// A bit-field BMP whose masks FreeImage does not apply: its raw 16- or 32-bit words become 24-bit pixels, or
// 32-bit ones when an alpha mask gives some pixel a non-zero alpha (all 0 is read as "no alpha": opaque).
struct BitFieldsLeft {
    BitFields masks;
};
// A 32-bit BMP: its fourth bytes are alpha unless they are all 0, in which case the picture is opaque.
struct AlphaByteLeft {};
// A bitmap icon: the AND mask becomes alpha unless the icon has an alpha channel of its own.
struct IconMaskLeft {
    ByteView mask;
};
// A GIF's first frame, placed on its logical screen (clipped to it; uncovered parts transparent).
struct ScreenLeft {
    PictureSize screen;
    std::uint32_t left = 0;
    std::uint32_t top = 0;
};
using Finish = std::variant<NothingLeft, GreyKeyLeft, BitFieldsLeft, AlphaByteLeft, IconMaskLeft, ScreenLeft>;

// What FreeImage may decode, and how.
class Admission {
public:
    Admission(FREE_IMAGE_FORMAT format, int flags, ByteView bytes, PictureSize decoded, Finish finish = {})
        : format_(format), flags_(flags), bytes_(bytes), decoded_(decoded), finish_(finish) {}
    // Hands FreeImage a copy of its own instead of the caller's bytes.
    Admission(FREE_IMAGE_FORMAT format, int flags, std::vector<std::uint8_t> copy, PictureSize decoded,
              Finish finish = {})
        : format_(format), flags_(flags), copy_(std::move(copy)), decoded_(decoded), finish_(finish) {}

    FREE_IMAGE_FORMAT format() const { return format_; }
    int flags() const { return flags_; }
    // The bytes FreeImage reads: the caller's (which must outlive the decoding) or the admission's copy.
    ByteView bytes() const { return copy_.empty() ? bytes_ : ByteView{copy_.data(), copy_.size()}; }
    // The sides FreeImage's bitmap must have; anything else is refused.
    PictureSize decoded() const { return decoded_; }
    // The sides of the picture itself (larger than decoded() for a JPEG decoded reduced).
    PictureSize full() const { return full_.pixels() == 0 ? decoded_ : full_; }
    void SetFull(PictureSize full) { full_ = full; }
    const Finish& finish() const { return finish_; }

private:
    FREE_IMAGE_FORMAT format_;
    int flags_;
    ByteView bytes_;
    std::vector<std::uint8_t> copy_;
    PictureSize decoded_;
    PictureSize full_;
    Finish finish_;
};

// The engine format whose signature the bytes start with (BMP, ICO, JPEG, PNG, GIF); FIF_UNKNOWN otherwise.
FREE_IMAGE_FORMAT FormatOfSignature(ByteView bytes);

// Admits bytes that claim to be a picture of `format` (BMP, ICO, JPEG, PNG or GIF); none when refused.
std::optional<Admission> Admit(FREE_IMAGE_FORMAT format, ByteView bytes);
// The same for a picture shown small: a JPEG is decoded reduced by 2, 4 or 8 (its decoder's own scaling, which
// never holds the whole picture) as far as its shorter side stays at least `shortSide`, and must decode within
// the pixel budget; a progressive JPEG, whose decoder keeps the coefficients of the whole picture, must itself
// be within it. Any format may declare up to kReducedPixelFactor times the budget; others than JPEG decode
// whole, their pixels within kReducedByteFactor bytes a budget pixel.
std::optional<Admission> AdmitReduced(FREE_IMAGE_FORMAT format, ByteView bytes, std::uint32_t shortSide);

}  // namespace ondrel::image
