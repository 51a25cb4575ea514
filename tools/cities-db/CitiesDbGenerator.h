#pragma once
// Builds a cities database file from SQL text: the demo's "cities.db" and the tests' fixtures.

#include <filesystem>
#include <string>

namespace citiesdb {

enum class Countries { Keep, Drop };

// Runs the SQL text on a new file at output (an existing file is replaced). With Countries::Drop the
// `countries` table is removed afterwards, so country lists come from the cities themselves. Throws
// std::runtime_error with SQLite's message on failure.
void Generate(const std::string& sql, const std::filesystem::path& output, Countries countries);

}  // namespace citiesdb
