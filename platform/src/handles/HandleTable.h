#pragma once
// The table behind HANDLE values: each open handle names one shared object. Objects stay alive while a call
// that looked them up still uses them, even when another thread closes the handle meanwhile.

#include "platform/Handles.h"

#include <memory>

namespace platform::handles {

// Base of every object a handle can name.
class HandleObject {
public:
    virtual ~HandleObject() = default;
};

// Enters the object and returns its new handle.
HANDLE Open(std::shared_ptr<HandleObject> object);

// The object of an open handle, or nullptr.
std::shared_ptr<HandleObject> Find(HANDLE handle);

// The object of an open handle when it has the type T, or nullptr.
template <class T>
std::shared_ptr<T> FindAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(Find(handle));
}

// Removes the handle; false when it is not open.
bool Close(HANDLE handle);

}  // namespace platform::handles
