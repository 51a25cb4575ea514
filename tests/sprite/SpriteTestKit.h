#pragma once
// What the sprite tests share: the engine started with the test's thread as the UI thread, an empty device
// root for texture files, QTC1 texture files of exact RGBA pixels, a clip without a movie that holds a small
// scene, and a headless stage whose projection maps one unit to one pixel with y upwards (so a node at
// (x, -y) has its top-left corner y pixels below the top edge).

#include "kit/BuiltDocument.h"
#include "kit/HeadlessStage.h"
#include "kit/QtcTexture.h"
#include "kit/TempDeviceRoot.h"

#include "ondrel/GLESBaseCamera.h"
#include "ondrel/Matrix4.h"
#include "ondrel/Movie.h"
#include "ondrel/MovieClip.h"
#include "ondrel/NameHash.h"
#include "ondrel/Node.h"
#include "ondrel/ObjectContext.h"
#include "ondrel/RectF.h"
#include "ondrel/ResourceCache.h"
#include "ondrel/Startup.h"
#include "ondrel/UpdateContext.h"
#include "platform/DevicePath.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sprite_test {

using testkit::QtcTexture;
using testkit::Rgba;
using tarnwell::fixed;

inline fixed Fx(double value) { return fixed::FromRaw(static_cast<std::int32_t>(value * 65536.0)); }
inline ondrel::RectF Rect(double x, double y, double width, double height) {
    return ondrel::RectF{Fx(x), Fx(y), Fx(width), Fx(height)};
}
// A mask rectangle: whole pixels in the raw words.
inline ondrel::RectF Pixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    return ondrel::RectF{fixed::FromRaw(x), fixed::FromRaw(y), fixed::FromRaw(width), fixed::FromRaw(height)};
}
inline ondrel::Vector3 At(double x, double y) { return ondrel::Vector3(Fx(x), Fx(y), fixed()); }

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// Engine started, UI thread, device root and a 128 x 128 headless stage; textures cached per test.
class SpriteTest : public testing::Test {
protected:
    static constexpr int kSize = 128;

    void SetUp() override {
        ASSERT_TRUE(ondrelInitialize());
        previousUiThread_ = ondrel::Movie::g_dwThreadId;
        ondrel::Movie::g_dwThreadId = platform::GetCurrentThreadId();
        root_.emplace();
        ASSERT_TRUE(stage_.initialized());
    }

    void TearDown() override {
        ondrel::ResourceCache::Destroy();
        root_.reset();
        ondrel::Movie::g_dwThreadId = previousUiThread_;
        ondrelDeinitialize();
    }

    // Writes a file under the device root and returns its device path; `name` is a bare file name.
    std::u16string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(root_->path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return u"\\" + std::u16string(name.begin(), name.end());
    }

    // A texture file of one colour.
    std::u16string SolidTexture(const std::string& name, Rgba colour) const {
        return WriteFile(name, QtcTexture(4, 4, [colour](int, int) { return colour; }));
    }

    // One frame as the movie draws it: the stage clears, the projection is set, the clip draws its list.
    void Draw(ondrel::MovieClip& clip) {
        stage_.RenderFrame([&] {
            ondrel::Matrix4 projection;
            EXPECT_TRUE(projection.SetOrthographic(Fx(0), Fx(kSize), Fx(0), Fx(-kSize), Fx(-1), Fx(1)));
            ondrel::GLESBaseCamera::ApplyViewport(Rect(0, 0, kSize, kSize), projection, stage_.context());
            clip.Render(&stage_.context());
        });
    }

    // The pixel x to the right of the left edge and y below the top edge.
    Rgba Pixel(int x, int y) const { return stage_.PixelAt(x, kSize - 1 - y); }

    // Sets properties the way a document does: `fill` adds "Property" children to the node "Object".
    template <class Fill>
    void LoadProperties(ondrel::Asset& asset, Fill fill, ondrel::DocumentFormat format = ondrel::DocumentFormat::Xml) {
        testkit::DocumentBuilder builder;
        fill(builder.Node(u"Object"));
        ondrel::DeserializerNodePtr node = Open(builder, format);
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(asset.GetPropertyList()->Load(*node));
    }

    // Writes the document in the format and returns its top-level "Object" node.
    ondrel::DeserializerNodePtr Open(const testkit::DocumentBuilder& builder, ondrel::DocumentFormat format) {
        const std::string number = std::to_string(++documents_);
        openDocuments_.push_back(
            testkit::OpenBuiltDocument(builder, u"\\object" + std::u16string(number.begin(), number.end()), format));
        return testkit::TopNode(*openDocuments_.back(), u"Object");
    }

    testkit::HeadlessStage stage_{kSize, kSize};

private:
    std::optional<testkit::ScopedDeviceRoot> root_;
    std::uint32_t previousUiThread_ = 0;
    int documents_ = 0;
    std::vector<std::unique_ptr<ondrel::IDeserializerDocument>> openDocuments_;
};

// A clip without a movie that holds the scene; Step runs one update pass over it.
class Scene {
public:
    Scene() { EXPECT_TRUE(clip_.OnAttached(ondrel::ObjectContext())); }

    // Attaches the asset (owned by the scene from then on) under the parent, or at the top without one.
    template <class T>
    T* Add(T* asset, ondrel::Asset* parent = nullptr) {
        EXPECT_TRUE(parent != nullptr ? parent->Attach(asset) : clip_.Attach(asset));
        return asset;
    }

    void Step() {
        ondrel::UpdateContext uc;
        clip_.Update(uc);
    }

    ondrel::MovieClip& clip() { return clip_; }
    std::vector<ondrel::Node*>& DisplayList() { return clip_.GetDisplayList().GetNodes(); }

private:
    ondrel::MovieClip clip_;
};

}  // namespace sprite_test
