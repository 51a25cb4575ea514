/*
 * Climbs from a node to the one directly under the host's object, which may be the node itself;
 * null when the node is not below the host.
 */
#include "ondrel/Node.h"
#include "ondrel/lists/IItemHost.h"

namespace ondrel {

Node* FindHostedNode(IItemHost* host, Node* node) {
    Asset* hostObject = host != nullptr ? host->GetHostObject() : nullptr;
    if (hostObject == nullptr) {
        return nullptr;
    }
    for (Asset* asset = node; asset != nullptr; asset = asset->GetParent()) {
        if (asset->GetParent() == hostObject) {
            return dynamic_cast<Node*>(asset);
        }
    }
    return nullptr;
}

}  // namespace ondrel
