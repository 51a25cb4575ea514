#pragma once
// What the camera scene tests share: a drawing node (a flat coloured tile with bounds), a clip that holds a
// small scene and runs its update pass, and cameras loaded from documents in both forms.

#include "CameraTestMath.h"

#include "kit/TempDeviceRoot.h"
#include "kit/BuiltDocument.h"

#include "ondrel/DisplayList.h"
#include "ondrel/MovieClip.h"
#include "ondrel/NameHash.h"
#include "ondrel/Node.h"
#include "ondrel/ObjectContext.h"
#include "ondrel/RectF.h"
#include "ondrel/UpdateContext.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace camera_scene {

using cameratest::Fx;

// A node that draws its bounds {left, top, width, height (negative: downwards)} as a quad of one colour
// under its world transform, and counts the presses it hears.
class Tile : public ondrel::Node {
public:
    explicit Tile(const ondrel::RectF& bounds) : bounds_(bounds) { GetOnPress().Connect(this, &Tile::Pressed); }

    void SetColour(GLfixed r, GLfixed g, GLfixed b) {
        r_ = r;
        g_ = g;
        b_ = b;
    }
    void SetPosition(const ondrel::Vector3& position) { nodeCold_->position.Set(position); }
    // Degrees about x, y and z.
    void SetRotation(const ondrel::Vector3& degrees) { nodeCold_->rotation.Set(degrees); }
    ondrel::GLESBaseCamera* Camera() const { return camera_; }
    int presses = 0;

    void GetBounds(ondrel::RectF& bounds) override { bounds = bounds_; }
    void GetBounds(ondrel::Vector3 (&corners)[4]) override {
        const tarnwell::fixed right = bounds_.x + bounds_.width;
        const tarnwell::fixed bottom = bounds_.y + bounds_.height;
        corners[0] = ondrel::Vector3(bounds_.x, bounds_.y, tarnwell::fixed());
        corners[1] = ondrel::Vector3(bounds_.x, bottom, tarnwell::fixed());
        corners[2] = ondrel::Vector3(right, bounds_.y, tarnwell::fixed());
        corners[3] = ondrel::Vector3(right, bottom, tarnwell::fixed());
    }

    void Render(ondrel::RenderContext* /*context*/) override {
        GLfixed columns[16];
        const ondrel::Matrix4& world = GetWorldTransform();
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                columns[4 * column + row] = world(row, column).raw();
            }
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixx(columns);
        ondrel::Vector3 corners[4];
        GetBounds(corners);
        GLfixed vertices[12];
        for (int i = 0; i < 4; ++i) {
            vertices[3 * i] = corners[i].GetX().raw();
            vertices[3 * i + 1] = corners[i].GetY().raw();
            vertices[3 * i + 2] = corners[i].GetZ().raw();
        }
        glColor4x(r_, g_, b_, 0x10000);
        glVertexPointer(3, GL_FIXED, 0, vertices);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

private:
    void Pressed(tarnwell::SwigScriptObject /*node*/, HandledFlag* /*handled*/) { ++presses; }

    ondrel::RectF bounds_;
    GLfixed r_ = 0x10000;
    GLfixed g_ = 0;
    GLfixed b_ = 0;
};

// A clip without a movie that holds the scene; Step runs one update pass over it.
class Scene {
public:
    Scene() { EXPECT_TRUE(clip_.OnAttached(ondrel::ObjectContext())); }

    // Attaches the node (owned by the scene from then on) under the parent, or at the top without one.
    template <class T>
    T* Add(T* node, ondrel::Node* parent = nullptr) {
        EXPECT_TRUE(parent != nullptr ? parent->Attach(node) : clip_.Attach(node));
        return node;
    }

    void Step() {
        ondrel::UpdateContext uc;
        clip_.Update(uc);
        EXPECT_EQ(uc.currentCamera, nullptr) << "the update pass leaves no camera current";
    }

    ondrel::MovieClip& clip() { return clip_; }
    std::vector<ondrel::Node*>& DisplayList() { return clip_.GetDisplayList().GetNodes(); }

private:
    ondrel::MovieClip clip_;
};

// Tests that load cameras from small documents written in both forms.
class DocumentTest : public TempDeviceRoot {
protected:
    // Writes the builder's document in the format and loads its top-level "Object" into the asset.
    void LoadInto(ondrel::Asset& asset, const testkit::DocumentBuilder& builder, ondrel::DocumentFormat format) {
        const std::string number = std::to_string(++documents_);
        ondrel::DeserializerNodePtr node = testkit::BuiltDocumentNode(
            builder, u"\\camera" + std::u16string(number.begin(), number.end()), u"Object", format);
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(asset.Load(node, nullptr));
    }

private:
    int documents_ = 0;
};

}  // namespace camera_scene
