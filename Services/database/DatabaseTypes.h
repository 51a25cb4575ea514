#pragma once
// The enumerations scripts see as constants; their values are stable integers that cross the script boundary.

namespace Parvel::database {

enum class Operator { Equals = 0, DoesNotEqual = 1, Like = 2, LT = 3, GT = 4, LTE = 5, GTE = 6 };

enum class BooleanOperator { And = 0, Or = 1 };

enum class SortDirection { Ascending = 0, Descending = 1 };

// The outcome of Insert, Delete and Update, which report store failures instead of throwing.
enum class DatabaseOperationResult {
    Success = 0,
    DoesNotExist = 1,
    DuplicateEntry = 2,
    NoPrimaryKey = 3,
    BadField = 4,
    InvalidOperation = 5,
    Unknown = 6,
};

}  // namespace Parvel::database
