#pragma once
// Image: the engine's in-memory picture and its only road from image files to OpenGL ES textures.
//
// A decoded picture (BMP, ICO, JPEG, PNG, GIF) is a FreeImage bitmap that pages may edit (flip, rescale,
// crop, pad) before asking for its texture: scaled to power-of-two sides of at most 512, converted to 16-bit
// pixels (565 opaque, 4444 with alpha) with an ordered dither, uploaded once and shared. A QTC1 picture (a
// container of ready-made texture levels, see ondrel/Qtc1.h) is not decoded into a bitmap: it becomes a
// texture directly.
//
// Decoding may run on any thread; texture creation belongs to the UI thread (Movie::IsUIThread). A QTC1
// picture loaded off the UI thread waits until the UI thread asks for its texture. An Image has no lock: one
// thread uses it at a time. It is intrusively counted (boost::intrusive_ptr), and scripts hold counted handles.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/RectF.h"
#include "ondrel/TextureResource.h"
#include "tarnwell/CountedObject.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

struct FIBITMAP;

namespace ondrel {

class ONDREL_API Image : public tarnwell::CountedObject {
public:
    // The script type of Image (set when the engine's script module is first opened).
    static void* s_pvSwigType;

    // The resampling filters (their numbers are the script constants "Image_FilterBox" ...).
    enum ScaleFilter {
        FilterBox = 0,
        FilterBicubic = 1,
        FilterBilinear = 2,
        FilterBSpline = 3,
        FilterCatmullRom = 4,
        FilterLanczos3 = 5,
    };

    // Picture formats by the engine's numbers. QTC can be recognised but neither decoded nor encoded.
    enum ImageType { BMP = 0, ICO = 1, JPEG = 2, PNG = 3, GIF = 4, QTC = 5 };

    // Frees a FreeImage bitmap.
    struct BitmapDeleter {
        void operator()(FIBITMAP* bitmap) const noexcept;
    };
    using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

    // Empty: no bitmap, no texture, not writable.
    Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image() override;

    // ---- loading --------------------------------------------------------------------------------------------
    // Decodes the file at a device path, or takes a QTC1 file (its texture is made at once on the UI thread,
    // later by GetTexture elsewhere). The format comes from the extension, else from the content. False when
    // no format is found or the file cannot be read (image unchanged) or the picture does not decode: it is
    // damaged or cut short, its header is unsupported, or it has more pixels than the budget.
    bool LoadFile(const Bstrlib::BString& path);
    // The same for an encoded picture in memory (the format from the content); the bytes are not kept,
    // except for a QTC1 picture loaded off the UI thread.
    bool LoadMemory(const unsigned char* data, unsigned long length);
    // For a picture shown small (a thumbnail): the same for an encoded picture in memory, but a JPEG decodes
    // reduced by 2, 4 or 8 (its decoder's own scaling) as far as its shorter side stays at least shortSide, and
    // a picture may declare up to four times the pixel budget, a 50-megapixel photograph included: what a JPEG
    // decodes to (and a progressive JPEG itself) stays within the budget, other formats decode whole within 16
    // bytes a budget pixel. The picture's own sides go to fullWidth and fullHeight. A QTC1 container is refused.
    bool LoadMemoryReduced(const unsigned char* data, unsigned long length, int shortSide, int& fullWidth,
                           int& fullHeight);
    // Takes raw pixels of the given depth: height rows, each padded to a multiple of 4 bytes, bottom row
    // first. False for a null pointer, a side or depth of 0 or less, or a depth the library cannot hold.
    bool LoadMemory(const unsigned char* pixels, int width, int height, int bpp);
    // Encodes the bitmap into a new buffer from fast_malloc, which the caller frees with fast_free; a bitmap
    // the format's writer cannot take is converted first (to 8 bits per sample, then 32 or 24 bits per pixel).
    // False (and *data null, *length 0) without a bitmap, or when the format takes none of those depths.
    bool SaveMemory(unsigned char** data, unsigned long* length, ImageType type) const;
    // The most pixels a decoded picture may have (16 Mi by default); larger pictures are refused before any
    // memory is taken for them. Process-wide; any thread.
    static std::uint64_t GetPixelBudget();
    static void SetPixelBudget(std::uint64_t pixels);

    // ---- the bitmap ------------------------------------------------------------------------------------------
    // Sides and bits per pixel of the bitmap; 0 without one.
    int GetWidth() const;
    int GetHeight() const;
    int GetDepth() const;
    bool CanModify() const { return writable_; }

    // ---- edits: each needs a writable bitmap, keeps the image unchanged on failure and drops the texture --
    bool FlipHorizontal();
    bool FlipVertical();
    bool Rescale(int width, int height, ScaleFilter filter);
    // Resamples so that the longer side (the height when both are equal) becomes size and the other keeps the
    // proportion (at least 1); a picture whose sides are both below size stays as it is.
    bool Rescale(int size, ScaleFilter filter);
    // Keeps the rectangle [left, right) x [top, bottom), counted from the top-left corner.
    bool Crop(int left, int top, int right, int bottom);
    // Pads the bitmap to its texture size with the picture at the top left; false when a side is above 512.
    // (Needs no writable bitmap.)
    bool ResizeForTexture();
    // Resamples the bitmap to its texture size (bilinear).
    bool RescaleForTexture();
    // The smallest power of two >= n for 1 <= n <= 2^30; 0 for n <= 0 (INT_MIN aside).
    static int NextPowerTwo(int n);

    // ---- textures (UI thread) --------------------------------------------------------------------------------
    // The image's texture, created on first use; off the UI thread only an existing texture is returned.
    bool GetTexture(boost::shared_ptr<TextureResource>& texture);
    // The script form: the texture, or an empty reference.
    boost::shared_ptr<TextureResource> ScriptGetTexture();
    // Makes the texture from a rectangle of what the screen shows (16.16 coordinates, top-left origin); the
    // bitmap is not touched and the image is no longer writable. False when the rectangle misses the screen
    // or no texture could be made.
    bool LoadFromDesktop(const RectF& rect);

    // Frees the bitmap, drops the texture, forgets a waiting QTC1 picture.
    void Clear();
    // Hands the decoded bitmap to the caller and leaves the image empty; null without one (a QTC1 picture).
    BitmapPtr TakeBitmap();

    // Uploads one level-0 texture of tightly packed pixels with linear filtering and repeat wrapping into
    // `texture`. False off the UI thread or when GL refuses it (reported as an assertion).
    static bool CreateTexture(int internalFormat, int width, int height, unsigned format, unsigned type,
                              const unsigned char* pixels, boost::shared_ptr<TextureResource>& texture);
    // The same with a bitmap's pixels and sides; false without a bitmap or pixels.
    static bool CreateTexture(int internalFormat, unsigned format, unsigned type, FIBITMAP* bitmap,
                              boost::shared_ptr<TextureResource>& texture);

private:
    // A QTC1 picture whose upload waits for the UI thread: its file, or a copy of its bytes.
    using PendingUpload = std::variant<std::monostate, Bstrlib::BString, std::vector<std::uint8_t>>;

    bool CanEdit() const;
    // Replaces the bitmap by an edit's result (false, image unchanged, when there is none).
    bool ReplaceBitmap(BitmapPtr result);
    bool UploadQtc(const std::uint8_t* bytes, std::size_t count);
    bool UploadQtcFile(const Bstrlib::BString& path);
    bool CreateBitmapTexture();

    BitmapPtr bitmap_;
    boost::shared_ptr<TextureResource> texture_;
    bool writable_ = false;
    bool compressed_ = false;
    PendingUpload pending_;
};

}  // namespace ondrel
