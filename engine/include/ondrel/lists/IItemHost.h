#pragma once
// IItemHost: what a generator needs of the list view that shows its items: a place to host item nodes, the
// visible size, the view's own node, frame requests and the movie's dispatcher for deferred work.

#include "ondrel/Export.h"
#include "ondrel/Vector3F.h"

class CThreadDispatcher;

namespace ondrel {

class Node;

class ONDREL_API IItemHost {
public:
    IItemHost() = default;
    IItemHost(const IItemHost&) = delete;
    IItemHost& operator=(const IItemHost&) = delete;
    virtual ~IItemHost();

    // Shows the node as a child of the view (the view never owns it).
    virtual void HostItem(Node* node) = 0;
    // Takes the node out of the view again.
    virtual void UnhostItem(Node* node) = 0;
    virtual Vector3F GetViewport() = 0;
    // The view's own node: item nodes are its children.
    virtual Node* GetHostObject() = 0;
    // Asks the movie for another frame.
    virtual void RequestUpdate() = 0;
    // The movie's dispatcher, whose requests run at the start of the next frame step; null without one.
    virtual CThreadDispatcher* GetDispatcher() = 0;
};

// The node just below the host's object on the way up from `node` (the item node that is or contains it);
// null without a host or host object, or when the climb never reaches the host's object.
ONDREL_API Node* FindHostedNode(IItemHost* host, Node* node);

}  // namespace ondrel
