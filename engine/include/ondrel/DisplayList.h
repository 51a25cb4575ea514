#pragma once
// DisplayList: the nodes of a clip to draw this frame, in the order in which they updated.

#include <vector>

namespace ondrel {

class Node;

class DisplayList {
public:
    std::vector<Node*>& GetNodes() { return nodes_; }

private:
    std::vector<Node*> nodes_;
};

}  // namespace ondrel
