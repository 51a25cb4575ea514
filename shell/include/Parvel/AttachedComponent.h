#pragma once
// AttachedComponent: the owner of a component that a script attached through a component reference. The
// component stands in a node tree, and a tree deletes its children with itself: when the tree goes first, the
// holder learns it through the component's life token and lets go; otherwise the holder deletes it.

#include "ondrel/Component.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <memory>
#include <optional>

namespace Parvel {

class AttachedComponent {
public:
    AttachedComponent() = default;
    explicit AttachedComponent(std::unique_ptr<ondrel::Component> component) { reset(std::move(component)); }
    // Deletes the component when it still lives; the owner detaches it from its tree first.
    ~AttachedComponent() { reset(); }
    AttachedComponent(const AttachedComponent&) = delete;
    AttachedComponent& operator=(const AttachedComponent&) = delete;

    // The component; null when there is none or its tree deleted it.
    ondrel::Component* get() const { return life_ && life_->IsAlive() ? component_ : nullptr; }
    // Hands the living component over (null when none): the holder is empty afterwards.
    std::unique_ptr<ondrel::Component> release() {
        std::unique_ptr<ondrel::Component> component(get());
        component_ = nullptr;
        life_.reset();
        return component;
    }
    // Deletes the living component, if any, and holds `component` instead.
    void reset(std::unique_ptr<ondrel::Component> component = nullptr) {
        release();
        if (component != nullptr) {
            life_.emplace(*component);
            component_ = component.release();
        }
    }

private:
    ondrel::Component* component_ = nullptr;
    std::optional<tarnwell::ScriptLifeRef> life_;
};

}  // namespace Parvel
