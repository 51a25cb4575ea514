/*
 * Counts references inside the object itself and deletes it when the last one goes.
 */
#include "tarnwell/CountedObject.h"

namespace tarnwell {

void intrusive_ptr_add_ref(const CountedObject* object) noexcept {
    object->references_.fetch_add(1, std::memory_order_relaxed);
}

void intrusive_ptr_release(const CountedObject* object) noexcept {
    // fetch_sub returns the count before the drop, so 1 marks the last reference.
    if (object != nullptr && object->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete object;
    }
}

void ReleaseCountedObject(void* object) { intrusive_ptr_release(static_cast<const CountedObject*>(object)); }

}  // namespace tarnwell
