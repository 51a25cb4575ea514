#pragma once
// The engine library hides its symbols by default; ONDREL_API marks the classes and functions that the
// executable and the tests use.

#define ONDREL_API __attribute__((visibility("default")))
