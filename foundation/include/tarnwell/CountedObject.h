#pragma once
// Intrusively counted objects: a virtual (deleting) destructor and an atomic reference count, shared
// by native owners (boost::intrusive_ptr) and script proxies, on any thread.

#include <atomic>
#include <cstdint>

namespace tarnwell {

class CountedObject {
public:
    // The number of references held now (for diagnostics and tests).
    std::int32_t GetReferenceCount() const { return references_.load(std::memory_order_acquire); }

protected:
    CountedObject() = default;
    // A copy is a new object with no references of its own yet.
    CountedObject(const CountedObject&) noexcept {}
    CountedObject& operator=(const CountedObject&) noexcept { return *this; }
    virtual ~CountedObject() = default;

private:
    friend void intrusive_ptr_add_ref(const CountedObject* object) noexcept;
    friend void intrusive_ptr_release(const CountedObject* object) noexcept;

    mutable std::atomic<std::int32_t> references_{0};
};

void intrusive_ptr_add_ref(const CountedObject* object) noexcept;
// Drops one reference; the last one deletes the object. A null object does nothing.
void intrusive_ptr_release(const CountedObject* object) noexcept;

// The release function of a script proxy that holds one reference of a counted object: `object` is
// the address of the CountedObject part (not of a derived class that has other bases before it).
void ReleaseCountedObject(void* object);

}  // namespace tarnwell
