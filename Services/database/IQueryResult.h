#pragma once
// IQueryResult<T>: the records a Select found, a collection pages bind to list views directly. Held through
// counted references like every collection.

#include "ondrel/lists/ICollection.h"
#include "tarnwell/event.h"

#include <boost/intrusive_ptr.hpp>

namespace Parvel::database {

template <class T>
class IQueryResult : public ondrel::ICollection<T> {
public:
    // Scripts may connect to it; results that follow their store report changes through the collection
    // events instead, so the results built so far never fire it.
    tarnwell::LuaEvent<> QueryOutDated;

    tarnwell::LuaEvent<>& GetQueryOutDated() noexcept { return QueryOutDated; }
};

template <class T>
using QueryResultPtr = boost::intrusive_ptr<IQueryResult<T>>;

}  // namespace Parvel::database
