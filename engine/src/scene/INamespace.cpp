#include "ondrel/INamespace.h"

namespace ondrel {

INamespace::~INamespace() = default;

void intrusive_ptr_add_ref(INamespace* names) noexcept {
    names->references_.fetch_add(1, std::memory_order_relaxed);
}

void intrusive_ptr_release(INamespace* names) noexcept {
    if (names->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete names;
    }
}

}  // namespace ondrel
