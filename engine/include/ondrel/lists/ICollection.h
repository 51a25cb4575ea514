#pragma once
// ICollection<T>: a change-notifying collection with indexed read access, shared by counted references.
// Every holder (a script proxy, a generator's collection view) holds one reference; the last release deletes
// the collection with its items. Implementations change their content only on the UI thread and fire, after
// each change, the event that describes it; what no ranged event describes is a CollectionReset.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/lists/ICollectionNotify.h"
#include "tarnwell/CountedObject.h"
#include "tarnwell/LuaObjectRef.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>

namespace ondrel {

template <class T>
class ONDREL_API ICollection : public ICollectionNotify, public tarnwell::CountedObject {
public:
    using ValueType = T;

    // The item at the index; null (a reported no-op for implementations that report) out of range.
    virtual T* GetItem(std::uint32_t index) = 0;

    // A handle that refers to the item for as long as it is held, however the collection changes afterwards:
    // what scripts receive for an item. This default hands out a copy, which is always safe; collections whose
    // items stay in place (VectorNotify) hand out the item itself. Null out of range.
    virtual std::shared_ptr<T> GetItemHandle(std::uint32_t index) {
        T* item = GetItem(index);
        return item != nullptr ? std::make_shared<T>(*item) : nullptr;
    }
};

extern template class ONDREL_API ICollection<int>;
extern template class ONDREL_API ICollection<Bstrlib::BString>;
extern template class ONDREL_API ICollection<tarnwell::LuaObjectRef>;

template <class T>
using CollectionPtr = boost::intrusive_ptr<ICollection<T>>;

}  // namespace ondrel
