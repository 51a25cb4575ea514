#pragma once
// A check that runs before rapidxml parses a document from outside (files, server answers): rapidxml descends
// recursively, one level per nested element, so such a document could exhaust the stack. The check walks the
// text along rapidxml's own grammar (same character tables, same constructs) without recursion and finds how
// deep parsing would go.

#include <cstddef>

namespace tarnwell::xml {

// Whether parsing the zero-terminated UTF-8 text with rapidxml's default flags nests no deeper than
// maxDepth elements. Where rapidxml would stop with an error, the walk stops too.
bool NestingWithin(const char* text, std::size_t maxDepth);

}  // namespace tarnwell::xml
