#pragma once
// The SQL extensions of the cities database, registered on its connection:
// - the collation "sort": the system locale's alphabetical order (accented letters beside their base letters),
//   comparing at most the first 255 units of each key;
// - the function "stripdiacritics" (one text argument): the text without its accents (canonical decomposition
//   minus the nonspacing marks); a result longer than 511 units fails the statement as too big, and a NULL
//   argument gives the empty text.
// Both are deterministic.

struct sqlite3;

namespace Parvel::Services {

// The results of the registrations are ignored, as a database without them still answers plain queries.
void RegisterCitiesExtensions(sqlite3* handle);

}  // namespace Parvel::Services
