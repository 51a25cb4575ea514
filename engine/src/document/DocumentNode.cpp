/*
 * Counts the references that intrusive pointers hold on document nodes.
 */
#include "ondrel/DeserializerDocument.h"
#include "ondrel/DocumentNode.h"

namespace ondrel {

IDeserializerNode::~IDeserializerNode() = default;

IDeserializerDocument::~IDeserializerDocument() = default;

void intrusive_ptr_add_ref(IDeserializerNode* node) noexcept {
    node->references_.fetch_add(1, std::memory_order_relaxed);
}

void intrusive_ptr_release(IDeserializerNode* node) noexcept {
    // The thread that drops the last reference must see the other threads' writes before it
    // deletes, hence acquire-release.
    if (node->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete node;
    }
}

}  // namespace ondrel
