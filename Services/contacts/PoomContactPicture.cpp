/*
 * Reads a contact's picture from the store and writes a new one from an image file. GetPicture
 * decodes the stored bytes once and keeps the outcome in m_Picture, which later calls return
 * without a store read. SetPictureByPath loads the file, scales it, encodes it as JPEG into the
 * item's picture stream and then saves the item.
 */
#include "ApplicationAccess.h"
#include "ContactPropertyTable.h"
#include "Imaging.h"
#include "PoomContact.h"
#include "platform/Clock.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace Parvel::services::contacts {

namespace pim = platform::pim;

namespace {

// Stored pictures from this size on may not reach the desktop's synchronisation.
constexpr std::uint32_t kSyncLimit = 32768;
constexpr unsigned kShorterSide = 256;
// SetPictureByPath's results; every failure gives the same kNotStored, whichever step it came
// from.
constexpr int kStored = 0;
constexpr int kNotStored = 2;

// The digits are plain ASCII, so widening each char to char16_t keeps the text right.
Bstrlib::BString Decimal(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return Bstrlib::BString(std::u16string(digits.begin(), digits.end()).c_str());
}

}  // namespace

// The result stays empty when there is no picture property or the bytes cannot be decoded.
tarnwell::optional<ContactPicture> PoomContact::GetPicture() {
    const platform::DWORD start = platform::GetTickCount();
    tarnwell::optional<ContactPicture> result;
    if (m_Picture.HasTexture()) {
        result = m_Picture;
    } else {
        const ContactProperty property = ReadOne(Picture);
        if (const ByteArray* bytes = boost::get<ByteArray>(&property.GetValue())) {
            LogContacts(0, Bstrlib::BString(u"Picture is ") + Decimal(bytes->size) + u" bytes large\n");
            // Only a warning: a picture of 32768 bytes or more is still decoded and returned.
            if (bytes->size >= kSyncLimit) {
                LogContacts(3, Bstrlib::BString(u"!!! Picture may be too large to sync !!!\n"));
                LogContacts(3, Bstrlib::BString(u"\tIf you are using an older build try re-saving the picture\n"));
            }
            const boost::intrusive_ptr<ondrel::Image> image(new ondrel::Image);
            if (image->LoadMemory(bytes->data.get(), bytes->size) && m_Picture.SetFromImage(*image)) {
                result = m_Picture;
            }
        }
    }
    // The tick difference is unsigned, so it stays right when the counter wraps to 0 between the
    // two readings.
    LogContacts(0, Bstrlib::BString(u"Retrieved contact picture in ") + Decimal(platform::GetTickCount() - start) +
                       u"\n");
    return result;
}

int PoomContact::SetPictureByPath(const Bstrlib::BString& path) {
    if (m_Item == nullptr) return kNotStored;
    Imaging::BitmapPtr image;
    if (Imaging::CreateImageFromFile(path, &image) < 0) return kNotStored;
    const unsigned width = image->GetWidth();
    const unsigned height = image->GetHeight();
    // Must come before the ratio, which divides by the height.
    if (width == 0 || height == 0) return kNotStored;
    unsigned boxWidth = width;
    unsigned boxHeight = height;
    // An image with a side above 256 gets a box whose shorter side is 256 and whose longer side
    // follows the ratio, rounded down: 1024 x 768 gives 341 x 256, and 768 x 1024 gives 256 x 341.
    // Otherwise the box is the image's own size.
    if (width > kShorterSide || height > kShorterSide) {
        const float ratio = static_cast<float>(width) / static_cast<float>(height);
        if (width >= height) {
            boxWidth = static_cast<unsigned>(ratio * static_cast<float>(kShorterSide));
            boxHeight = kShorterSide;
        } else {
            boxWidth = kShorterSide;
            boxHeight = static_cast<unsigned>(static_cast<float>(kShorterSide) / ratio);
        }
    }
    Imaging::BitmapPtr scaled;
    if (Imaging::CreateScaledImage(image, boxWidth, boxHeight, true, false, &scaled) < 0) return kNotStored;
    std::unique_ptr<pim::PropertyStream> stream;
    if (m_Item->OpenProperty(StoreIdOf(Picture), true, &stream) < 0 || stream == nullptr) return kNotStored;
    if (Imaging::EncodeImageToStream(stream.get(), u"image/jpeg", scaled) < 0) return kNotStored;
    // The encoded stream counts as stored only once the item itself has been saved.
    return m_Item->Save() < 0 ? kNotStored : kStored;
}

}  // namespace Parvel::services::contacts
