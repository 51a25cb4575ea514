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
    return !onPress_.IsEmpty() || !onRelease_.IsEmpty() || !onReleaseOutside_.IsEmpty() || !onRollOver_.IsEmpty() ||
           !onRollOut_.IsEmpty() || !onMouseDown_.IsEmpty() || !onMouseMove_.IsEmpty() || !onMouseUp_.IsEmpty();
}

bool Node::HandlesSwipe() {
    return pointerListenerSeen_ && (!onReleaseOutside_.IsEmpty() || !onMouseUp_.IsEmpty());
}

bool Node::IsHit(const Point& point) {
    return camera_ != nullptr && camera_->HitTest(point, this, nullptr, nullptr);
}

bool Node::ProcessMouseButton(MouseButtonEvent::Value event, MouseButton::Value /*button*/, const Point& point) {
    bool handled = false;
    const tarnwell::FiringLifetime firing;
    HandledFlag flag(handled, firing);
    if (event == MouseButtonEvent::Down) {
        onMouseDown_.Invoke(GetScriptObject());
        if (IsHit(point)) {
            pressed_ = true;
            onPress_.Invoke(GetScriptObject(), &flag);
        }
    } else if (event == MouseButtonEvent::Up) {
        onMouseUp_.Invoke(GetScriptObject());
        if ((!onRelease_.IsEmpty() || !onReleaseOutside_.IsEmpty()) && pressed_) {
            PointerEvent& release = IsHit(point) ? onRelease_ : onReleaseOutside_;
            release.Invoke(GetScriptObject(), &flag);
        }
        pressed_ = false;
    }
    return handled;
}

void Node::ProcessMouseMove(MouseButton::Value /*button*/, const Point& point) {
    const bool inside = (!onRollOver_.IsEmpty() || !onRollOut_.IsEmpty()) && IsHit(point);
    onMouseMove_.Invoke(GetScriptObject());
    if (!inside && pointerInside_) {
        onRollOut_.Invoke(GetScriptObject());
        pointerInside_ = false;
    } else if (inside && !pointerInside_) {
        onRollOver_.Invoke(GetScriptObject());
        pointerInside_ = true;
    }
}

bool Node::ProcessSwipeComplete(Key& /*key*/, const Point& /*point*/) {
    bool handled = false;
    onMouseUp_.Invoke(GetScriptObject());
    if (!onReleaseOutside_.IsEmpty() && pressed_) {
        const tarnwell::FiringLifetime firing;
        HandledFlag flag(handled, firing);
        onReleaseOutside_.Invoke(GetScriptObject(), &flag);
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
            onKeyDown_.Invoke(GetScriptObject(), tarnwell::firing_ref<Key>(key, firing), &flag);
        } else if (event == KeyboardEvent::Up) {
            onKeyUp_.Invoke(GetScriptObject(), tarnwell::firing_ref<Key>(key, firing), &flag);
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

bool Node::AcceptsFocus() { return focusable_.Get() && CalculateImmediateVisibility() && !detaching_; }

SceneGraphObject* Node::FindNeighbour(const StringProperty& name) {
    INamespace* names = GetNamespace();
    Asset* found = nullptr;
    if (name.Get().length() == 0 || names == nullptr || !names->Find(name.Get(), found) || found == nullptr ||
        !found->GetTypeHierarchy().Contains(kSceneGraphObjectHash)) {
        return nullptr;
    }
    return static_cast<SceneGraphObject*>(found);
}

SceneGraphObject* Node::GetLeftFocus() { return FindNeighbour(leftFocusName_); }

SceneGraphObject* Node::GetRightFocus() { return FindNeighbour(rightFocusName_); }

SceneGraphObject* Node::GetUpFocus() { return FindNeighbour(upFocusName_); }

SceneGraphObject* Node::GetDownFocus() { return FindNeighbour(downFocusName_); }

}  // namespace ondrel
