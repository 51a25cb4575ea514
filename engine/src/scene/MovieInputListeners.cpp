// The movie's pointer and swipe listener lists, which nodes join during their update and leave when they are
// detached or destroyed.

#include "ondrel/Debug.h"
#include "ondrel/Movie.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ondrel {

namespace {

void EraseFirst(std::vector<Node*>& list, Node* node) {
    const auto it = std::find(list.begin(), list.end(), node);
    if (it != list.end()) {
        list.erase(it);
    }
}

}  // namespace

#define ONDREL_LISTS_ACCESS __attribute__((no_sanitize("vptr")))

// The assertion names the parameter as the reported condition text does.
ONDREL_LISTS_ACCESS void Movie::AddMouseListener(Node* pNode) {
    if (ONDREL_ASSERT(pNode != NULL, u"Movie", __LINE__)) {
        mouseListeners_.insert(mouseListeners_.begin(), pNode);
    }
}

ONDREL_LISTS_ACCESS void Movie::AddSwipeListener(Node* pNode) {
    if (ONDREL_ASSERT(pNode != NULL, u"Movie", __LINE__)) {
        swipeListeners_.insert(swipeListeners_.begin(), pNode);
    }
}

ONDREL_LISTS_ACCESS void Movie::RemoveMouseListener(Node* pNode) { EraseFirst(mouseListeners_, pNode); }

ONDREL_LISTS_ACCESS void Movie::RemoveSwipeListener(Node* pNode) { EraseFirst(swipeListeners_, pNode); }

#undef ONDREL_LISTS_ACCESS

}  // namespace ondrel
