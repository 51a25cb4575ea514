// Pointer, key and swipe input of a movie: the pointer goes to the nodes that registered as listeners during
// the last update pass (most recent first), keys go to the focused object.

#include "ondrel/Movie.h"

#include "ondrel/Debug.h"
#include "ondrel/Node.h"
#include "ondrel/SceneGraphObject.h"

#include <algorithm>
#include <vector>

namespace ondrel {

namespace {

void EraseFirst(std::vector<Node*>& list, Node* node) {
    const auto it = std::find(list.begin(), list.end(), node);
    if (it != list.end()) {
        list.erase(it);
    }
}

// The key record for a code: its low 16 bits are the key's one character.
Key MakeKey(std::uint32_t code, bool repeat) {
    return Key{code, Bstrlib::BString(static_cast<char16_t>(code & 0xFFFFu)), repeat};
}

}  // namespace

// The assertion names the parameter as the reported condition text does.
void Movie::AddMouseListener(Node* pNode) {
    if (ONDREL_ASSERT(pNode != NULL, u"Movie", __LINE__)) {
        mouseListeners_.insert(mouseListeners_.begin(), pNode);
    }
}

void Movie::AddSwipeListener(Node* pNode) {
    if (ONDREL_ASSERT(pNode != NULL, u"Movie", __LINE__)) {
        swipeListeners_.insert(swipeListeners_.begin(), pNode);
    }
}

void Movie::RemoveMouseListener(Node* pNode) { EraseFirst(mouseListeners_, pNode); }

void Movie::RemoveSwipeListener(Node* pNode) { EraseFirst(swipeListeners_, pNode); }

void Movie::RemoveInputListeners(const std::vector<Node*>& sortedNodes) {
    const auto leaving = [&sortedNodes](Node* node) {
        return std::binary_search(sortedNodes.begin(), sortedNodes.end(), node);
    };
    for (std::vector<Node*>* listeners : {&mouseListeners_, &swipeListeners_}) {
        listeners->erase(std::remove_if(listeners->begin(), listeners->end(), leaving), listeners->end());
    }
}

bool Movie::ProcessMouseEvent(MouseEvent::Value event, int x, int y) {
    const Point point{x, y};
    MouseButtonEvent::Value buttonEvent = MouseButtonEvent::Down;
    switch (event) {
    case MouseEvent::Move:
        mouse_.x = x;
        mouse_.y = y;
        mouse_.onMove.Invoke(MouseButton::None, point);
        // Walked by index: a listener destroyed by a script while this runs leaves the list without
        // invalidating the walk.
        for (std::size_t i = 0; i < mouseListeners_.size(); ++i) {
            mouseListeners_[i]->ProcessMouseMove(MouseButton::None, point);
        }
        return false;
    case MouseEvent::Down:
        mouse_.x = x;
        mouse_.y = y;
        mouse_.onDown.Invoke(MouseButton::Left, point);
        break;
    case MouseEvent::Up:
        mouse_.x = x;
        mouse_.y = y;
        mouse_.onUp.Invoke(MouseButton::Left, point);
        buttonEvent = MouseButtonEvent::Up;
        break;
    default:
        return false;
    }
    for (std::size_t i = 0; i < mouseListeners_.size(); ++i) {
        if (mouseListeners_[i]->ProcessMouseButton(buttonEvent, MouseButton::Left, point)) {
            return true;
        }
    }
    return false;
}

bool Movie::ProcessKeyEvent(KeyboardEvent::Value event, std::uint32_t code, bool repeat) {
    Key key = MakeKey(code, repeat);
    {
        const tarnwell::FiringLifetime firing;
        if (event == KeyboardEvent::Down) {
            keyboard_.onKeyDown.Invoke(tarnwell::firing_ref<Key>(key, firing));
        } else if (event == KeyboardEvent::Up) {
            keyboard_.onKeyUp.Invoke(tarnwell::firing_ref<Key>(key, firing));
        }
    }
    SceneGraphObject* focused = selection_.GetFocus();
    return focused != nullptr && focused->ProcessKey(event, key);
}

bool Movie::ProcessSwipeCompleteEvent(std::uint32_t direction, int x, int y) {
    Key key = MakeKey(direction, false);
    const Point point{x, y};
    mouse_.x = x;
    mouse_.y = y;
    mouse_.onUp.Invoke(MouseButton::Left, point);
    bool handled = false;
    for (std::size_t i = 0; i < swipeListeners_.size(); ++i) {
        handled = swipeListeners_[i]->ProcessSwipeComplete(key, point) || handled;
    }
    return handled;
}

}  // namespace ondrel
