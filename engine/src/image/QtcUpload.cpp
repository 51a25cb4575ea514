/*
 * Turns QTC1 bytes or a QTC1 file into the image's texture. The container is parsed before a GL
 * name is generated, so malformed input creates no GL object. Each level is then uploaded under
 * its index as mipmap level, and texture_ is replaced only after all of them succeed. The callers
 * make sure this runs on the UI thread.
 */
#include "ondrel/Image.h"
#include "ondrel/Qtc1.h"

#include "image/ImageEnvironment.h"
#include "image/TextureUpload.h"

namespace ondrel {
namespace {

bool UploadQtcLevel(GLint index, const qtc1::Level& level) {
    switch (level.format) {
    case qtc1::LevelFormat::Rgba8888:
        return image::UploadLevel(index, GL_RGBA, level.width, level.height, GL_RGBA, GL_UNSIGNED_BYTE, level.data, 1);
    case qtc1::LevelFormat::Rgb888:
        return image::UploadLevel(index, GL_RGB, level.width, level.height, GL_RGB, GL_UNSIGNED_BYTE, level.data, 1);
    case qtc1::LevelFormat::Rgb565:
        return image::UploadLevel(index, GL_RGB, level.width, level.height, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                                  level.data, 1);
    case qtc1::LevelFormat::AtcRgb:
        // ATC is unpacked here, so GL needs no support for it. The temporary vector lives until
        // UploadLevel returns, and its packed rows call for alignment 1.
        return image::UploadLevel(index, GL_RGB, level.width, level.height, GL_RGB, GL_UNSIGNED_BYTE,
                                  qtc1::DecodeAtc(level).data(), 1);
    case qtc1::LevelFormat::AtcExplicitAlpha:
        return image::UploadLevel(index, GL_RGBA, level.width, level.height, GL_RGBA, GL_UNSIGNED_BYTE,
                                  qtc1::DecodeAtc(level).data(), 1);
    }
    return false;
}

}  // namespace

bool Image::UploadQtc(const std::uint8_t* bytes, std::size_t count) {
    const std::optional<std::vector<qtc1::Level>> levels = qtc1::ReadLevels(bytes, count);
    if (!levels) {
        return false;
    }
    const GLuint name = image::GenerateTexture();
    if (name == 0) {
        return false;
    }
    // A mipmap filter on a texture without its smaller levels would make it incomplete, and GL
    // would not sample it.
    image::SetTextureParameters(levels->size() > 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    for (std::size_t i = 0; i < levels->size(); ++i) {
        if (!UploadQtcLevel(static_cast<GLint>(i), (*levels)[i])) {
            // No TextureResource owns the name yet, so it must be deleted by hand.
            glDeleteTextures(1, &name);
            return false;
        }
    }
    texture_.reset(new TextureResource(name));
    return true;
}

bool Image::UploadQtcFile(const Bstrlib::BString& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = image::ReadFile(path);
    return bytes && UploadQtc(bytes->data(), bytes->size());
}

}  // namespace ondrel
