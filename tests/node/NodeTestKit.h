#pragma once
// What the node tests share: a node that opens its protected steps to the tests, documents that give nodes
// their properties, and 16.16 helpers.

#include "kit/TempDeviceRoot.h"
#include "kit/BuiltDocument.h"
#include "kit/EngineDoubles.h"

#include "ondrel/InheritedState.h"
#include "ondrel/NameHash.h"
#include "ondrel/Node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace node_test {

using tarnwell::fixed;

inline fixed Fx(double value) { return fixed::FromRaw(static_cast<std::int32_t>(value * 65536.0)); }

inline ondrel::Vector3 V(double x, double y, double z) { return ondrel::Vector3(Fx(x), Fx(y), Fx(z)); }

// A node whose protected steps and fields the tests drive directly.
template <class Base = ondrel::Node>
class Probe : public Base {
public:
    using Base::BuildInheritedState;
    using Base::CalculateTransform;
    using Base::InternalOnDetached;
    using Base::OnLoad;
    using Base::OnUnload;
    using Base::UpdateInWindow;

    void Enter() {
        OnLoad();
        this->SetLoaded(true);
    }
    void Leave() {
        OnUnload();
        this->SetLoaded(false);
    }
    ondrel::Vector3Property& Position() { return this->nodeCold_->position; }
    ondrel::Vector3Property& Rotation() { return this->nodeCold_->rotation; }
    ondrel::Vector3Property& Scale() { return this->nodeCold_->scale; }
    ondrel::Vector3Property& Center() { return this->nodeCold_->center; }
    ondrel::FixedProperty& Opacity() { return this->nodeCold_->opacity; }
    ondrel::BoolProperty& Centering() { return this->nodeCold_->positionCentering; }
    const ondrel::Matrix4& Local() const { return this->localTransform_; }
};

using ProbeNode = Probe<>;

// Tests that give nodes their properties through small documents in both forms.
class NodeTest : public TempDeviceRoot {
protected:
    // Writes the builder's document in the format and returns its top-level node `name`.
    ondrel::DeserializerNodePtr Node(const testkit::DocumentBuilder& builder, const std::u16string& name,
                                     ondrel::DocumentFormat format) {
        const std::string number = std::to_string(++documents_);
        return testkit::BuiltDocumentNode(builder, u"\\movie" + std::u16string(number.begin(), number.end()), name,
                                          format);
    }

private:
    int documents_ = 0;
};

}  // namespace node_test
