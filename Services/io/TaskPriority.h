#pragma once
// The priorities of asynchronous tasks: the platform's thread priority levels, handed to it unchanged.

namespace Parvel::IO {

enum class TaskPriority : int {
    TimeCritical = 0,
    Highest = 1,
    AboveNormal = 2,
    Normal = 3,  // a new thread already runs at it
    BelowNormal = 4,
    Lowest = 5,
    AboveIdle = 6,
    Idle = 7,
};

}  // namespace Parvel::IO
