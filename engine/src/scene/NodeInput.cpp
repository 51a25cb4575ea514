// Pointer, swipe and key input of a node, and its named focus neighbours.

#include "ondrel/GLESBaseCamera.h"
#include "ondrel/INamespace.h"
#include "ondrel/NameHash.h"
#include "ondrel/Node.h"

#include <cstdint>

namespace ondrel {

namespace {

constexpr auto kSceneGraphObjectHash = static_cast<std::int32_t>(NameHash(u"SceneGraphObject"));

}  // namespace

bool Node::HandlesMouse() {
    if (!pointerListenerSeen_) {
        return false;
    }
    const ColdPart& cold = *nodeCold_;
    return !cold.onPress.IsEmpty() || !cold.onRelease.IsEmpty() || !cold.onReleaseOutside.IsEmpty() ||
           !cold.onRollOver.IsEmpty() || !cold.onRollOut.IsEmpty() || !cold.onMouseDown.IsEmpty() ||
           !cold.onMouseMove.IsEmpty() || !cold.onMouseUp.IsEmpty();
}

bool Node::HandlesSwipe() {
    return pointerListenerSeen_ && (!nodeCold_->onReleaseOutside.IsEmpty() || !nodeCold_->onMouseUp.IsEmpty());
}

bool Node::IsHit(const Point& point) {
    return camera_ != nullptr && camera_->HitTest(point, this, nullptr, nullptr);
}

bool Node::ProcessMouseButton(MouseButtonEvent::Value event, MouseButton::Value /*button*/, const Point& point) {
    bool handled = false;
    const tarnwell::FiringLifetime firing;
    HandledFlag flag(handled, firing);
    if (event == MouseButtonEvent::Down) {
        nodeCold_->onMouseDown.Invoke(GetScriptObject());
        if (IsHit(point)) {
            pressed_ = true;
            nodeCold_->onPress.Invoke(GetScriptObject(), &flag);
        }
    } else if (event == MouseButtonEvent::Up) {
        nodeCold_->onMouseUp.Invoke(GetScriptObject());
        if ((!nodeCold_->onRelease.IsEmpty() || !nodeCold_->onReleaseOutside.IsEmpty()) && pressed_) {
            PointerEvent& release = IsHit(point) ? nodeCold_->onRelease : nodeCold_->onReleaseOutside;
            release.Invoke(GetScriptObject(), &flag);
        }
        pressed_ = false;
    }
    return handled;
}

void Node::ProcessMouseMove(MouseButton::Value /*button*/, const Point& point) {
    const bool inside = (!nodeCold_->onRollOver.IsEmpty() || !nodeCold_->onRollOut.IsEmpty()) && IsHit(point);
    nodeCold_->onMouseMove.Invoke(GetScriptObject());
    if (!inside && pointerInside_) {
        nodeCold_->onRollOut.Invoke(GetScriptObject());
        pointerInside_ = false;
    } else if (inside && !pointerInside_) {
        nodeCold_->onRollOver.Invoke(GetScriptObject());
        pointerInside_ = true;
    }
}

bool Node::ProcessSwipeComplete(Key& /*key*/, const Point& /*point*/) {
    bool handled = false;
    nodeCold_->onMouseUp.Invoke(GetScriptObject());
    if (!nodeCold_->onReleaseOutside.IsEmpty() && pressed_) {
        const tarnwell::FiringLifetime firing;
        HandledFlag flag(handled, firing);
        nodeCold_->onReleaseOutside.Invoke(GetScriptObject(), &flag);
    }
    pressed_ = false;
    return handled;
}

bool Node::ProcessKey(KeyboardEvent::Value event, Key& key) {
    bool handled = false;
    {
        const tarnwell::FiringLifetime firing;
        HandledFlag flag(handled, firing);
        if (event == KeyboardEvent::Down) {
            nodeCold_->onKeyDown.Invoke(GetScriptObject(), tarnwell::firing_ref<Key>(key, firing), &flag);
        } else if (event == KeyboardEvent::Up) {
            nodeCold_->onKeyUp.Invoke(GetScriptObject(), tarnwell::firing_ref<Key>(key, firing), &flag);
        }
    }
    if (handled || ProcessKeyPreFocus(event, key)) {
        return true;
    }
    if (event == KeyboardEvent::Down) {
        SceneGraphObject* neighbour = nullptr;
        FocusMovedDirection::Value direction = FocusMovedDirection::None;
        switch (key.code) {
            case kKeyLeft:
                neighbour = FindFocusLeft();
                direction = FocusMovedDirection::Left;
                break;
            case kKeyUp:
                neighbour = FindFocusUp();
                direction = FocusMovedDirection::Up;
                break;
            case kKeyRight:
                neighbour = FindFocusRight();
                direction = FocusMovedDirection::Right;
                break;
            case kKeyDown:
                neighbour = FindFocusDown();
                direction = FocusMovedDirection::Down;
                break;
            default:
                break;
        }
        if (neighbour != nullptr) {
            return neighbour->Focus(direction);
        }
    }
    SceneGraphObject* ancestor = GetFocusAncestor();
    return ancestor != nullptr && ancestor->ProcessKey(event, key);
}

bool Node::ProcessKeyPreFocus(KeyboardEvent::Value /*event*/, Key& /*key*/) { return false; }

bool Node::AcceptsFocus() { return nodeCold_->focusable.Get() && CalculateImmediateVisibility() && !detaching_; }

SceneGraphObject* Node::FindNeighbour(const StringProperty& name) {
    INamespace* names = GetNamespace();
    Asset* found = nullptr;
    if (name.Get().length() == 0 || names == nullptr || !names->Find(name.Get(), found) || found == nullptr ||
        !found->GetTypeHierarchy().Contains(kSceneGraphObjectHash)) {
        return nullptr;
    }
    return static_cast<SceneGraphObject*>(found);
}

SceneGraphObject* Node::GetLeftFocus() { return FindNeighbour(nodeCold_->leftFocusName); }

SceneGraphObject* Node::GetRightFocus() { return FindNeighbour(nodeCold_->rightFocusName); }

SceneGraphObject* Node::GetUpFocus() { return FindNeighbour(nodeCold_->upFocusName); }

SceneGraphObject* Node::GetDownFocus() { return FindNeighbour(nodeCold_->downFocusName); }

}  // namespace ondrel
