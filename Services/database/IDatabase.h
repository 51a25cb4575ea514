#pragma once
// IDatabase<T>: the record store of one data service (T is its record class). Store failures in Select throw
// Parvel::Exception; Insert, Delete and Update report them as results and never throw.

#include "DatabaseTypes.h"
#include "IQueryResult.h"
#include "ISortBy.h"
#include "IWhereCondition.h"

namespace Parvel::database {

template <class T>
class IDatabase {
public:
    // Every record when where is null; the store's order when sortBy is null. Each service takes where as its
    // own condition class and may ignore the sort.
    virtual QueryResultPtr<T> Select(IWhereCondition* where, ISortBy* sortBy) = 0;
    virtual DatabaseOperationResult Insert(T* record) = 0;
    virtual DatabaseOperationResult Delete(T* record) = 0;
    virtual DatabaseOperationResult Update(T* record) = 0;
    virtual ~IDatabase() = default;
};

}  // namespace Parvel::database
