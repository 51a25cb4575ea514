#pragma once
// The letter index of a shown list: for each letter A to Z, the list position where that letter starts.

#include "sqlite3x/command.h"

#include <cstdint>
#include <vector>

namespace Parvel::Services {

// Runs the single-row query once per letter, with the letter followed by "%" bound at letterParameter, and
// finds the id it returns in the list (from the end). A letter whose id is missing or not in the list
// repeats the previous entry (0 for A), so that it leads to where the previous letter starts: always 26
// entries.
std::vector<std::int32_t> BuildLetterIndex(sqlite3x::command& firstOfLetter, int letterParameter,
                                           const std::vector<std::int64_t>& list);

}  // namespace Parvel::Services
