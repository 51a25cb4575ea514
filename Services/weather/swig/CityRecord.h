#pragma once
// Cities as list records (the generators over a city collection): an ItemCreated handler receives the city as
// its own copy, which it may keep after the generator or its collection went away. Include it wherever those
// generators are made.

#include "City.h"

#include "Parvel/script/RecordListClasses.h"

namespace tarnwell {

template <>
struct ScriptArgument<Parvel::Services::CitiesDatabase::City>
    : Parvel::script::RecordArgument<Parvel::Services::CitiesDatabase::City> {};

}  // namespace tarnwell
